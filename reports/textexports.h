#pragma once
// The weighing sheet as clipboard text: fixed-width plain text with rules,
// and tab-separated text for spreadsheets.  Both end every line with CR LF
// and cut nothing but the compound name of the fixed-width text (40
// characters); a text longer than its column pushes the rest of its line on.

#include "reports/exportsheet.h"

#include <QString>

namespace vx {

// The fixed-width text: 72 characters wide, 80 with the dish-weight column.
QString PlainTextExport(const ExportSheet &sheet);
// The molar mass in at most 8 characters: as many of four decimals as fit,
// else without decimals (longer than 8 then).
QString MoleMassText8(double moleMass);

// The tab-separated text: a header row and one row per exported line.
QString TabTextExport(const ExportSheet &sheet);

// The texts of the information boxes that close the two exports.
QString PlainTextDoneMessage(int language);
QString TabTextDoneMessage(int language);

} // namespace vx
