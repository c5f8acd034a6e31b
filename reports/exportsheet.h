#pragma once
// What the three clipboard exports copy: the lines of the saved equation that
// the report would print, with their molar masses, the report options, the
// report's texts in the current language, the dish weight, the print font and
// the date and time of the export.  The exports are built from it by plain
// functions (reports/textexports.h, reports/wordexport.h).

#include "engine/fonts.h"
#include "reports/reportcaptions.h"
#include "reports/reportoptions.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace vx {

class Table;

struct SheetRow {
    int Num = 0; // 1..8 starting substances, 9..16 products
    QString Koeff;
    QString Compound;
    QString Mass;
    double MoleMass = 0;
};

struct ExportSheet {
    ReportOptions Options;
    ReportCaptions Captions;
    double DishWeight = 0;
    QString DateTime;           // the date and time text after the date label
    TFont Font;                 // the print font (the word-processor table)
    int TitleSize = 16;         // points of the title line (the word-processor table)
    std::vector<SheetRow> Rows; // the exported lines, in line order
};

// Reads lines 1..16 from the CONFIG.DB table and keeps those the report would
// print, each with its molar mass from the OUR.DB and MENDELEV.DB tables.  A
// line record missing from CONFIG.DB is an empty line.  The CONFIG.DB cursor
// is left on the last record it was put on.
std::vector<SheetRow> ReadSheetRows(Table &conf, Table &compounds, Table &elements, const ReportOptions &options);

// The date and time as the program writes them: the short date and the long
// time of the regional settings, joined by a blank.
QString DateTimeToStr(const QDateTime &when);

// The dish-weight cell of a line: its mass plus the dish weight with five
// decimals, or `none` when the mass text is no number.
QString DishCell(const QString &mass, double dishWeight, const QString &none);

} // namespace vx
