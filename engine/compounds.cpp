#include "engine/compounds.h"

#include "engine/helpers.h"
#include "engine/mendun.h"
#include "platform/table.h"

#include <cmath>

namespace vx {

namespace {
const QString kN[8] = {"N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8"};
const QString kK[8] = {"K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8"};
} // namespace

int CompoundID(Table &compounds, const QString &name)
{
    if (TrimSpaces(name).isEmpty())
        return 0;
    compounds.FindKey({name});
    // The comparison decides, whatever record the cursor stands on.
    if (compounds.RowId() != 0 && compounds.FieldByName(QStringLiteral("Name")).AsString() == name)
        return compounds.FieldByName(QStringLiteral("ID")).AsInteger();
    return 0;
}

double RecordMoleMass(Table &compounds, Table &elements)
{
    double sum = 0.0;
    for (int i = 0; i < 8; ++i) {
        const int n = compounds.FieldByName(kN[i]).AsInteger();
        if (n <= 0)
            continue;
        if (elements.FindKey({n}) && elements.FieldByName(QStringLiteral("Number")).AsInteger() == n)
            sum += compounds.FieldByName(kK[i]).AsFloat() * elements.FieldByName(QStringLiteral("Mass")).AsFloat();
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
        const int n = compounds.FieldByName(kN[i]).AsInteger();
        if (!IsBalanceElement(n))
            continue;
        c[slot].Elem = n;
        c[slot].Koeff = compounds.FieldByName(kK[i]).AsFloat();
        ++slot;
    }
    return c;
}

void SetRecordComposition(Table &compounds, const TComposition &c)
{
    for (int i = 0; i < 8; ++i) {
        compounds.FieldByName(kN[i]).setAsInteger(c[i].Elem);
        compounds.FieldByName(kK[i]).setAsFloat(c[i].Elem ? c[i].Koeff : 0.0);
    }
}

QString CountDisplayText(double count)
{
    if (!std::isfinite(count))
        return {};
    const QString text = TrimFractionZeros(QString::number(count, 'f', 4));
    if (text == QLatin1String("0") || text == QLatin1String("-0"))
        return {};
    return text;
}

} // namespace vx
