#include "calculator/autocoeff.h"

#include "engine/compounds.h"
#include "engine/gauss.h"
#include "engine/helpers.h"
#include "engine/mendun.h"
#include "engine/settings.h"
#include "platform/table.h"

#include <cmath>

namespace vx {

namespace {

// Adds the composition of a line's compound, times `factor`, into matrix
// column `col` with the sign of the line's side.
void AddComposition(const TComposition &c, int line, int col, double factor, BalanceMatrix &m, SolveOutcome &out)
{
    for (const TCompositionItem &item : c) {
        // A skipped element gets neither a matrix entry nor a side flag, so it cannot turn up
        // among the no-solution reasons either.
        if (!IsBalanceElement(item.Elem))
            continue;
        // Opposite signs make the row of a balanced element sum to zero: for 2 H2 + O2 = 2 H2O the
        // H row gives 2*2 - 2*2 = 0. Entries accumulate because several fixed lines share the
        // constant column.
        if (IsReactantLine(line)) {
            m.ReactionMatrix[size_t(item.Elem)][size_t(col)] += item.Koeff * factor;
            out.InReactants[size_t(item.Elem)] = true;
        } else {
            m.ReactionMatrix[size_t(item.Elem)][size_t(col)] -= item.Koeff * factor;
            out.InProducts[size_t(item.Elem)] = true;
        }
    }
}

void SolutionToText(BalanceMatrix &m, const LineCompounds &lines, Equation &eq)
{
    if (!m.SolutionFound)
        return;
    long double best = 1;
    if (GetNumFixed(lines, eq) == 0) {
        best = WholeNumberMultiplier(m.SolutionVector);
    } else {
        // The fixed lines entered the matrix with weight 1, so dividing by the weight found for
        // them fits the free lines to their texts: weight 2 and value 6 give 3. SolveCoefficients
        // has already ruled out a zero weight.
        const double base = m.SolutionVector[0];
        for (int i = 1; i <= LineCount; ++i)
            m.SolutionVector[size_t(i)] /= base;
        m.SolutionVector[0] = 1;
    }
    for (int i = 1; i <= LineCount; ++i) {
        const bool found = lines[size_t(i)].ID != 0;
        if (found && eq[i].Locked)
            continue; // a locked line keeps its text, also while it is no number
        // An unknown compound loses its coefficient even when the line is locked.
        if (!found) {
            eq[i].Koeff.clear();
            continue;
        }
        eq[i].Koeff = CoefficientText(best * (long double)m.SolutionVector[size_t(i)]);
    }
}

} // namespace

SolveOutcome SolveCoefficients(Table &compounds, Equation &eq)
{
    return SolveCoefficients(LookUpLines(compounds, nullptr, eq), eq);
}

SolveOutcome SolveCoefficients(const LineCompounds &lines, Equation &eq)
{
    SolveOutcome out;
    BalanceMatrix m;
    m.ClearMatrix();
    const int fixed = GetNumFixed(lines, eq);
    out.NumFixed = fixed;

    for (int i = 1; i <= LineCount; ++i) {
        if (eq[i].Locked)
            continue; // fixed lines go to the constant column, unusable locked lines nowhere
        if (lines[size_t(i)].ID == 0)
            continue;
        ++m.MatrixCols;
        m.ColumnLine[size_t(m.MatrixCols)] = std::uint8_t(i);
        AddComposition(lines[size_t(i)].Composition, i, m.MatrixCols, 1.0, m, out);
    }
    if (fixed > 0) {
        ++m.MatrixCols;
        m.ColumnLine[size_t(m.MatrixCols)] = 0;
        for (int i = 1; i <= LineCount; ++i) {
            if (!IsFixed(lines, eq, i))
                continue;
            double c = 0;
            ReadLineNumber(eq[i].Koeff, c);
            AddComposition(lines[size_t(i)].Composition, i, m.MatrixCols, c, m, out);
        }
    }
    if (m.MatrixCols < 2)
        return out;

    m.RemoveZeroRows();
    m.EliminateMatrix();
    m.BackSubstitute();
    // With weight zero the fixed coefficients would play no part in the solution. This has to be
    // settled before SolutionToText, which divides by that weight.
    if (fixed > 0 && m.SolutionVector[0] == 0.0)
        m.SolutionFound = false;
    SolutionToText(m, lines, eq);
    out.Built = true;
    out.SolutionFound = m.SolutionFound;
    out.SolutionUnique = m.SolutionUnique;
    return out;
}

long double WholeNumberMultiplier(const std::array<double, 17> &values)
{
    int best = 0, bestCount = 0;
    // Zeros are whole under every multiplier and do not sway the choice. For 0.5, 1, 1.5 and
    // thirteen zeros, 1 scores 15 less the two halves, that is 14, and 2 scores 16; 4 only ties
    // and is not taken.
    for (int m = 1; m <= 19; ++m) {
        int count = 0;
        for (int i = 1; i <= LineCount; ++i) {
            const long double v = (long double)m * (long double)values[size_t(i)];
            if (std::fabs(std::round(v) - v) < 1e-6L)
                ++count;
        }
        if (count > bestCount) {
            best = m;
            bestCount = count;
        }
    }
    // Scaled values within 0.1 of zero have no vote, and a tie stays positive. For -0.5, -1 and
    // -1.5 with multiplier 2 the vote is -3, so -2 is returned and the values become 1, 2 and 3.
    int vote = 0;
    for (int i = 1; i <= LineCount; ++i) {
        const long double v = (long double)best * (long double)values[size_t(i)];
        if (v > 0.1L)
            ++vote;
        else if (v < -0.1L)
            --vote;
    }
    return vote < 0 ? -(long double)best : (long double)best;
}

QString CoefficientText(long double value)
{
    // Six decimals would show such a value as zeros only, possibly with a minus sign.
    if (std::fabs(value) < 5e-7L)
        return {};
    return TrimFractionZeros(QString::number(double(value), 'f', 6));
}

VerdictText SolutionVerdict(bool autoKoeff, bool found, bool unique, int language)
{
    if (!autoKoeff)
        return {QString(), clWindowText, false};
    if (!found)
        return {NoSolutionText(language), clRed, true};
    if (unique)
        return {TextFor("Решение единственно", "One Solution", language), clWindowText, true};
    return {TextFor("Решение НЕ единственно", "Several solutions", language), clWindowText, true};
}

QString NoSolutionText(int language)
{
    return TextFor("Решение отсутствует", "No solution", language);
}

void AppendSymbol(QString &list, const QString &symbol)
{
    if (list.isEmpty())
        list = symbol;
    else
        list += QStringLiteral(", ") + symbol;
    if (list.size() > 255)
        list.truncate(255);
}

NoSolutionReasons ExplainNoSolution(const SolveOutcome &solve)
{
    NoSolutionReasons r;
    const int numFixed = solve.NumFixed;
    for (int a = 1; a <= MaxElement; ++a) {
        if (solve.InReactants[size_t(a)] && !solve.InProducts[size_t(a)])
            AppendSymbol(r.ReactantsOnly, ElementSymbol(a));
        if (solve.InProducts[size_t(a)] && !solve.InReactants[size_t(a)])
            AppendSymbol(r.ProductsOnly, ElementSymbol(a));
    }
    r.ShowReactantsOnly = !r.ReactantsOnly.isEmpty();
    r.ShowProductsOnly = !r.ProductsOnly.isEmpty();
    // Advice is given only when both sides hold the same elements; otherwise the one-sided
    // elements already explain the failure.
    if (!r.ShowReactantsOnly && !r.ShowProductsOnly) {
        r.ShowValenceAdvice = numFixed < 2;
        r.ShowFreeAdvice = numFixed > 1;
    }
    return r;
}

} // namespace vx
