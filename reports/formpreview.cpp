/*
 * Shows the report in a modal preview window and lets its menu change, print and close it. The
 * menu's ticks hold the report options: a click passes through the wrapper made in CreateMenu to a
 * handler, which changes the ticks and either prepares the report again or only rescales the
 * pages. Preparing makes the preview control ask for its pages, and PaintPages draws them from the
 * shared PrintForm. Options and dish weight are read from a CONFIG.DB record when the window is
 * made and written back when it is destroyed. The menu must exist before texts, options or tables
 * are touched.
 */
#include "reports/formpreview.h"

#include "controls/standarderror.h"
#include "controls/widgetcolors.h"
#include "engine/helpcontext.h"
#include "engine/helpers.h"
#include "engine/ownsave.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "platform/dialogframe.h"
#include "platform/messagebox.h"
#include "platform/printer.h"
#include "platform/printersetup.h"
#include "platform/report.h"
#include "platform/table.h"
#include "reports/massplusdlg.h"
#include "reports/printform.h"
#include "reports/printtexts.h"
#include "reports/reportcaptions.h"
#include "reports/reporttables.h"
#include "reports/wordlink.h"

#include <QAction>
#include <QEvent>
#include <QFontDialog>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace vx {

TFormPreview *FormPreview = nullptr;

namespace {

PrintFontDialog &FontDialog()
{
    // Made on the first call, so a dialog can be installed at any time, even before this file's
    // globals are set up.
    static PrintFontDialog dialog;
    return dialog;
}

bool RunFontDialog(TFont &font, QWidget *parent)
{
    // An installed dialog replaces Qt's. With Qt's, the font is written only after OK, so a cancel
    // leaves it as it was.
    if (FontDialog())
        return FontDialog()(font, parent);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, ToQFont(font), parent);
    if (ok)
        AssignQFont(font, chosen);
    return ok;
}

} // namespace

// The pages are the scene's items without a parent. The scene lists items by stacking, not by
// page, so they are sorted by their top edge to make index 0 the first page.
QList<QGraphicsItem *> PreviewPages(const QGraphicsView &view)
{
    QList<QGraphicsItem *> pages;
    if (!view.scene())
        return pages;
    for (QGraphicsItem *item : view.scene()->items())
        if (!item->parentItem())
            pages << item;
    std::sort(pages.begin(), pages.end(), [](const QGraphicsItem *a, const QGraphicsItem *b) {
        return a->sceneBoundingRect().top() < b->sceneBoundingRect().top();
    });
    return pages;
}

void SetPrintFontDialog(PrintFontDialog dialog)
{
    FontDialog() = std::move(dialog);
}

TFormPreview::TFormPreview(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPreview"));
    SetDialogFrame(this);
    setProperty("helpContext", HelpPreview);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    layout->setMenuBar(MainMenu1);
    QRPreview1 = new QPrintPreviewWidget(&Printer(), this);
    QRPreview1->setObjectName(QStringLiteral("QRPreview1"));
    layout->addWidget(QRPreview1);
    connect(QRPreview1, &QPrintPreviewWidget::paintRequested, this, &TFormPreview::PaintPages);
    PrinterSetupDialog1 = new TPrinterSetupDialog(this);
    PrinterSetupDialog1->setHelpContext(HelpPreview);

    // The order counts: SetLanguage, Options and FormCreate all find their items in the list that
    // CreateMenu fills.
    CreateMenu();
    SetLanguage();
    SetReportOptionsSource([this] { return Options(); });
    FormCreate();
}

// The options source captures this window, so it is taken back first. The record can still be
// written here because Qt deletes the child menus and their actions only after this body has run.
TFormPreview::~TFormPreview()
{
    SetReportOptionsSource({});
    WriteRecord104();
    FreeWordCommands();
}

void TFormPreview::CreateMenu()
{
    // A submenu must come before its items in the list, since m_menus is filled on the way. An
    // item whose parent is not found goes on the menu bar itself, and a separator without one is
    // dropped.
    for (const PreviewMenuItem &m : PreviewMenuItems()) {
        QMenu *parentMenu = m.parent ? m_menus.value(QLatin1String(m.parent)) : nullptr;
        QAction *a = nullptr;
        if (m.kind == PreviewItemKind::Separator) {
            if (parentMenu)
                parentMenu->addSeparator();
            continue;
        }
        if (m.kind == PreviewItemKind::Submenu) {
            QMenu *menu = MainMenu1->addMenu(QString());
            menu->setObjectName(QLatin1String(m.name));
            m_menus.insert(QLatin1String(m.name), menu);
            a = menu->menuAction();
        } else {
            a = parentMenu ? parentMenu->addAction(QString()) : MainMenu1->addAction(QString());
        }
        a->setObjectName(QLatin1String(m.name));
        a->setCheckable(m.checkable);
        a->setChecked(m.checked);
        a->setEnabled(m.kind != PreviewItemKind::Heading);
        m_items.append(a);
    }
    // The word-processor item waits for the lookup in FormCreate.
    MenuItem(QStringLiteral("NWord"))->setEnabled(false);

    // A checkable item is toggled by the menu before it reports the click;
    // the handlers decide the state themselves, so the toggle is undone first.
    // Every item reaches the tables (the report is prepared again, the
    // exports read the lines): an error of theirs is shown here, at the edge,
    // and never unwinds through the menu.
    const auto bind = [this](const char *name, std::function<void()> handler) {
        QAction *a = MenuItem(QLatin1String(name));
        // Example: a click on a ticked NPlus arrives with checked false, the tick is put back, and
        // NPlusClick then finds it on and turns it off. setChecked does not emit triggered, so the
        // handler runs once.
        connect(a, &QAction::triggered, this, [this, a, handler](bool checked) {
            if (a->isCheckable())
                a->setChecked(!checked);
            Guarded(handler);
        });
    };
    for (const char *name : {"NHeader", "NIsh", "NProd", "NTimeDate", "NNullMass", "NNullKoeff", "NTop"}) {
        QAction *a = MenuItem(QLatin1String(name));
        bind(name, [this, a] { N_Check_Click(a); });
    }
    bind("NPlus", [this] { NPlusClick(); });
    bind("NLeft", [this] { NLeftClick(); });
    bind("NCenter", [this] { NCenterClick(); });
    bind("NRight", [this] { NRightClick(); });
    bind("Nzs100", [this] { Nzs100Click(); });
    bind("NzsWidth", [this] { NzsWidthClick(); });
    bind("NzsFit", [this] { NzsFitClick(); });
    QAction *font = MenuItem(QStringLiteral("NFont"));
    bind("NFont", [this, font] { NFontClick(font); });
    bind("N12", [this] { N12Click(); });
    // The item N4 is the one that prints; its handler bears another number.
    bind("N4", [this] { N13Click(); });
    bind("N14", [this] { N14Click(); });
    bind("N11", [this] { N11Click(); });
    bind("NWord", [this] { NWordClick(); });
    bind("MSExcel501", [this] { MSExcel501Click(); });
}

// Gives null for an unknown name, and callers here use the result unchecked: each name they pass
// must be in PreviewMenuItems. Separators are not in the list.
QAction *TFormPreview::MenuItem(const QString &name) const
{
    for (QAction *a : m_items)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

ReportOptions TFormPreview::Options() const
{
    ReportOptions o;
    // Options count from 1 and the array from 0: option 1 is kept in checked[0].
    for (int i = 1; i <= ReportOptionCount; ++i)
        o.checked[size_t(i - 1)] = MenuItem(ReportOptionName(i))->isChecked();
    return o;
}

// Setting ticks from code emits no triggered signal, so loading the options runs no handler and
// prepares no report.
void TFormPreview::SetOptions(const ReportOptions &options)
{
    for (int i = 1; i <= ReportOptionCount; ++i)
        MenuItem(ReportOptionName(i))->setChecked(options.checked[size_t(i - 1)]);
}

void TFormPreview::FormCreate()
{
    TM = OpenReportTable(this, MendelevDBName, true);
    OurTable = OpenReportTable(this, OurDBName, true);
    TConf = OpenReportTable(this, ConfigDBName, false);
    // An error past the opening of the tables (a damaged record 104) is shown
    // and the window is still made.
    try {
        ReadRecord104();
        // Reached only when the record was read without an error; otherwise the item stays
        // disabled, as CreateMenu left it.
        MenuItem(QStringLiteral("NWord"))->setEnabled(WordAvailable());
        ClearWordCommands();
    } catch (const DatabaseError &e) {
        ShowDatabaseError(WithFullStop(e.message()));
    }
}

void TFormPreview::ShowDatabaseError(const QString &text)
{
    MessageBox(text, QStringLiteral("Vobrenix"), mtError, mbOK, 0, this);
}

void TFormPreview::Guarded(const std::function<void()> &handler)
{
    GuardTables(this, handler);
}

// The options record shares the layout of the equation lines: its Compound field holds the encoded
// ticks and its Mass field the dish weight. Without the record, the ticks from the menu list and
// the present dish weight stay.
void TFormPreview::ReadRecord104()
{
    if (!TConf->FindKey({OptionsRecordNum}))
        return;
    SetOptions(DecodeReportOptions(TConf->FieldByName(ConfigDB::Compound).AsString()));
    // A weight written under other regional settings reads too; one that
    // cannot be read at all starts again from 0.
    double weight = 0;
    if (!DishWeightFromText(TConf->FieldByName(ConfigDB::Mass).AsString(), weight))
        weight = 0;
    DishWeight = weight;
}

void TFormPreview::WriteRecord104()
{
    if (!TConf || !TConf->Active())
        return;
    // A save that fails leaves CONFIG.DB as it was, and is shown once.
    QString error;
    const bool saved = SaveOwnState(
        *TConf,
        [this] {
            // The first save finds no record and inserts one; later saves overwrite it.
            if (!TConf->FindKey({OptionsRecordNum}))
                TConf->InsertRecord(OptionsRecordNum);
            TConf->Edit();
            TConf->FieldByName(ConfigDB::Compound).setAsString(EncodeReportOptions(Options()));
            TConf->FieldByName(ConfigDB::Mass).setAsString(DishWeightToText(DishWeight));
            TConf->Post();
        },
        error);
    if (!saved)
        ShowDatabaseError(OptionsNotSavedText(Language) + u'\n' + error);
}

void TFormPreview::SetLanguage()
{
    // A null caption means there are no texts for this language, and the window keeps those it
    // has. The test is for null, not empty, so an empty text would still be set.
    const QString caption = PreviewWindowCaption(Language);
    if (caption.isNull())
        return;
    setWindowTitle(caption);
    for (QAction *a : m_items) {
        const QString text = PreviewCaption(a->objectName(), Language);
        if (!text.isNull())
            a->setText(text);
    }
    for (QMenu *m : m_menus)
        m->setTitle(m->menuAction()->text());
    PrinterSetupDialog1->setLanguage(Language);
}

void TFormPreview::PaintPages(QPrinter *printer)
{
    if (!PrintForm)
        return;
    QPainter painter(printer);
    // The pages are drawn from inside the preview control: an error of the
    // tables is shown here and the pages drawn so far stay.
    try {
        PrintForm->QuickReport.Render(painter);
    } catch (const DatabaseError &e) {
        ShowDatabaseError(WithFullStop(e.message()));
    }
    // Counts failed drawings too, but not calls without a PrintForm.
    ++m_prepared;
}

// Applies the ticked zoom to the pages already drawn, without preparing the report. With none of
// the three ticked the zoom stays as it is.
void TFormPreview::MyUpDate()
{
    if (MenuItem(QStringLiteral("Nzs100"))->isChecked()) {
        QRPreview1->setZoomMode(QPrintPreviewWidget::CustomZoom);
        QRPreview1->setZoomFactor(1.0);
    }
    if (MenuItem(QStringLiteral("NzsWidth"))->isChecked())
        QRPreview1->fitToWidth();
    if (MenuItem(QStringLiteral("NzsFit"))->isChecked())
        QRPreview1->fitInView();
    QRPreview1->update();
}

void TFormPreview::PrepareAndUpdate()
{
    // updatePreview emits paintRequested, so PaintPages has run by the time it returns and the
    // zoom is then set on the new pages.
    QRPreview1->updatePreview();
    MyUpDate();
}

int TFormPreview::ShowModal()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    QRPreview1->updatePreview();
    QRPreview1->setCurrentPage(1);
    return exec();
}

// Runs on showing and whenever the window becomes active again, so a MainFont changed meanwhile is
// taken over.
void TFormPreview::FormActivate()
{
    AssignFont(this, MainFont);
    MyUpDate();
}

void TFormPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
    // The preview opens on the top of the first page, whatever the zoom.
    ShowPageTop();
}

void TFormPreview::ShowPageTop()
{
    // The control keeps the middle of the view where it was when it zooms,
    // which at 1:1 or the page width shows the middle of a page: the view is
    // moved so that the current page's top lies where the first page's top
    // lies with the view scrolled to the start.
    auto *view = QRPreview1->findChild<QGraphicsView *>();
    if (!view)
        return;
    const QList<QGraphicsItem *> pages = PreviewPages(*view);
    QScrollBar *bar = view->verticalScrollBar();
    // currentPage counts from 1. The first page, a number past the end and an empty scene all go
    // to the start, so pages.first() below is never called on an empty list.
    const int page = QRPreview1->currentPage() - 1;
    if (page <= 0 || page >= pages.size()) {
        bar->setValue(bar->minimum());
        return;
    }
    const auto topInView = [view](const QGraphicsItem *item) {
        return view->mapFromScene(item->sceneBoundingRect().topLeft()).y();
    };
    // The present scroll position cancels out in the difference. Example: with the minimum at 0
    // and the view scrolled to 300, page tops at -290 and 810 give 810 + 290 = 1100; there the
    // second page's top lies at 10, where the first page's lies at 0.
    bar->setValue(bar->minimum() + topInView(pages.at(page)) - topInView(pages.first()));
}

void TFormPreview::Zoom()
{
    MyUpDate();
    ShowPageTop();
}

void TFormPreview::changeEvent(QEvent *event)
{
    // Losing activation sends the same event, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QDialog::changeEvent(event);
}

void TFormPreview::N_Check_Click(QAction *sender)
{
    if (!sender)
        return;
    sender->setChecked(!sender->isChecked());
    PrepareAndUpdate();
}

// Keeps three items as a group with one tick. A click on the ticked item changes nothing, so the
// group cannot be emptied by hand. The ticks are set before `then` runs, because it reads them:
// alignment prepares the report again, zoom only rescales it.
void TFormPreview::Choose(const char *checked, const char *other1, const char *other2, void (TFormPreview::*then)())
{
    QAction *item = MenuItem(QLatin1String(checked));
    if (item->isChecked())
        return;
    item->setChecked(true);
    MenuItem(QLatin1String(other1))->setChecked(false);
    MenuItem(QLatin1String(other2))->setChecked(false);
    (this->*then)();
}

void TFormPreview::NLeftClick()
{
    Choose("NLeft", "NRight", "NCenter", &TFormPreview::PrepareAndUpdate);
}

void TFormPreview::NCenterClick()
{
    Choose("NCenter", "NRight", "NLeft", &TFormPreview::PrepareAndUpdate);
}

void TFormPreview::NRightClick()
{
    Choose("NRight", "NLeft", "NCenter", &TFormPreview::PrepareAndUpdate);
}

void TFormPreview::Nzs100Click()
{
    Choose("Nzs100", "NzsWidth", "NzsFit", &TFormPreview::Zoom);
}

void TFormPreview::NzsWidthClick()
{
    Choose("NzsWidth", "Nzs100", "NzsFit", &TFormPreview::Zoom);
}

void TFormPreview::NzsFitClick()
{
    Choose("NzsFit", "NzsWidth", "Nzs100", &TFormPreview::Zoom);
}

void TFormPreview::NPlusClick()
{
    QAction *plus = MenuItem(QStringLiteral("NPlus"));
    plus->setChecked(!plus->isChecked());
    // The dish weight is asked for only when the item is turned on. A refusal takes the tick back
    // and skips the preparation, as nothing has changed.
    if (plus->isChecked() && !AskDishWeight()) {
        plus->setChecked(false);
        return;
    }
    PrepareAndUpdate();
}

void TFormPreview::NFontClick(QObject *sender)
{
    // The dialog works on a copy, so a cancel leaves PrintFont alone.
    TFont font = PrintFont;
    if (!RunFontDialog(font, this))
        return;
    PrintFont = font;
    if (PrintForm)
        PrintForm->SetPrintFonts();
    // With a null sender the font is set and saved but the preview is not redrawn.
    if (sender)
        PrepareAndUpdate();
    // If the settings cannot be written, the new font still holds for this run.
    try {
        SaveSettings();
    } catch (const ProfileWriteError &e) {
        MessageDlg(e.message(), mtError, mbOK, HelpPreview, this);
    }
}

void TFormPreview::N12Click()
{
    PrinterSetupDialog1->Execute();
    // The preview control draws on the shared printer, so the report must take over its
    // orientation before the pages are prepared again.
    if (PrintForm)
        PrintForm->QuickReport.setOrientation(Printer().pageLayout().orientation());
    PrepareAndUpdate();
}

void TFormPreview::N13Click()
{
    if (!PrintForm)
        return;
    // Only printing errors are caught here; others pass on to Guarded.
    try {
        PrintForm->QuickReport.Print();
    } catch (const ReportPrintError &e) {
        MessageDlg(PrintFailedText(e.outcome(), Language), mtError, mbOK, HelpPreview, this);
        return;
    }
    // Where the sheet went: the file written, or a stopped queue it waits in.
    const PrintOutcome &printed = PrintForm->QuickReport.LastPrint();
    const QString told = PrintedText(printed, Language);
    if (!told.isEmpty())
        MessageDlg(told, printed.toFile ? mtInformation : mtWarning, mbOK, HelpPreview, this);
}

void TFormPreview::N14Click()
{
    // Ends the exec in ShowModal, which returns Accepted.
    done(QDialog::Accepted);
}

} // namespace vx
