/*
 * Reads and writes OUR.DB records through the table's cursor. The record functions work on
 * whatever record is current, so a caller positions the table first, as MoleMassByName does
 * through CompoundID.
 */
#include "engine/compounds.h"

#include "engine/helpers.h"
#include "engine/mendun.h"
#include "engine/schema.h"
#include "platform/table.h"

#include <cmath>

namespace vx {

int CompoundID(Table &compounds, const QString &name)
{
    if (TrimSpaces(name).isEmpty())
        return 0;
    compounds.FindKey({name});
    // The comparison decides, whatever record the cursor stands on.
    if (compounds.RowId() != 0 && compounds.FieldByName(OurDB::Name).AsString() == name)
        return compounds.FieldByName(OurDB::ID).AsInteger();
    return 0;
}

double RecordMoleMass(Table &compounds, Table &elements)
{
    double sum = 0.0;
    for (int i = 0; i < 8; ++i) {
        const int n = compounds.FieldByName(OurDB::N(i + 1)).AsInteger();
        if (n <= 0)
            continue;
        // The number is compared again after the search, so a cursor on another element adds
        // nothing. With masses 1.008 and 15.999, counts 2 and 1 sum to 18.015.
        if (elements.FindKey({n}) && elements.FieldByName(MendelevDB::Number).AsInteger() == n)
            sum += compounds.FieldByName(OurDB::K(i + 1)).AsFloat() * elements.FieldByName(MendelevDB::Mass).AsFloat();
    }
    return sum;
}

double MoleMassByName(Table &compounds, Table &elements, const QString &name)
{
    if (CompoundID(compounds, name) == 0)
        return 0.0;
    return RecordMoleMass(compounds, elements);
}

TComposition RecordComposition(Table &compounds)
{
    TComposition c;
    int slot = 0;
    for (int i = 0; i < 8; ++i) {
        const int n = compounds.FieldByName(OurDB::N(i + 1)).AsInteger();
        if (!IsBalanceElement(n))
            continue;
        // The slot advances only for accepted elements, which closes gaps: N1=8, N2=0, N3=1 fill
        // slots 0 and 1.
        c[slot].Elem = n;
        c[slot].Koeff = compounds.FieldByName(OurDB::K(i + 1)).AsFloat();
        ++slot;
    }
    return c;
}

void SetRecordComposition(Table &compounds, const TComposition &c)
{
    for (int i = 0; i < 8; ++i) {
        compounds.FieldByName(OurDB::N(i + 1)).setAsInteger(c[i].Elem);
        compounds.FieldByName(OurDB::K(i + 1)).setAsFloat(c[i].Elem ? c[i].Koeff : 0.0);
    }
}

QString CountDisplayText(double count)
{
    if (!std::isfinite(count))
        return {};
    const QString text = TrimFractionZeros(QString::number(count, 'f', 4));
    // Tested after rounding, so 0.00004 also gives an empty text; the second form catches tiny
    // negative counts.
    if (text == QLatin1String("0") || text == QLatin1String("-0"))
        return {};
    return text;
}

} // namespace vx
