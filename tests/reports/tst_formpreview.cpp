// The preview window driven offscreen: record 104 read and written, the
// option items and their rules, the zoom, the dish-weight column with its
// dialog, the print font, the printer set-up, printing to a PDF file and the
// refusals; then the whole program's print items.

#include "calculator/formjustone.h"
#include "calculator/startup.h"
#include "common/grab.h"
#include "engine/helpcontext.h"
#include "controls/opentable.h"
#include "engine/settings.h"
#include "platform/palettecolors.h"
#include "platform/messagebox.h"
#include "platform/printer.h"
#include "platform/printersetup.h"
#include "previewfixture.h"
#include "reportfixture.h"
#include "reports/formpreview.h"
#include "reports/massplusdlg.h"
#include "reports/printform.h"
#include "reports/reportcaptions.h"

#include "engine/schema.h"
#include "platform/table.h"

#include <QAction>
#include <QFile>
#include <QApplication>
#include <QFileInfo>
#include <QGraphicsView>
#include <QScrollBar>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QTest>
#include <QTimer>

using namespace vx;
using namespace vx::test;

namespace {

// Runs `f` on the modal dialog as soon as the event loop of its run starts.
void WhenModal(std::function<void(QWidget *)> f)
{
    // A zero-delay timer fires only once an event loop runs, so this must be called before the
    // call that opens the dialog. `f` receives null when no dialog is modal at that moment, hence
    // the cast checks in the callers.
    QTimer::singleShot(0, [f] { f(QApplication::activeModalWidget()); });
}

} // namespace

// The windows live in globals, not in this class. Each test builds them with makeWindows() or
// CreateLongLivedWindows(), after preparing the tables and DishWeight they are to read, and
// cleanup() destroys them.
class TestFormPreview : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void withoutRecord104();
    void readsRecord104_data();
    void readsRecord104();
    void damagedRecord104KeepsTheRest();
    void damagedLinesTableShowsAnError();
    void checkItemsPrepareAgain();
    void choiceItems_data();
    void choiceItems();
    void zoom();
    void opensOnTopOfFirstPage();
    void dishWeightColumn();
    void dishWeightCancelled();
    void dishWeightDialog_data();
    void dishWeightDialog();
    void dishWeightExactOnUnchangedOk();
    void printFont();
    void printerSetupAndPrint();
    void printRefused();
    void languageAndRestart();
    void programPrintItems();
    void missingTableEndsTheStart();

private:
    void makeWindows();
    // Looks the item up in the current FormPreview on each call, so a window must exist; a pointer
    // kept from before a delete would not follow the new window.
    QAction *item(const char *name) const { return FormPreview->MenuItem(QLatin1String(name)); }

    // Owns the folder holding CONFIG.DB, the settings file and out.pdf; it has to outlive the
    // windows.
    std::unique_ptr<ReportFixture> m_fx;
    // The message box hook holds a reference to this list, so the hook is removed in cleanup() and
    // not left to run after the object is gone.
    QList<MessageRequest> m_boxes;
};

void TestFormPreview::init()
{
    // Also empties m_boxes, so the box counts in every test start from zero.
    m_fx = StartPreviewFixture(m_boxes);
    // The printer is shared by all tests, and printerSetupAndPrint() turns it to landscape.
    Printer().setPageOrientation(QPageLayout::Portrait);
}

void TestFormPreview::cleanup()
{
    // Goes before m_fx.reset(): the preview writes record 104 when it is destroyed and needs the
    // database folder for that.
    DestroyLongLivedWindows();
    SetHelpHandler({});
    SetMessageBoxHook({});
    SetPrinterSetupHook({});
    SetPrintFontDialog({});
    m_fx.reset();
    // Language is global and some tests set it to 2, 3 or 7; the others expect the Russian titles.
    Language = LanguageRussian;
}

void TestFormPreview::makeWindows()
{
    // The preview's constructor reads record 104. When the record exists its mass replaces
    // DishWeight, when it is missing DishWeight stays as it was, so both must be set before this
    // call.
    FormPreview = new TFormPreview;
    PrintForm = new TPrintForm;
    MassPlusDlg = new TMassPlusDlg;
}

void TestFormPreview::withoutRecord104()
{
    makeWindows();
    QCOMPARE(FormPreview->Options(), ReportOptions{});
    QCOMPARE(DishWeight, 0.0);
    for (const char *name : {"N3", "N9"})
        QVERIFY2(!item(name)->isEnabled(), name);
    for (const char *name : {"N11", "NWord", "MSExcel501"})
        QVERIFY2(item(name)->isEnabled(), name);
    QCOMPARE(FormPreview->windowTitle(), QStringLiteral("Окно печати"));
    QCOMPARE(FormPreview->property("helpContext").toInt(), HelpPreview);
    // Deleting the window is what saves the options. The global is cleared as well, because
    // cleanup() still goes through it.
    delete FormPreview;
    FormPreview = nullptr;
    QString compound, mass;
    QVERIFY(m_fx->readRecord104(compound, mass));
    // Thirteen signs spelled out and 27 minus signs make a text of 40 characters: the saved text
    // is filled up with minus signs.
    QCOMPARE(compound, QStringLiteral("+++++--+-+--+") + QString(27, '-'));
    QCOMPARE(mass, QStringLiteral("0"));
}

void TestFormPreview::readsRecord104_data()
{
    QTest::addColumn<QString>("compound");
    QTest::addColumn<QString>("mass");
    QTest::addColumn<double>("weight");
    QTest::newRow("full stop") << "-+-+-+-+-+-+-+" << "2.5" << 2.5;
    // Both decimal signs are read whatever the current regional settings are: "12,75" gives 12.75
    // just as "2.5" gives 2.5.
    QTest::newRow("comma of other regional settings") << "++++++++++++++" << "12,75" << 12.75;
    // A record with an empty mass is not the same as a missing record: it sets the weight to 0.
    QTest::newRow("empty mass") << "" << "" << 0.0;
    QTest::newRow("short options text") << "+" << "0.22587" << 0.22587;
}

void TestFormPreview::readsRecord104()
{
    QFETCH(QString, compound);
    QFETCH(QString, mass);
    QFETCH(double, weight);
    m_fx->setRecord104(compound, mass);
    // A value found in no row, so the final comparison can hold only if the constructor replaced
    // it, also in the row that expects 0.
    DishWeight = 99;
    makeWindows();
    // The expected options come from the decoder itself; this checks that the window takes over
    // its result, not how the text is decoded.
    QCOMPARE(FormPreview->Options(), DecodeReportOptions(compound));
    QCOMPARE(DishWeight, weight);
}

void TestFormPreview::damagedRecord104KeepsTheRest()
{
    // A weight that cannot be read falls back to 0; the options are still
    // read and the window works.
    m_fx->setRecord104(QStringLiteral("+-+-+-+-+-+-+-"), QStringLiteral("1..5"));
    // Not 0, so that the fallback to 0 can be told from a weight left alone.
    DishWeight = 7;
    makeWindows();
    QCOMPARE(DishWeight, 0.0);
    QCOMPARE(FormPreview->Options(), DecodeReportOptions(QStringLiteral("+-+-+-+-+-+-+-")));
    QVERIFY(m_boxes.isEmpty());
    delete FormPreview;
    FormPreview = nullptr;
    QString compound, mass;
    QVERIFY(m_fx->readRecord104(compound, mass));
    // Closing writes the fallback, so the unreadable "1..5" does not stay in the table.
    QCOMPARE(mass, QStringLiteral("0"));
}

void TestFormPreview::damagedLinesTableShowsAnError()
{
    // A CONFIG.DB whose lines lack their coefficient field: the preview shows
    // the database's message instead of its pages, and goes on.
    QFile::remove(m_fx->file(ConfigDBName));
    Table::CreateFile(m_fx->file(ConfigDBName), QStringLiteral("CONFIG"),
                      {{QStringLiteral("Num"), FieldType::Integer, 0}, {QStringLiteral("Compound"), FieldType::String, 80},
                       {QStringLiteral("Mass"), FieldType::String, 20}},
                      {QStringLiteral("Num")});
    {
        // The inner block lets go of the table before the windows open it.
        auto t = m_fx->open(ConfigDBName);
        t->InsertRecord(1);
    }
    makeWindows();
    FormPreview->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormPreview));
    // The hook answers the error box at once, so this call returns instead of waiting for a click.
    FormPreview->PrepareAndUpdate();
    QVERIFY(!m_boxes.isEmpty());
    QCOMPARE(m_boxes.last().kind, mtError);
    QVERIFY2(m_boxes.last().text.contains(QStringLiteral("Koeff")), qPrintable(m_boxes.last().text));
    QVERIFY(FormPreview->isVisible());
}

void TestFormPreview::checkItemsPrepareAgain()
{
    makeWindows();
    FormPreview->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormPreview));
    // The items are not switched back, so the changes add up over the loop. Each state is compared
    // with the one just before its click, which makes the loop independent of the defaults.
    for (const char *name : {"NHeader", "NIsh", "NProd", "NTimeDate", "NNullMass", "NNullKoeff", "NTop"}) {
        const bool before = item(name)->isChecked();
        const int prepared = FormPreview->PreparedCount();
        item(name)->trigger();
        QCOMPARE(item(name)->isChecked(), !before);
        QCOMPARE(FormPreview->PreparedCount(), prepared + 1);
        // Preparing hands the window's options on to the print form; without that the sheet would
        // be built from old ones.
        QCOMPARE(PrintForm->Options(), FormPreview->Options());
    }
    // With the header and the date switched off the sheet starts with the
    // column titles.
    PrintForm->QuickReport.Print();
    // out.pdf is the file the fixture pointed the printer at.
    const QString text = PdfText(m_fx->file(QStringLiteral("out.pdf")));
    QVERIFY2(!text.contains(QStringLiteral("Расчет навесок")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Дата и время")), qPrintable(text));
    // PdfText() gives an empty text when pdftotext is missing or fails, and the two checks above
    // would hold for it. This one needs real text.
    QVERIFY2(text.contains(QStringLiteral("Коэффициент")), qPrintable(text));
    test::GrabIfAsked(*FormPreview, QStringLiteral("FormPreview"));
}

void TestFormPreview::choiceItems_data()
{
    QTest::addColumn<QString>("click");
    QTest::addColumn<QStringList>("group");
    QTest::addColumn<bool>("prepares");
    // The items of a group exclude one another; a click in one group must leave exactly the
    // clicked item checked.
    const QStringList place{"NLeft", "NCenter", "NRight"};
    const QStringList zoom{"Nzs100", "NzsWidth", "NzsFit"};
    QTest::newRow("left") << "NLeft" << place << true;
    QTest::newRow("right") << "NRight" << place << true;
    // The kind of item does prepare, but a click on the checked one does not, so no new
    // preparation is expected here.
    QTest::newRow("centre, already checked") << "NCenter" << place << true;
    QTest::newRow("1:1") << "Nzs100" << zoom << false;
    QTest::newRow("width") << "NzsWidth" << zoom << false;
    QTest::newRow("fit, already checked") << "NzsFit" << zoom << false;
}

void TestFormPreview::choiceItems()
{
    QFETCH(QString, click);
    QFETCH(QStringList, group);
    QFETCH(bool, prepares);
    makeWindows();
    FormPreview->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormPreview));
    // Taken before the click, since afterwards the item is checked in every case.
    const bool wasChecked = FormPreview->MenuItem(click)->isChecked();
    const int prepared = FormPreview->PreparedCount();
    FormPreview->MenuItem(click)->trigger();
    for (const QString &name : group)
        QCOMPARE(FormPreview->MenuItem(name)->isChecked(), name == click);
    // Preparing needs both a placement item and a real change: "left" gives prepared + 1, "centre,
    // already checked" gives prepared + 0, and "width" gives prepared + 0 because zooming only
    // changes the view.
    QCOMPARE(FormPreview->PreparedCount(), prepared + ((prepares && !wasChecked) ? 1 : 0));
    // A second click on the checked item does nothing.
    FormPreview->MenuItem(click)->trigger();
    QVERIFY(FormPreview->MenuItem(click)->isChecked());
    QCOMPARE(FormPreview->PreparedCount(), prepared + ((prepares && !wasChecked) ? 1 : 0));
}

void TestFormPreview::zoom()
{
    makeWindows();
    FormPreview->resize(900, 700);
    FormPreview->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormPreview));
    QPrintPreviewWidget *p = FormPreview->QRPreview1;
    // The starting mode with no record 104: the whole page fits in the window.
    QCOMPARE(p->zoomMode(), QPrintPreviewWidget::FitInView);
    item("Nzs100")->trigger();
    QCOMPARE(p->zoomMode(), QPrintPreviewWidget::CustomZoom);
    QCOMPARE(p->zoomFactor(), 1.0);
    item("NzsWidth")->trigger();
    QCOMPARE(p->zoomMode(), QPrintPreviewWidget::FitToWidth);
    item("NzsFit")->trigger();
    QCOMPARE(p->zoomMode(), QPrintPreviewWidget::FitInView);
    // Several zoom items read from record 104 apply one after the other.
    ReportOptions o = FormPreview->Options();
    // Two zoom options are on at once, which clicks cannot produce. The width is applied after 1:1
    // and wins, so FitToWidth is expected.
    o[ReportOption::Nzs100] = true;
    o[ReportOption::NzsWidth] = true;
    o[ReportOption::NzsFit] = false;
    FormPreview->SetOptions(o);
    // MyUpDate() brings the view in line with the options set just before.
    FormPreview->MyUpDate();
    QCOMPARE(p->zoomMode(), QPrintPreviewWidget::FitToWidth);
    QCOMPARE(p->pageCount(), 1);
}

void TestFormPreview::opensOnTopOfFirstPage()
{
    // At 1:1 the page is taller than the window: the first thing shown is
    // the page's top, where the title and the table begin.
    makeWindows();
    // QAction::setChecked() does not emit triggered(), so this only prepares the marks; the zoom
    // is then applied when the window opens.
    item("NzsFit")->setChecked(false);
    item("Nzs100")->setChecked(true);
    FormPreview->resize(900, 500);
    // Queued before ShowModal(), which blocks; the click closes the window again from inside its
    // event loop.
    QTimer::singleShot(0, [] { FormPreview->N14Click(); });
    FormPreview->ShowModal();
    auto *view = FormPreview->QRPreview1->findChild<QGraphicsView *>();
    QVERIFY(view);
    QScrollBar *bar = view->verticalScrollBar();
    // Without a real scroll range the next comparison would hold for a page that fits in the
    // window.
    QVERIFY(bar->maximum() > bar->minimum());
    QCOMPARE(bar->value(), bar->minimum());
}

void TestFormPreview::dishWeightColumn()
{
    makeWindows();
    FormPreview->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormPreview));
    // The base count is taken after the window is shown, so preparations made by showing it are
    // not counted.
    const int prepared = FormPreview->PreparedCount();
    // Queued first, because triggering NPlus opens the dialog and does not return until it is
    // closed.
    WhenModal([](QWidget *w) {
        auto *dlg = qobject_cast<TMassPlusDlg *>(w);
        QVERIFY(dlg);
        QCOMPARE(dlg->Edit1->text(), QStringLiteral("0.00000"));
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Ввод веса посуды"));
        test::GrabIfAsked(*dlg, QStringLiteral("MassPlusDlg"));
        // A decimal comma is typed and must end up as 2.5.
        dlg->Edit1->setText(QStringLiteral("2,5"));
        QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
    });
    item("NPlus")->trigger();
    QVERIFY(item("NPlus")->isChecked());
    QCOMPARE(DishWeight, 2.5);
    QCOMPARE(FormPreview->PreparedCount(), prepared + 1);

    PrintForm->QuickReport.Print();
    const QString text = PdfText(m_fx->file(QStringLiteral("out.pdf")));
    QString missing;
    // The column title carries the weight, and each sum follows its mass: 4 + 2.5 = 6.5, 32 + 2.5
    // = 34.5, 36 + 2.5 = 38.5. InOrder() searches on from the end of the last hit, so the sums
    // must stand in the order of the lines.
    QVERIFY2(InOrder(text, {"Масса +", "2.50000", "4", "6.50000", "32", "34.50000", "36", "38.50000"}, &missing),
             qPrintable(missing + "\n" + text));

    // Unchecking asks nothing and keeps the weight.
    item("NPlus")->trigger();
    QVERIFY(!item("NPlus")->isChecked());
    QCOMPARE(DishWeight, 2.5);
    QCOMPARE(FormPreview->PreparedCount(), prepared + 2);
}

void TestFormPreview::dishWeightCancelled()
{
    // Survives makeWindows() because there is no record 104 to replace it.
    DishWeight = 1.25;
    makeWindows();
    FormPreview->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormPreview));
    const int prepared = FormPreview->PreparedCount();
    // First round the Cancel button, second round Escape. Both must leave the item, the weight and
    // the count untouched, so the second round starts from the same state.
    for (int way = 0; way < 2; ++way) {
        WhenModal([way](QWidget *w) {
            auto *dlg = qobject_cast<TMassPlusDlg *>(w);
            QVERIFY(dlg);
            dlg->Edit1->setText(QStringLiteral("5"));
            if (way == 0)
                QTest::mouseClick(dlg->CancelBtn, Qt::LeftButton);
            else
                QTest::keyClick(dlg, Qt::Key_Escape);
        });
        item("NPlus")->trigger();
        QVERIFY(!item("NPlus")->isChecked());
        QCOMPARE(DishWeight, 1.25);
        QCOMPARE(FormPreview->PreparedCount(), prepared);
    }
}

void TestFormPreview::dishWeightDialog_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("weight");
    QTest::newRow("comma") << 1 << "2,5" << true << 2.5;
    // A blank before the number is accepted, while the row with a blank after it is refused.
    QTest::newRow("leading blank") << 1 << " 2.5" << true << 2.5;
    QTest::newRow("negative") << 2 << "-3" << true << -3.0;
    QTest::newRow("zero") << 2 << "0" << true << 0.0;
    // In refused rows the expected weight is 0 because the fixture set DishWeight to 0 and a
    // refusal must not change it.
    QTest::newRow("trailing blank, Russian") << 1 << "2.5 " << false << 0.0;
    QTest::newRow("empty, English") << 2 << "" << false << 0.0;
    // Languages 1 and 2 have a refusal text; with another number only the beep is left.
    QTest::newRow("letters, other language: no box") << 3 << "abc" << false << 0.0;
}

void TestFormPreview::dishWeightDialog()
{
    QFETCH(int, language);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(double, weight);
    Language = language;
    QList<BeepSound> beeps;
    // The hook refers to the local list and is therefore taken off again before the test function
    // ends.
    SetBeepHook([&beeps](BeepSound s) { beeps << s; });
    MassPlusDlg = new TMassPlusDlg;
    bool stillOpen = false;
    WhenModal([&](QWidget *w) {
        auto *dlg = qobject_cast<TMassPlusDlg *>(w);
        QVERIFY(dlg);
        // The edit has the focus on opening, so the weight can be typed at once.
        QCOMPARE(dlg->focusWidget(), dlg->Edit1);
        dlg->Edit1->setText(typed);
        QTest::keyClick(dlg->Edit1, Qt::Key_Return);
        // Read inside the modal run: after AskDishWeight() returns the dialog is closed in either
        // case.
        stillOpen = dlg->isVisible();
        // A refused text keeps the dialog open, and without this reject() AskDishWeight() would
        // never return.
        if (stillOpen)
            dlg->reject();
    });
    QCOMPARE(AskDishWeight(), accepted);
    SetBeepHook({});
    QCOMPARE(DishWeight, weight);
    QCOMPARE(stillOpen, !accepted);
    if (accepted) {
        QVERIFY(m_boxes.isEmpty());
        QVERIFY(beeps.isEmpty());
    } else {
        // One question beep for a refusal, in every language.
        QCOMPARE(beeps, QList<BeepSound>{BeepSound::Question});
        if (language == 3) {
            QVERIFY(m_boxes.isEmpty());
        } else {
            QCOMPARE(m_boxes.size(), 1);
            QCOMPARE(m_boxes[0].text, DishWeightRefusal(typed, language));
            QCOMPARE(m_boxes[0].kind, mtError);
            QCOMPARE(m_boxes[0].helpContext, HelpPreview);
        }
    }
}

void TestFormPreview::dishWeightExactOnUnchangedOk()
{
    // The dialog shows what it holds: five decimals when those say it all,
    // otherwise every digit; OK on the unchanged text keeps the value.
    const double weights[] = {0.22587, 1.0, 0.225874, 1.0 / 3.0, 12345.678901};
    // 0.225874 needs a sixth decimal; shown as 0.22587 it would come back from OK as a different
    // weight. 1.0 needs none but is still filled up to 1.00000.
    const char *shown[] = {"0.22587", "1.00000", "0.225874", "0.3333333333333333", "12345.678901"};
    MassPlusDlg = new TMassPlusDlg;
    for (size_t i = 0; i < std::size(weights); ++i) {
        DishWeight = weights[i];
        QString text;
        WhenModal([&text](QWidget *w) {
            auto *dlg = qobject_cast<TMassPlusDlg *>(w);
            QVERIFY(dlg);
            text = dlg->Edit1->text();
            QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
        });
        QVERIFY(AskDishWeight());
        QCOMPARE(text, QString::fromLatin1(shown[i]));
        QCOMPARE(DishWeight, weights[i]);
    }
}

void TestFormPreview::printFont()
{
    makeWindows();
    int asked = 0;
    TFont offered;
    bool confirm = true;
    // Stands in for the font dialog. It reads `confirm` by reference, so one hook serves the
    // cancelled and the confirmed runs, and it copies the offered font before changing it.
    SetPrintFontDialog([&](TFont &font, QWidget *) {
        ++asked;
        offered = font;
        if (confirm) {
            font.Name = QStringLiteral("Liberation Serif");
            font.Size = 12;
            font.Color = clNavy;
        }
        return confirm;
    });
    const TFont before = PrintFont;
    // Cancelled: nothing changes, no settings file.
    confirm = false;
    FormPreview->NFontClick(item("NFont"));
    QCOMPARE(PrintFont, before);
    QVERIFY(!QFileInfo::exists(IniFileName));

    // From the main window (no sender): fonts applied, not prepared again.
    confirm = true;
    const int prepared = FormPreview->PreparedCount();
    // A null sender is how the call from the main window looks; the sender decides whether the
    // report is prepared again.
    FormPreview->NFontClick(nullptr);
    QCOMPARE(offered, before);
    QCOMPARE(PrintFont.Size, 12);
    QCOMPARE(FormPreview->PreparedCount(), prepared);
    // 12 x 1.6 is 19.2, and the point size is kept as the whole number 19.
    QCOMPARE(PrintForm->QuickReport.Find("QRSysData1")->Font.pointSize(), 19); // 12 x 1.6
    QCOMPARE(PrintForm->QuickReport.Find("QRShape1")->FontColor, ToQColor(clNavy));
    QVERIFY(QFileInfo::exists(IniFileName));
    // Put back first, so that the 12 checked after LoadSettings() can come only from the settings
    // file.
    PrintFont = before;
    LoadSettings();
    QCOMPARE(PrintFont.Size, 12);

    // From the menu: prepared again.
    item("NFont")->trigger();
    // Only the menu run counts; the cancelled run and the one without a sender added nothing since
    // `prepared` was taken.
    QCOMPARE(FormPreview->PreparedCount(), prepared + 1);
    // Cancelled, without a sender, from the menu: the dialog was asked each time.
    QCOMPARE(asked, 3);
    // PrintFont is a global that cleanup() does not restore.
    PrintFont = before;
}

void TestFormPreview::printerSetupAndPrint()
{
    makeWindows();
    const QString pdf = m_fx->file(QStringLiteral("chosen.pdf"));
    // Returning false means Cancel. If the dialog did not start on the PDF entry, the set-up would
    // count as cancelled and the checks below would fail.
    SetPrinterSetupHook([&](TPrinterSetupDialog &d) {
        // The set-up shows the printer as it is.
        if (d.Destination->currentIndex() != d.PdfIndex())
            return false;
        d.choosePdf(pdf);
        d.Landscape->setChecked(true);
        test::GrabIfAsked(d, QStringLiteral("PrinterSetupDialog1"));
        return true;
    });
    const int prepared = FormPreview->PreparedCount();
    item("N12")->trigger();
    QCOMPARE(Printer().outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(Printer().outputFileName(), pdf);
    // The report takes its orientation from the printer after the set-up.
    QCOMPARE(PrintForm->QuickReport.Orientation(), QPageLayout::Landscape);
    QCOMPARE(FormPreview->PreparedCount(), prepared + 1);

    item("N4")->trigger();
    // The one box says where the sheet went.
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].kind, mtInformation);
    QVERIFY2(m_boxes[0].text.contains(pdf), qPrintable(m_boxes[0].text));
    QVERIFY(QFileInfo(pdf).size() > 0);
    const QString text = PdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("Расчет навесок")), qPrintable(text));

    // A cancelled set-up still takes the orientation and prepares again.
    SetPrinterSetupHook([](TPrinterSetupDialog &) { return false; });
    item("N12")->trigger();
    QCOMPARE(FormPreview->PreparedCount(), prepared + 2);
    // Cancelling leaves the file chosen earlier in force.
    QCOMPARE(Printer().outputFileName(), pdf);
}

void TestFormPreview::printRefused()
{
    makeWindows();
    // The folder does not exist, so the file cannot be created; the program must say so and not
    // create the path itself.
    SetPrinterToPdf(m_fx->file(QStringLiteral("no/such/folder/sheet.pdf")));
    item("N4")->trigger();
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].kind, mtError);
    QCOMPARE(m_boxes[0].helpContext, HelpPreview);
    QVERIFY2(m_boxes[0].text.contains(QStringLiteral("no/such/folder/sheet.pdf")), qPrintable(m_boxes[0].text));
    QVERIFY(!QFileInfo::exists(m_fx->file(QStringLiteral("no/such/folder/sheet.pdf"))));
}

void TestFormPreview::languageAndRestart()
{
    makeWindows();
    Language = LanguageEnglish;
    // Setting Language alone changes no texts; SetLanguage() applies them to the window.
    FormPreview->SetLanguage();
    QCOMPARE(FormPreview->windowTitle(), QStringLiteral("Preview"));
    // Separators have no caption of their own to compare.
    for (const PreviewMenuItem &m : PreviewMenuItems())
        if (m.kind != PreviewItemKind::Separator)
            QCOMPARE(item(m.name)->text(), PreviewCaption(QLatin1String(m.name), 2));
    Language = 7; // another number leaves the texts
    FormPreview->SetLanguage();
    QCOMPARE(FormPreview->windowTitle(), QStringLiteral("Preview"));
    // Back to a known language before the window is built again below.
    Language = LanguageEnglish;

    item("NHeader")->trigger();
    item("NRight")->trigger();
    item("Nzs100")->trigger();
    // A copy, since the window it comes from is deleted before the comparison.
    const ReportOptions chosen = FormPreview->Options();
    DishWeight = 0.1 + 0.2;
    delete FormPreview;
    FormPreview = nullptr;
    // Cleared so that the weight found after the restart can come only from record 104.
    DishWeight = 0;
    FormPreview = new TFormPreview;
    QCOMPARE(FormPreview->Options(), chosen);
    QCOMPARE(DishWeight, 0.1 + 0.2);
    QVERIFY(!item("NHeader")->isChecked());
    // The fresh window must restore the placement as a group: the saved item on and the default
    // one off.
    QVERIFY(item("NRight")->isChecked() && !item("NCenter")->isChecked());
}

void TestFormPreview::programPrintItems()
{
    // The start-up builds the report windows; the print item saves the lines
    // and shows the preview maximised; closing returns to the main window.
    TFormJustOne *main = CreateLongLivedWindows();
    // Printing is switched off when the report windows cannot be built, so this is checked before
    // the print items.
    QVERIFY(PrintingAvailable);
    QVERIFY(FormPreview && PrintForm && MassPlusDlg);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    QAction *n2 = main->MenuItem(QStringLiteral("N2"));
    QAction *nfprint = main->MenuItem(QStringLiteral("NFprint"));
    QVERIFY(n2->isEnabled());
    QVERIFY(nfprint->isEnabled());

    bool maximised = false;
    int pages = 0;
    // The lines go to CONFIG.DB before the report reads them.
    main->CoeffEdits[2]->setText(QStringLiteral("7"));
    QString saved;
    // Runs while the preview is open, so it sees CONFIG.DB as the main window left it for the
    // report.
    WhenModal([&](QWidget *w) {
        QCOMPARE(w, static_cast<QWidget *>(FormPreview));
        auto t = m_fx->open(ConfigDBName, true);
        // Edit 2 of the main window belongs to the line with Num 2.
        QVERIFY(t->FindKey({2}));
        saved = t->FieldByName(QStringLiteral("Koeff")).AsString();
        maximised = w->isMaximized();
        pages = FormPreview->QRPreview1->pageCount();
        // N14 closes the preview; until then the trigger of N2 below does not return.
        FormPreview->MenuItem(QStringLiteral("N14"))->trigger();
    });
    n2->trigger();
    QCOMPARE(saved, main->CoeffEdits[2]->text());
    QCOMPARE(saved, QStringLiteral("7"));
    QVERIFY(maximised);
    QCOMPARE(pages, 1);
    QVERIFY(!FormPreview->isVisible());

    // The language switch reaches the report windows.
    main->MenuItem(QStringLiteral("NEnglish"))->trigger();
    QCOMPARE(FormPreview->windowTitle(), QStringLiteral("Preview"));
    QCOMPARE(MassPlusDlg->windowTitle(), QStringLiteral("Enter the weight to add"));
    QCOMPARE(PrintForm->QuickReport.ReportTitle, QStringLiteral("Mass calculation"));
    main->MenuItem(QStringLiteral("NRussian"))->trigger();

    // F1 in the preview window and the dish-weight dialog's Help button ask
    // for the preview's help context.
    QList<int> contexts;
    SetHelpHandler([&contexts](int c) { contexts << c; });
    FormPreview->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormPreview));
    // The key goes to the view inside the window, where the focus usually is, and must still reach
    // the window's help.
    QTest::keyClick(FormPreview->QRPreview1, Qt::Key_F1);
    FormPreview->hide();
    QTest::mouseClick(MassPlusDlg->HelpBtn, Qt::LeftButton);
    QCOMPARE(contexts, (QList<int>{HelpPreview, HelpPreview}));

    // The print-font item runs the preview's font dialog without preparing.
    int asked = 0;
    SetPrintFontDialog([&asked](TFont &, QWidget *) {
        ++asked;
        return false;
    });
    // The font item is cancelled by the hook, and the count must stay as it is here.
    const int prepared = FormPreview->PreparedCount();
    nfprint->trigger();
    QCOMPARE(asked, 1);
    QCOMPARE(FormPreview->PreparedCount(), prepared);

    // The end of the program writes record 104.
    DestroyLongLivedWindows();
    // The globals must be null afterwards, because cleanup() destroys the windows a second time.
    QVERIFY(!FormPreview && !PrintForm && !MassPlusDlg);
    QString compound, mass;
    // The fixture wrote no record 104, so finding one shows that the shutdown saved it.
    QVERIFY(m_fx->readRecord104(compound, mass));
}

void TestFormPreview::missingTableEndsTheStart()
{
    // The guard around the report windows switches printing off on errors,
    // but a table that cannot be opened still ends the program there.
    QList<int> halts;
    // Collects the exit status that would otherwise end the test program.
    SetHaltHandler([&halts](int status) { halts << status; });
    // Removed before the start, because the tables are opened while the windows are built.
    QFile::remove(m_fx->file(MendelevDBName));
    QVERIFY_THROWS_EXCEPTION(ProgramHalt, CreateLongLivedWindows());
    // The handler refers to the local list, so it goes before the list does.
    SetHaltHandler({});
    QCOMPARE(halts, QList<int>{TableHaltStatus});
    // The start stopped part way, and no half-built window may be left in the globals.
    QVERIFY(!FormPreview);
    QVERIFY(!PrintForm);
    QVERIFY(!FormJustOne);
    QVERIFY(!m_boxes.isEmpty());
    // The message names the table, so the user learns which file is missing.
    QVERIFY(m_boxes.last().text.contains(MendelevDBName));
}

// Widgets need a QApplication, which this macro creates before it runs the slots.
QTEST_MAIN(TestFormPreview)
#include "tst_formpreview.moc"
