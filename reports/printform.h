#pragma once
// The weighing report: one row per line of the saved equation (coefficient,
// compound as chemical text, molar mass, mass, and on request the mass plus
// the dish weight), with the optional one-inch top gap, date line and title.
// The window is never shown; it holds the report and its tables.  The report
// reads the preview window's options and the dish weight at every run.

#include "platform/report.h"
#include "reports/reportcaptions.h"
#include "reports/reportoptions.h"
#include "reports/reportrules.h"

#include <QObject>
#include <functional>

namespace vx {

class Table;
class TQRChemText;

class TPrintForm : public QObject {
    Q_OBJECT
public:
    // Opens MENDELEV.DB, OUR.DB and CONFIG.DB (a database error ends the
    // program) and applies the print font.
    explicit TPrintForm(QObject *parent = nullptr);
    ~TPrintForm() override;

    Report QuickReport;

    Table *ConfigTable = nullptr; // CONFIG.DB, the lines
    Table *TableComp = nullptr;   // OUR.DB
    Table *TM = nullptr;          // MENDELEV.DB

    void SetLanguage();
    void SetPlusColumn(bool visible);
    void ResetPlusColumn() { SetPlusColumn(true); }
    void SetPrintFonts();

    // The texts the report prints now (those of the language last set), as
    // the exports copy them.
    ReportCaptions Captions() const;

    // The font of the report (the print font as the report applies it).
    QFont Font() const { return m_font; }

    // The options the report reads at every run: the preview window's items
    // (their starting states while there is no preview window).
    ReportOptions Options() const;

    // The current record as the report reads it, and its calculated fields.
    ReportLine CurrentLine() const;
    double MoleMass = 0;
    QString PlusM;

    TQRChemText *QRChemText1 = nullptr;

private:
    void FormCreate();
    void CreateBands();
    void ConfigTableCalcFields();
    void QuickReportBeforePrint(const ReportContext &context);
    void SetRowHeights(const ReportContext &context);
    void SetTitleHeights(const ReportContext &context);
    bool DateBandBeforePrint();
    void DateBandAfterPrint();
    bool DetailBeforePrint();
    void DetailAfterPrint();
    bool PageHeaderBeforePrint();
    void PageHeaderAfterPrint();
    void SetShapeHeights(std::initializer_list<const char *> names, int height);

    QFont m_font;
};

extern TPrintForm *PrintForm;

// Tests and the exports: the options the report runs with come from here
// when set, otherwise from the preview window.
using ReportOptionsSource = std::function<ReportOptions()>;
void SetReportOptionsSource(ReportOptionsSource source);

} // namespace vx
