#pragma once
// The rules of the weighing sheet as plain functions: which line prints as a
// row, where the closing and separating lines go, the dish-weight cells, the
// molar-mass text and the horizontal placement of the table on the page.

#include "reports/reportoptions.h"

#include <QString>

namespace vx {

// Table width in report units (1/96 inch): with and without the dish-weight
// column.
inline constexpr int TableWidthPlain = 561;
inline constexpr int TableWidthWithDish = 624;
constexpr int TableWidth(bool dishColumn)
{
    return dishColumn ? TableWidthWithDish : TableWidthPlain;
}

// One record of CONFIG.DB as the report reads it.
struct ReportLine {
    int Num = 0;
    QString Koeff;
    QString Compound;
    QString Mass;
};

// Whether the record prints as a row: a line 1..16 with a compound (a text of
// blanks only, as an unused line is saved, counts as none), a coefficient and
// a mass unless the null options allow them empty, and on the side
// (starting substances 1..8, products 9..16) that is switched on.
bool RowPrints(const ReportLine &line, const ReportOptions &options);
// The closing line of the table follows record 16, printed or not.
bool ClosingLinePrints(int num);
// The thick line between starting substances and products, after record 8
// while both sides print.
bool SeparatorPrints(int num, const ReportOptions &options);

// The dish-weight cell: the mass plus the dish weight with five decimals,
// never cut; empty when the mass text is no number.
QString PlusMassText(const QString &mass, double dishWeight);

// The molar mass as the report shows it: up to four decimals, no trailing
// zeros, a full stop as separator.
QString MoleMassText(double moleMass);

// Where the table starts: either 1 mm from the left of the printable area
// (the page is too narrow, or left placement), or a number of tenths of an
// inch (never negative).
struct LeftMargin {
    bool millimetre = false; // 1 mm
    int tenths = 0;          // tenths of an inch when not millimetre
};
// pageWidth and tableWidth in report units of 1/96 inch.
LeftMargin PlaceTable(int pageWidth, int tableWidth, Placement placement);

// Rounds to the nearest whole number, a half to the even neighbour.
long RoundHalfEven(double value);

} // namespace vx
