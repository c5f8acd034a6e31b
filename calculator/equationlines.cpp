/*
 * Answers questions about the equation's lines: which compounds they name, whether they count as
 * empty, full or fixed, and how their locks are written as a mask. Most tests come in two forms,
 * one searching the tables at each call and one using the result of LookUpLines. The second suits
 * work that asks about many lines, but its result must be renewed when a compound name changes.
 */
#include "calculator/equationlines.h"

#include "engine/compounds.h"
#include "engine/helpers.h"
#include "engine/settings.h"
#include "platform/table.h"

#include <QHash>

namespace vx {

bool ReadLineNumber(const QString &text, double &value)
{
    return TextToFloat(TrimSpaces(text), value);
}

LineCompounds LookUpLines(Table &compounds, Table *elements, const Equation &eq)
{
    LineCompounds lines;
    QHash<QString, int> seen; // name -> the first line that looked it up
    for (int i = 1; i <= LineCount; ++i) {
        const QString &name = eq[i].Compound;
        if (const auto it = seen.constFind(name); it != seen.constEnd()) {
            lines[size_t(i)] = lines[size_t(*it)];
            continue;
        }
        seen.insert(name, i);
        LineCompound &c = lines[size_t(i)];
        c.ID = CompoundID(compounds, name);
        if (c.ID == 0)
            continue;
        // The lookup leaves the table on the compound's record.
        c.Composition = RecordComposition(compounds);
        // Callers that pass no element table get no molar masses, and FullLine needs them.
        if (elements)
            c.MoleMass = RecordMoleMass(compounds, *elements);
    }
    return lines;
}

int LineCompoundID(Table &compounds, const Equation &eq, int line)
{
    if (!IsLineNumber(line))
        return 0;
    return CompoundID(compounds, eq[line].Compound);
}

namespace {
// The line's trimmed coefficient is a number other than 0.
bool NonZeroCoefficient(const Equation &eq, long line)
{
    double k = 0;
    return ReadLineNumber(eq[int(line)].Koeff, k) && k != 0.0;
}
} // namespace

bool EmptyLine(Table &compounds, const Equation &eq, long line)
{
    // A number outside the lines counts as empty here but as not full in FullLine, so both answers
    // tell the caller to leave it alone.
    if (!IsLineNumber(line))
        return true;
    return LineCompoundID(compounds, eq, int(line)) == 0 || !NonZeroCoefficient(eq, line);
}

bool EmptyLine(const LineCompounds &lines, const Equation &eq, long line)
{
    if (!IsLineNumber(line))
        return true;
    return lines[size_t(line)].ID == 0 || !NonZeroCoefficient(eq, line);
}

bool FullLine(const LineCompounds &lines, const Equation &eq, long line)
{
    if (!IsLineNumber(line))
        return false;
    double m = 0;
    // The mass only has to be a number: a text of 0 passes, whereas a coefficient of 0 makes the
    // line empty.
    if (!ReadLineNumber(eq[int(line)].Mass, m))
        return false;
    return !EmptyLine(lines, eq, line) && lines[size_t(line)].MoleMass > 0.0;
}

bool FullLine(const CompoundTables &tables, const Equation &eq, long line)
{
    if (!IsLineNumber(line))
        return false;
    double m = 0;
    // The text is tested before the compound, which spares the table searches when no mass is
    // entered.
    if (!ReadLineNumber(eq[int(line)].Mass, m))
        return false;
    if (EmptyLine(tables.Compounds, eq, line))
        return false;
    return MoleMassByName(tables.Compounds, tables.Elements, eq[int(line)].Compound) > 0.0;
}

bool IsFixed(Table &compounds, const Equation &eq, int line)
{
    if (!IsLineNumber(line) || !eq[line].Locked)
        return false;
    // Only readability matters here, so a locked 0 is a fixed coefficient although EmptyLine calls
    // the same line empty.
    double k = 0;
    if (!ReadLineNumber(eq[line].Koeff, k))
        return false;
    return LineCompoundID(compounds, eq, line) != 0;
}

bool IsFixed(const LineCompounds &lines, const Equation &eq, int line)
{
    if (!IsLineNumber(line) || !eq[line].Locked)
        return false;
    double k = 0;
    if (!ReadLineNumber(eq[line].Koeff, k))
        return false;
    return lines[size_t(line)].ID != 0;
}

int GetNumFixed(const LineCompounds &lines, const Equation &eq)
{
    int n = 0;
    for (int i = 1; i <= LineCount; ++i)
        if (IsFixed(lines, eq, i))
            ++n;
    return n;
}

int GetNumFixed(Table &compounds, const Equation &eq)
{
    int n = 0;
    for (int i = 1; i <= LineCount; ++i)
        if (IsFixed(compounds, eq, i))
            ++n;
    return n;
}

int IndexFromName(const QStringList &items, const QString &name)
{
    if (TrimSpaces(name).isEmpty())
        return 0;
    // Entry 0 is passed over because 0 is the answer for "not in the list". Blanks are ignored
    // only in the emptiness test above; the comparison itself is exact.
    for (int i = 1; i < items.size(); ++i)
        if (items.at(i) == name)
            return i;
    return 0;
}

QString LockMask(const Equation &eq)
{
    QString mask(LineCount, QLatin1Char(' '));
    for (int i = 1; i <= LineCount; ++i)
        mask[i - 1] = eq[i].Locked ? QLatin1Char('+') : QLatin1Char('-');
    return mask;
}

void ApplyLockMask(Equation &eq, const QString &mask)
{
    for (int i = 1; i <= LineCount; ++i)
        eq[i].Locked = i <= mask.size() && mask.at(i - 1) == QLatin1Char('+');
}

} // namespace vx

namespace vx {
QString NewCompoundEntry(int language)
{
    // The English text ends in a blank that belongs to the entry, so a comparison must use this
    // string unchanged.
    return TextFor("Новое соединение", "New compound ", language);
}
} // namespace vx
