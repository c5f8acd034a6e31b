#pragma once
// Compound lookups by exact name and molar masses, over a window's own
// OUR.DB and MENDELEV.DB table components.

#include "engine/formula.h"
#include <QString>

namespace vx {

class Table;

// ID of the compound named exactly `name` (0 when none); the compounds
// table then stands on it.
int CompoundID(Table &compounds, const QString &name);
// Molar mass of the compounds table's current record.
double RecordMoleMass(Table &compounds, Table &elements);
// Molar mass of the compound named `name`, 0.0 when it is not present.
double MoleMassByName(Table &compounds, Table &elements, const QString &name);

// The composition of the current OUR.DB record: its N1..N8 / K1..K8 pairs in
// slot order.  Slots whose atomic number is 0 or outside 1..110 are skipped,
// so whatever a damaged record holds never indexes the solver's rows.
TComposition RecordComposition(Table &compounds);
// Writes `c` into N1..N8 / K1..K8 of the record being edited or inserted;
// free slots get 0 and 0.0.
void SetRecordComposition(Table &compounds, const TComposition &c);

// How the counts K1..K8 are shown and edited through their fields: at most
// four decimals without trailing zeros, no thousands separator, a minus sign
// for a negative count, and a count of zero (after rounding) as an empty text.
constexpr int CountDisplayWidth = 7;
QString CountDisplayText(double count);

} // namespace vx
