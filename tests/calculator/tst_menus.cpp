// The main window's menu offscreen: the language switch of every window, the
// help of the current language from every way in, the font items with the
// settings file read back, the clear-all question, the web and display items
// with fake programs on PATH, the about box, and the saved language at the
// next start.
#include "calculator/aboutbox.h"
#include "calculator/captions.h"
#include "calculator/configstore.h"
#include "calculator/equationlines.h"
#include "calculator/fontpicker.h"
#include "calculator/programhelp.h"
#include "engine/browser.h"
#include "engine/helpcontext.h"
#include "engine/schema.h"
#include "common/grab.h"
#include "mainwindowharness.h"
#include "platform/helpwindow.h"
#include "platform/table.h"

#include <QComboBox>
#include <QFile>
#include <QFontDialog>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>

using namespace vx;
using namespace vx::test;

namespace {

// A folder of fake programs that note their arguments in <name>.args, for
// PATH; nothing else is on PATH while it is in use.
class FakePath {
public:
    // Replaces PATH instead of extending it, so a real browser or display tool on the machine
    // cannot be found. m_dir is declared before m_oldPath and therefore exists by the time its
    // path is used.
    FakePath() : m_oldPath(qgetenv("PATH")) { qputenv("PATH", m_dir.path().toLocal8Bit()); }
    ~FakePath() { qputenv("PATH", m_oldPath); }
    void add(const QString &name)
    {
        QFile f(m_dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // printf and echo are built into the shell, so the script works although PATH holds
        // nothing else. The arguments file is overwritten on each run, one argument per line,
        // while the runs file grows by one line per run. Both lie beside the script because $0 is
        // its path.
        f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\necho run >> \"$0.runs\"\n");
        f.close();
        // The script is started directly, so it needs the execute permission. The file is closed
        // first, since a program still open for writing cannot be started on Linux.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The arguments the program was started with, once it has run.
    QString arguments(const QString &name) const
    {
        // A program that has not run yet gives an empty string, which lets callers poll for the
        // expected text. Trimming removes the newline that printf puts after the last argument.
        QFile f(m_dir.filePath(name + QStringLiteral(".args")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).trimmed() : QString();
    }
    bool ran(const QString &name) const { return QFile::exists(m_dir.filePath(name + QStringLiteral(".args"))); }
    // How many times the program has run.
    int runs(const QString &name) const
    {
        QFile f(m_dir.filePath(name + QStringLiteral(".runs")));
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

// Every line control, label and check box of the window lies inside its
// client area and is large enough for its text.
void VerifyNothingClipped(TFormJustOne *w)
{
    // A failed check leaves only this function, so the caller goes on, but the test still counts
    // as failed. The sizes are those of the current font and captions, so call it after the change
    // to be checked has taken effect.
    QWidget *client = w->centralWidget();
    const QRect area = client->rect();
    for (QWidget *c : client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Bevels are frames around other controls and have no text to measure. isHidden() is true
        // only for widgets hidden explicitly, so it does not skip the rest merely because the
        // window is not on screen.
        if (c->isHidden() || qobject_cast<QFrame *>(c) == w->Bevel1 || c == w->Bevel2 || c == w->Bevel3)
            continue;
        const QString name = c->objectName();
        QVERIFY2(area.contains(c->geometry()), qPrintable(name));
        if (auto *l = qobject_cast<QLabel *>(c)) {
            // LabelAuto has to lie inside the client area, but is exempt from the check against
            // its text size.
            if (l == w->LabelAuto)
                continue;
            QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(name));
            QVERIFY2(l->height() >= l->fontMetrics().height(), qPrintable(name));
        } else if (auto *e = qobject_cast<QLineEdit *>(c)) {
            QVERIFY2(e->height() >= e->minimumSizeHint().height(), qPrintable(name));
            // The content of an edit may be of any length, so its width is measured against a
            // typical mass text plus 4 pixels for the border.
            const int text = e->fontMetrics().horizontalAdvance(QStringLiteral("32.00000"));
            QVERIFY2(e->width() >= text + 4, qPrintable(name));
        } else if (auto *b = qobject_cast<QCheckBox *>(c)) {
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(name));
            QVERIFY2(b->height() >= b->sizeHint().height(), qPrintable(name));
            // Check boxes have to fit into their frame as well as into the window.
            QVERIFY2(w->Bevel3->geometry().contains(b->geometry()), qPrintable(name));
        } else if (auto *cb = qobject_cast<QComboBox *>(c)) {
            QVERIFY2(cb->height() >= cb->fontMetrics().height() + 4, qPrintable(name));
        }
    }
    // The rows do not run into each other, nor the controls of a line.
    for (int i = 1; i < ReactantLineCount; ++i)
        QVERIFY(w->CoeffEdits[size_t(i)]->geometry().bottom() < w->CoeffEdits[size_t(i + 1)]->y());
    // From left to right a line is coefficient, compound, mass. right() is x + width - 1, so
    // controls that just touch pass: an edit at 10 with width 40 ends at 49, before a box at 50.
    for (int i = 1; i <= LineCount; ++i) {
        QVERIFY(w->CoeffEdits[size_t(i)]->geometry().right() < w->CompoundBoxes[size_t(i)]->x());
        QVERIFY(w->CompoundBoxes[size_t(i)]->geometry().right() < w->MassEdits[size_t(i)]->x());
    }
    QVERIFY(w->MassEdits[8]->geometry().right() < w->Bevel1->geometry().right());
    QVERIFY(w->MassEdits[16]->geometry().right() < w->Bevel2->geometry().right());
    // Each title stands over its column.
    // (Texts are drawn from the left edge of their labels.)
    const auto title = [w](int i) {
        // Takes the size of the text rather than of the label, as a label may be wider than its
        // text and would then seem to overlap its neighbour.
        QWidget *l = w->FindComp(QStringLiteral("Label%1").arg(i));
        return QRect(l->pos(), l->sizeHint());
    };
    // Only even-numbered titles are measured, because the odd-numbered ones are their shadows. The
    // order is 10, 2, 4 over the reactants and 12, 6, 8 over the products. The coefficient titles
    // may reach up to 2 pixels into the compound column.
    QVERIFY(title(10).right() < w->CompoundBoxes[1]->x() + 2);
    QVERIFY(title(2).right() < title(4).x());
    QVERIFY(title(12).right() < w->CompoundBoxes[9]->x() + 2);
    QVERIFY(title(6).right() < title(8).x());
    QVERIFY(w->Bevel1->geometry().right() < title(12).x());
    QVERIFY(w->LabelSingle->y() > w->AutoKoeff->geometry().bottom());
}

} // namespace

// Menu actions are triggered as a user would, and the tests then read back captions, fonts,
// message boxes, the help anchor and the saved lines or settings. Each test gets a new harness
// from init(), with the settings file inside its fixture. The language, the fonts, the file names
// and the help are process-wide, so cleanup() has to reset them after the harness is gone. Dialogs
// are answered through a hook, a preset answer or a timer queued beforehand, as nobody is there to
// click.
class TestMenus : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowHarness> h;
    QString oldHelpFile;

    // Looks the action up in the current window on each call, so it stays valid after
    // h->restart(), unlike a stored QAction pointer.
    QAction *item(const char *name) const { return h->window->MenuItem(QLatin1String(name)); }

    // The start-up code of the settings again (the browser lookup among
    // them), with the fixture's tables and settings file.
    void restartSettings()
    {
        // The table folder is carried across InitCommon() and the two file names are set again, so
        // the tests keep using the fixture's files. Call this once PATH has been replaced and
        // before h->restart(), because the window takes the state of its web items from the
        // result.
        const QString tables = DBPath;
        InitCommon();
        DBPath = tables;
        IniFileName = h->fixture->file(QStringLiteral("vobrenix.ini"));
        HelpFileName = QStringLiteral(VX_SOURCE_DIR "/help");
    }

    void setUpEquation()
    {
        h->setAuto(true);
        h->chooseWater();
        h->type(h->E(1), "4");
        h->popupChoose(2, true);
        QCOMPARE(h->koeff(9), QString("2"));
        QCOMPARE(h->mass(9), QString("36.00000"));
    }

private slots:
    void init()
    {
        h = std::make_unique<MainWindowHarness>();
        AddReactionCatalog(*h->fixture);
        Language = LanguageRussian;
        // The settings and help paths are set before h->open(), so that the window starts with the
        // fixture's settings file and the help from the source folder.
        IniFileName = h->fixture->file(QStringLiteral("vobrenix.ini"));
        oldHelpFile = HelpFileName;
        HelpFileName = QStringLiteral(VX_SOURCE_DIR "/help");
        InstallProgramHelp();
        h->open();
    }
    void cleanup()
    {
        // The hook goes first because it may hold references to locals of the finished test. The
        // help is closed while the harness still exists, and InitCommon() at the end sets up the
        // shared settings again for the next test.
        SetFontPickerHook({});
        QuitHelp();
        h.reset();
        RemoveProgramHelp();
        HelpFileName = oldHelpFile;
        Language = LanguageRussian;
        InitCommon();
    }

    // Every window speaks the chosen language; the equation and the locks
    // survive the switch, which saved the lines first.
    void switchLanguage()
    {
        setUpEquation();
        TFormJustOne *w = h->window;
        QVERIFY(item("NRussian")->isChecked());
        QVERIFY(!item("NEnglish")->isChecked());
        test::GrabIfAsked(*w, QStringLiteral("menus_russian"));

        item("NEnglish")->trigger();
        QCOMPARE(Language, LanguageEnglish);
        QVERIFY(item("NEnglish")->isChecked());
        QVERIFY(!item("NRussian")->isChecked());
        QCOMPARE(item("N1")->text(), QString("DataBase"));
        QCOMPARE(item("N2")->text(), QString(" Output "));
        QCOMPARE(item("N4")->text(), QString(" Reset "));
        QCOMPARE(item("NOptions")->text(), QString(" View "));
        QCOMPARE(item("NFonts")->text(), QString("    Fonts:"));
        QCOMPARE(item("NFheaders")->text(), QString("Window headers"));
        QCOMPARE(item("A1")->text(), QString(" Help "));
        QCOMPARE(item("Quest1")->text(), QString("Question to developer"));
        QCOMPARE(item("Exit1")->text(), QString(" Exit "));
        QCOMPARE(item("NLanguage")->text(), QString("Language  "));
        QCOMPARE(w->N5->text(), QString("Fix"));
        QCOMPARE(w->N6->text(), QString("Free"));
        QCOMPARE(w->AutoKoeff->text(), QString("Autocalculation of coefficients"));
        // Each title exists twice, as text and shadow, so both labels of a pair must get the same
        // caption; otherwise the old language would show through.
        const std::pair<const char *, const char *> titles[] = {
            {"Label1", "Reagents"}, {"Label2", "Reagents"}, {"Label3", "Masses"}, {"Label4", "Masses"},
            {"Label5", "Products"}, {"Label6", "Products"}, {"Label7", "Masses"}, {"Label8", "Masses"},
            {"Label9", "Coeff."},   {"Label10", "Coeff."},  {"Label11", "Coeff."}, {"Label12", "Coeff."}};
        for (const auto &[name, text] : titles)
            QCOMPARE(qobject_cast<QLabel *>(w->FindComp(name))->text(), QString(text));
        // Checks the first and last line, which stand for the reactant and the product side.
        for (int i : {1, 16}) {
            QCOMPARE(h->CB(i)->toolTip(), QString("Name of compound"));
            QCOMPARE(h->K(i)->toolTip(), QString("Coefficient of reaction equation"));
            QCOMPARE(h->E(i)->toolTip(), QString("Mass"));
        }
        QCOMPARE(w->windowTitle(), QString("Vobrenix v.2.2"));
        QCOMPARE(FormBalance->windowTitle(), QString("Balance of elements"));
        QCOMPARE(FormSolution->windowTitle(), QString("Reasons of invalid solution"));
        // Entry 1 of the compound list is the one for a new compound, and its text depends on the
        // language. The space at its end belongs to the English caption.
        QCOMPARE(w->CompoundItems().at(1), QString("New compound "));
        QCOMPARE(w->LabelSingle->text(), QString("One Solution"));

        // The equation is the one written before, locks included.
        QCOMPARE(h->CB(1)->currentText(), QString("H2"));
        QCOMPARE(h->CB(9)->currentText(), QString("H2O"));
        QCOMPARE(h->koeff(9), QString("2"));
        QCOMPARE(h->mass(1), QString("4"));
        QCOMPARE(h->mass(9), QString("36.00000"));
        QVERIFY(w->IsLocked(2));
        QVERIFY(!w->IsLocked(1));
        QCOMPARE(BackgroundColor(h->E(1)), clYellow);
        QCOMPARE(h->savedLines()[9].Compound, QString("H2O"));
        test::GrabIfAsked(*w, QStringLiteral("menus_english"));

        item("NRussian")->trigger();
        QCOMPARE(Language, LanguageRussian);
        QCOMPARE(item("N1")->text(), QString("БД о соединениях"));
        QCOMPARE(item("N2")->text(), QString(" Печать "));
        QCOMPARE(item("Quest1")->text(), QString("Вопрос к разработчику"));
        // Labels 4 and 8 are both "Masses" in English but differ in Russian, so captions must be
        // looked up per label and not translated from the text on screen.
        QCOMPARE(qobject_cast<QLabel *>(w->FindComp("Label8"))->text(), QString("Масса"));
        QCOMPARE(qobject_cast<QLabel *>(w->FindComp("Label4"))->text(), QString("Навески"));
        QCOMPARE(h->K(5)->toolTip(), QString("Коэффициент уравнения реакции"));
        QCOMPARE(w->windowTitle(), QString("Vobrenix - Vobrenix v.2.2"));
        QCOMPARE(FormBalance->windowTitle(), QString("Баланс по элементам"));
        QCOMPARE(FormSolution->windowTitle(), QString("Причины отсутствия решения"));
        QCOMPARE(w->CompoundItems().at(1), QString("Новое соединение"));
        QCOMPARE(w->LabelSingle->text(), QString("Решение единственно"));
        QVERIFY(w->IsLocked(2));
        QCOMPARE(h->mass(9), QString("36.00000"));
        QVERIFY(h->boxes.isEmpty());
    }

    // Choosing the language in use neither saves nor re-captions, and the
    // item keeps its check mark.
    void currentLanguageDoesNothing_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("russian") << LanguageRussian;
        QTest::newRow("english") << LanguageEnglish;
    }
    void currentLanguageDoesNothing()
    {
        QFETCH(int, language);
        const char *own = language == LanguageEnglish ? "NEnglish" : "NRussian";
        const char *other = language == LanguageEnglish ? "NRussian" : "NEnglish";
        // Switching to English saves the lines, so it has to happen before the saved state is
        // noted below.
        if (language == LanguageEnglish)
            item("NEnglish")->trigger();
        const QString saved = h->savedLines()[3].Compound;
        h->choose(3, "CH4");
        QVERIFY(saved != QStringLiteral("CH4"));
        // No caption reads "marker", so one that is set again would replace it, even with the text
        // it had before.
        item("N1")->setText(QStringLiteral("marker"));
        FormBalance->setWindowTitle(QStringLiteral("marker"));

        // Triggering a checkable action can clear its check mark, so the item in use must be seen
        // to stay checked.
        item(own)->trigger();
        QCOMPARE(Language, language);
        QVERIFY(item(own)->isChecked());
        QVERIFY(!item(other)->isChecked());
        QCOMPARE(item("N1")->text(), QString("marker"));
        QCOMPARE(FormBalance->windowTitle(), QString("marker"));
        QCOMPARE(h->savedLines()[3].Compound, saved);
        QCOMPARE(h->CB(3)->currentText(), QString("CH4"));
    }

    // F1 on a line control, the contents item, the Help buttons of the
    // windows and of a message box: the help of the language, raised once.
    void helpOfTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("offset");
        QTest::newRow("russian") << LanguageRussian << 0;
        // English topics are numbered 100 above the Russian ones: F1 on a line asks for 71252 in
        // Russian and 71352 in English.
        QTest::newRow("english") << LanguageEnglish << 100;
    }
    void helpOfTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(int, offset);
        if (language == LanguageEnglish)
            item("NEnglish")->trigger();
        const auto anchor = [](int context) { return QString::number(context); };

        QVERIFY(!HelpWindowShown());
        h->K(3)->setFocus();
        QTest::keyClick(h->K(3), Qt::Key_F1);
        QVERIFY(HelpWindowShown());
        QCOMPARE(CurrentHelpAnchor(), anchor(71252 + offset));
        QVERIFY(CurrentHelpFile().endsWith(language == LanguageEnglish ? "help/en/index.html" : "help/ru/index.html"));

        QTest::keyClick(h->E(12), Qt::Key_F1);
        QCOMPARE(CurrentHelpAnchor(), anchor(71252 + offset));

        // Moves the help to another topic, so that the next F1 must really bring it back; the key
        // press before this one expected the topic already shown.
        item("N3")->trigger();
        QCOMPARE(CurrentHelpAnchor(), anchor(71250 + offset));
        QTest::keyClick(h->CB(16), Qt::Key_F1);
        QCOMPARE(CurrentHelpAnchor(), anchor(71252 + offset));

        // click() works whether or not the window is on screen, so the two forms need not be
        // opened for this.
        FormSolution->BitBtn2->click();
        QCOMPARE(CurrentHelpAnchor(), anchor(71258 + offset));
        FormBalance->BitBtn2->click();
        QCOMPARE(CurrentHelpAnchor(), anchor(71257 + offset));
        // F1 inside the no-solution window.
        QTest::keyClick(FormSolution->BitBtn1, Qt::Key_F1);
        QCOMPARE(CurrentHelpAnchor(), anchor(71258 + offset));

        // F1 on a highlighted menu item: the item's context.
        QMenu *helpMenu = item("A1")->menu();
        // popup() returns at once, unlike exec(), so the test can go on to highlight an item and
        // press F1 in the open menu.
        helpMenu->popup(h->window->mapToGlobal(QPoint(0, 0)));
        helpMenu->setActiveAction(item("About1"));
        QTest::keyClick(helpMenu, Qt::Key_F1);
        QCOMPARE(CurrentHelpAnchor(), anchor(71251 + offset));
        helpMenu->hide();

        // What a message box's Help button and F1 ask for.
        InvokeHelp(HelpMainWindow);
        QCOMPARE(CurrentHelpAnchor(), anchor(71252 + offset));
        // The callers pass the same context in both languages; the offset is added on the way to
        // the help window.
        InvokeHelp(HelpDatabase);
        QCOMPARE(CurrentHelpAnchor(), anchor(71254 + offset));

        // The about box from its menu item: its Help button and F1.
        QStringList seen;
        // Queued before the trigger because the about box is modal: trigger() returns only after
        // it closes, and the timer fires inside its event loop. accept() has to be reached, or the
        // test would hang. Capturing seen by reference works since it outlives that loop.
        QTimer::singleShot(0, [&] {
            QVERIFY(AboutBox);
            seen << AboutBox->windowTitle();
            AboutBox->findChild<QPushButton *>("HelpBtn")->click();
            seen << CurrentHelpAnchor();
            QTest::keyClick(AboutBox->findChild<QPushButton *>("OKBtn"), Qt::Key_F1);
            seen << CurrentHelpAnchor();
            AboutBox->accept();
        });
        item("About1")->trigger();
        QCOMPARE(seen, QStringList({language == LanguageEnglish ? QString("About") : QString("О программе"),
                                    anchor(71251 + offset), anchor(71251 + offset)}));
        QCOMPARE(AboutBox, nullptr);
    }

    void closingTheMainWindowClosesTheHelp()
    {
        item("N3")->trigger();
        QVERIFY(HelpWindowShown());
        h->window->close();
        QVERIFY(!HelpWindowShown());
    }

    // A larger main font: saved, every control takes it, the verdicts keep
    // their colours and nothing is cut.
    void mainFont()
    {
        // Hydrogen on the left only: no solution and an incomplete balance.
        h->choose(1, "H2");
        // Hydrogen stands on two reactant lines and nowhere among the products, so with
        // coefficients 2 and 2 the count is 8 against 0.
        h->choose(2, "H2");
        h->type(h->K(1), "2");
        h->type(h->K(2), "2");
        h->setAuto(true);
        QCOMPARE(h->window->LabelSingle->text(), QString("Решение отсутствует"));
        QCOMPARE(TextColor(h->window->LabelSingle), clRed);
        QCOMPARE(h->window->LabelBalance->text(), QString("Материальный баланс НЕПОЛНЫЙ"));
        QCOMPARE(TextColor(h->window->LabelBalance), clRed);

        bool shown = false;
        // The hook takes the place of the user in the font dialog: returning true means OK and
        // false means Cancel. It first checks that the dialog was offered the current main font.
        // The colour is set separately because a QFont has none.
        SetFontPickerHook([&](FontPicker &picker) {
            const TFont offered = picker.fontDescription();
            shown = offered.Size == MainFont.Size && offered.Color == MainFont.Color && offered.Name == MainFont.Name;
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPointSize(16);
            f.setBold(true);
            picker.fontDialog()->setCurrentFont(f);
            picker.setColor(clNavy);
            return true;
        });
        item("NFmain")->trigger();
        QVERIFY(shown);
        QCOMPARE(MainFont.Size, 16);
        QVERIFY(MainFont.has(fsBold));
        QCOMPARE(MainFont.Color, clNavy);
        TFormJustOne *w = h->window;
        QCOMPARE(h->K(1)->font().pointSize(), 16);
        QCOMPARE(h->E(16)->font().pointSize(), 16);
        QCOMPARE(w->LabelSingle->font().pointSize(), 16);
        // The main font is navy now, but a verdict keeps its own red. The palette is checked too,
        // since that is what the label is drawn with.
        QCOMPARE(TextColor(w->LabelSingle), clRed);
        QCOMPARE(w->LabelSingle->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(TextColor(w->LabelBalance), clRed);
        // The menu keeps the desktop's font.
        QCOMPARE(w->menuBar()->font(), QApplication::font(w->menuBar()));
        // Lets pending layout and resize events run, so that the geometry measured next belongs to
        // the new font.
        QApplication::processEvents();
        VerifyNothingClipped(w);
        test::GrabIfAsked(*w, QStringLiteral("menus_large_font"));

        // The settings file holds the new font.
        MainFont = TFont();
        // MainFont was reset to defaults just before, so size, weight and colour can only come
        // from the file.
        LoadSettings();
        QCOMPARE(MainFont.Size, 16);
        QVERIFY(MainFont.has(fsBold));
        QCOMPARE(MainFont.Color, clNavy);

        // A cancelled dialog changes nothing.
        const QByteArray before = [&] {
            // Read inside a lambda that is called at once, so the file is closed again before the
            // menu item could write to it.
            QFile f(IniFileName);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        SetFontPickerHook([](FontPicker &picker) {
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPointSize(30);
            picker.fontDialog()->setCurrentFont(f);
            return false;
        });
        // The dialog had 30 points selected when it was cancelled; the size must stay 16 and the
        // file must be the same byte for byte.
        item("NFmain")->trigger();
        QCOMPARE(MainFont.Size, 16);
        QCOMPARE(h->K(1)->font().pointSize(), 16);
        QFile f(IniFileName);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);

        // The larger font in English too, and at the next start.
        item("NEnglish")->trigger();
        VerifyNothingClipped(w);
        test::GrabIfAsked(*w, QStringLiteral("menus_large_font_english"));
        h->restart();
        QCOMPARE(h->K(1)->font().pointSize(), 16);
        QApplication::processEvents();
        // Measures h->window and not w, because the restart may have replaced the window that w
        // points to.
        VerifyNothingClipped(h->window);
    }

    // A settings file that cannot be written: the error is shown, the
    // program goes on with the new font.
    void unwritableSettings()
    {
        // The folder "missing" does not exist, so the file cannot be created. The name is changed
        // after init() has opened the window, so that only the save fails.
        IniFileName = h->fixture->file(QStringLiteral("missing/vobrenix.ini"));
        SetFontPickerHook([](FontPicker &picker) {
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPointSize(14);
            picker.fontDialog()->setCurrentFont(f);
            return true;
        });
        h->boxes.clear();
        item("NFmain")->trigger();
        // The new font is in force although saving failed, and exactly one error box names the
        // file.
        QCOMPARE(MainFont.Size, 14);
        QCOMPARE(h->K(1)->font().pointSize(), 14);
        QCOMPARE(h->boxes.size(), 1);
        QCOMPARE(h->boxes[0].kind, mtError);
        QVERIFY(h->boxes[0].text.contains(QStringLiteral("vobrenix.ini")));
        QVERIFY(!QFile::exists(IniFileName));
    }

    // The column titles: blue gives yellow shadows, black white ones; the
    // font is saved.
    void subheaderFont_data()
    {
        QTest::addColumn<quint32>("color");
        QTest::addColumn<quint32>("shadow");
        // The shadow is the complement of the title colour: yellow for blue, white for black.
        QTest::newRow("blue") << quint32(clBlue) << quint32(clYellow);
        QTest::newRow("black") << quint32(clBlack) << quint32(clWhite);
    }
    void subheaderFont()
    {
        QFETCH(quint32, color);
        QFETCH(quint32, shadow);
        SetFontPickerHook([&](FontPicker &picker) {
            QFont f(QStringLiteral("DejaVu Serif"));
            f.setPointSize(18);
            picker.fontDialog()->setCurrentFont(f);
            picker.setColor(color);
            return true;
        });
        item("NFsubheaders")->trigger();
        QCOMPARE(GraphFont.Color, color);
        QCOMPARE(GraphFont.Size, 18);
        for (int i = 1; i <= 12; ++i) {
            auto *l = qobject_cast<QLabel *>(h->window->FindComp(QStringLiteral("Label%1").arg(i)));
            // Odd numbers are the shadow labels and even numbers the titles in front. Both take
            // the size, since a shadow of another size would not fit its title.
            QCOMPARE(TextColor(l), (i % 2) ? shadow : color);
            QCOMPARE(l->font().pointSize(), 18);
        }
        VerifyNothingClipped(h->window);
        test::GrabIfAsked(*h->window, QStringLiteral("menus_subheaders"));
        GraphFont = TFont();
        LoadSettings();
        QCOMPARE(GraphFont.Color, color);
        QCOMPARE(GraphFont.Size, 18);
    }

    void clearAll_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("ok") << int(mrOk);
        QTest::newRow("cancel") << int(mrCancel);
    }
    void clearAll()
    {
        QFETCH(int, answer);
        setUpEquation();
        // The harness answers message boxes with this value, so it has to be set before the item
        // is triggered.
        h->answer = answer;
        h->boxes.clear();
        item("N4")->trigger();
        QCOMPARE(h->boxes.size(), 1);
        QCOMPARE(h->boxes[0].text, QString("Освободить все поля для нового уравнения?"));
        QCOMPARE(h->boxes[0].kind, mtConfirmation);
        QCOMPARE(h->boxes[0].buttons, mbOKCancel);
        QCOMPARE(h->boxes[0].helpContext, 71252);
        if (answer == mrOk) {
            for (int i = 1; i <= LineCount; ++i) {
                QCOMPARE(h->koeff(i), QString());
                QCOMPARE(h->mass(i), QString());
                // Entry 0 is the empty choice, one before the entry for a new compound.
                QCOMPARE(h->CB(i)->currentIndex(), 0);
                QVERIFY(!h->window->IsLocked(i));
            }
            QCOMPARE(h->window->LabelSingle->text(), QString());
            QCOMPARE(h->window->LabelBalance->text(), QString());
            QCOMPARE(BackgroundColor(h->E(1)), clYellow);
        } else {
            QCOMPARE(h->CB(9)->currentText(), QString("H2O"));
            QCOMPARE(h->mass(9), QString("36.00000"));
            QVERIFY(h->window->IsLocked(2));
        }
        item("NEnglish")->trigger();
        h->boxes.clear();
        // Answered with Cancel because only the English question matters here. value(0) below
        // yields an empty request if no box appeared, so the comparison fails instead of reading
        // past the end.
        h->answer = mrCancel;
        item("N4")->trigger();
        QCOMPARE(h->boxes.value(0).text, QString("Clear all entries?"));
    }

    // The web items with and without a browser; they open the address of
    // the language.
    void webItems()
    {
        {
            // The inner block ends this FakePath before the next is made, so PATH is restored in
            // between and the second one remembers the real PATH.
            FakePath path;
            restartSettings();
            QVERIFY(!WebAvailable);
            h->restart();
            QVERIFY(!item("WWW1")->isEnabled());
            QVERIFY(!item("Quest1")->isEnabled());
        }
        FakePath path;
        path.add(BrowserProgramName);
        restartSettings();
        QVERIFY(WebAvailable);
        h->restart();
        QVERIFY(item("WWW1")->isEnabled());
        QVERIFY(item("Quest1")->isEnabled());
        item("WWW1")->trigger();
        // The browser is a separate process that writes its arguments some time later, hence the
        // polling. Index 1 of the address tables is Russian and index 2 English.
        QTRY_COMPARE(path.arguments(BrowserProgramName), HomeURL[1]);
        item("NEnglish")->trigger();
        item("Quest1")->trigger();
        // The arguments file still holds the home address until the second run overwrites it;
        // polling gets past that earlier content.
        QTRY_COMPARE(path.arguments(BrowserProgramName), QuestionURL[2]);
    }

    // The menu and window-title font items: the warning, then the display
    // settings started on OK; unavailable without such a tool.
    void systemFontItems()
    {
        {
            FakePath path;
            // A plain restart is enough here, because the display tool is looked for without
            // restartSettings(), unlike the browser.
            h->restart();
            QVERIFY(!item("NFmenu")->isEnabled());
            QVERIFY(!item("NFheaders")->isEnabled());
        }
        FakePath path;
        path.add(QStringLiteral("arandr"));
        // An empty desktop name keeps the result independent of the desktop the tests happen to
        // run on, leaving arandr as the tool to be found.
        qputenv("XDG_CURRENT_DESKTOP", "");
        h->restart();
        QVERIFY(item("NFmenu")->isEnabled());
        QVERIFY(item("NFheaders")->isEnabled());

        h->boxes.clear();
        h->answer = mrCancel;
        item("NFmenu")->trigger();
        QCOMPARE(h->boxes.size(), 1);
        QCOMPARE(h->boxes[0].text,
                 QString("Этот шрифт является общим для большинства WINDOWS-программ. Изменить его можно средствами "
                         "системы (Панель управления / Экран / Оформление). Будете изменять?"));
        QCOMPARE(h->boxes[0].kind, mtWarning);
        QCOMPARE(h->boxes[0].buttons, mbOKCancel);
        QCOMPARE(h->boxes[0].helpContext, 71252);

        item("NEnglish")->trigger();
        h->answer = mrOk;
        item("NFheaders")->trigger();
        // The list was not cleared after the cancelled warning, so the confirmed one is the second
        // entry, and the language switch in between must have shown no box.
        QCOMPARE(h->boxes.size(), 2);
        QCOMPARE(h->boxes[1].text, QString("This font is a common one for all WINDOWS-applications. One can change it "
                                           "by <Control Panel / Screen>. Do you want to change it now?"));
        // The tool runs for the confirmed box only, not for the cancelled
        // one before it.
        QTRY_VERIFY(path.runs(QStringLiteral("arandr")) >= 1);
        // After waiting for the first run the count is compared exactly: had the cancelled warning
        // started the tool as well, it could be 2.
        QCOMPARE(path.runs(QStringLiteral("arandr")), 1);
    }

    // The program starts in the language it ended with.
    void restartInSavedLanguage()
    {
        setUpEquation();
        item("NEnglish")->trigger();
        h->closeMain();
        Language = LanguageRussian; // as at every program start
        // These two windows outlive the main window, so they are put back into Russian by hand.
        // Otherwise their English titles from before the close would pass the checks below without
        // the saved language being applied.
        FormBalance->SetLanguage();
        FormSolution->SetLanguage();
        h->open();
        QCOMPARE(Language, LanguageEnglish);
        QCOMPARE(h->window->CompoundItems().at(1), QString("New compound "));
        // Checks the box itself as well as the list, since the boxes are filled separately from
        // what CompoundItems() returns.
        QCOMPARE(h->CB(1)->itemText(1), QString("New compound "));
        QVERIFY(item("NEnglish")->isChecked());
        QVERIFY(!item("NRussian")->isChecked());
        QCOMPARE(item("N4")->text(), QString(" Reset "));
        QCOMPARE(h->window->windowTitle(), QString("Vobrenix v.2.2"));
        QCOMPARE(FormBalance->windowTitle(), QString("Balance of elements"));
        QCOMPARE(h->CB(9)->currentText(), QString("H2O"));
        QVERIFY(h->window->IsLocked(2));
        QCOMPARE(h->window->LabelSingle->text(), QString("One Solution"));
    }

    // The other items: print items without printing, the database item, the
    // about box and exit.
    void otherItems()
    {
        QCOMPARE(PrintingAvailable, false);
        QVERIFY(!item("N2")->isEnabled());
        QVERIFY(!item("NFprint")->isEnabled());
        // No database window has been set with SetDatabaseWindow in this test, so the item has
        // nothing to open and is disabled. NFonts is just a heading above the font items.
        QVERIFY(!item("N1")->isEnabled());
        QVERIFY(!item("NFonts")->isEnabled());
        int result = -1;
        bool visible = false;
        QTimer::singleShot(0, [&] {
            // Visibility is noted here and checked after the trigger. A failing QVERIFY in the
            // lambda would return before accept() and leave the modal box open for good.
            visible = AboutBox && AboutBox->isVisible();
            if (AboutBox)
                AboutBox->accept();
        });
        item("About1")->trigger();
        Q_UNUSED(result);
        QVERIFY(visible);
        // The spy has to exist before Exit1 is triggered, as it records only signals sent after
        // its creation. One signal means the window closed once.
        QSignalSpy closed(h->window, &TFormJustOne::closed);
        item("Exit1")->trigger();
        QCOMPARE(closed.size(), 1);
        QVERIFY(!h->window->isVisible());
    }
};

// Creates a full QApplication, which the widgets in these tests need.
QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
