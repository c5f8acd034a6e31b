#pragma once
// The preview window: the prepared weighing sheet page by page, and in its
// menu the report options (which parts print, the dish-weight column, the
// placement, the top gap, the print font), the zoom, the printer set-up,
// printing, the clipboard exports and closing.  It keeps the options and the
// dish weight in CONFIG.DB record 104 from one run to the next.

#include "engine/fonts.h"
#include "reports/reportoptions.h"

#include <QDialog>
#include <functional>

class QAction;
class QGraphicsItem;
class QGraphicsView;
class QMenu;
class QMenuBar;
class QPrintPreviewWidget;
class QPrinter;

namespace vx {

class Table;
class TPrinterSetupDialog;

class TFormPreview : public QDialog {
    Q_OBJECT
public:
    // Opens the tables and reads record 104.
    explicit TFormPreview(QWidget *parent = nullptr);
    // Writes record 104.
    ~TFormPreview() override;

    QMenuBar *MainMenu1 = nullptr;
    QPrintPreviewWidget *QRPreview1 = nullptr;
    TPrinterSetupDialog *PrinterSetupDialog1 = nullptr;
    Table *TConf = nullptr;    // CONFIG.DB: record 104 and the lines
    Table *OurTable = nullptr; // OUR.DB
    Table *TM = nullptr;       // MENDELEV.DB

    // A menu item by its name.
    QAction *MenuItem(const QString &name) const;
    // The checked state of the fourteen option items.
    ReportOptions Options() const;
    void SetOptions(const ReportOptions &options);

    void SetLanguage();
    // Prepares the report again with the current options, then the zoom.
    void PrepareAndUpdate();
    // Applies the zoom items: 1:1, then fit to width, then whole page.
    void MyUpDate();
    // Shows the window maximised and modally with freshly prepared pages.
    int ShowModal();

    // Menu handlers.
    void N_Check_Click(QAction *sender);
    void NPlusClick();
    void NLeftClick();
    void NCenterClick();
    void NRightClick();
    void Nzs100Click();
    void NzsWidthClick();
    void NzsFitClick();
    // The print-font dialog; with no sender (the main window's print-font
    // item) the report is not prepared again.
    void NFontClick(QObject *sender);
    void N12Click();
    void N13Click();
    void N14Click();
    // The clipboard exports: fixed-width text, word-processor table,
    // tab-separated text.
    void N11Click();
    void NWordClick();
    void MSExcel501Click();

    // How many times the pages were prepared for the preview (tests).
    int PreparedCount() const { return m_prepared; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FormCreate();
    void FormActivate();
    void CreateMenu();
    void ReadRecord104();
    void WriteRecord104();
    // Shows a database error's text in the window's error box.
    void ShowDatabaseError(const QString &text);
    // Runs a handler entered from the event loop; a database error is shown
    // here and goes no further.
    void Guarded(const std::function<void()> &handler);
    // Applies the zoom chosen from the menu and shows the current page's top.
    void Zoom();
    void ShowPageTop();
    void Choose(const char *checked, const char *other1, const char *other2, void (TFormPreview::*then)());
    void PaintPages(QPrinter *printer);

    QList<QAction *> m_items;
    QHash<QString, QMenu *> m_menus;
    int m_prepared = 0;
};

extern TFormPreview *FormPreview;

// The pages the preview control shows in its view, from the top.
QList<QGraphicsItem *> PreviewPages(const QGraphicsView &view);

// The font dialog the print-font item runs: shows `font` and, when the user
// confirms, gives the choice in it and answers true.  The program installs
// its font picker; without one a plain font dialog runs.
using PrintFontDialog = std::function<bool(TFont &font, QWidget *parent)>;
void SetPrintFontDialog(PrintFontDialog dialog);

} // namespace vx
