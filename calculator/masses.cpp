/*
 * Works out line masses from one given mass and checks the element balance. The overloads taking
 * tables look the compounds up and pass them to those taking LineCompounds, where the arithmetic
 * is done. Balance yields the outcome, and BalanceVerdict turns its completeness into text and
 * colour, which IsIncompleteBalanceText can recognise later.
 */
#include "calculator/masses.h"

#include "engine/compounds.h"
#include "engine/helpers.h"
#include "engine/mendun.h"
#include "engine/settings.h"
#include "platform/table.h"

#include <array>
#include <cmath>

namespace vx {

void CalculateMasses(const CompoundTables &tables, Equation &eq, int keepLine)
{
    CalculateMasses(LookUpLines(tables, eq), eq, keepLine);
}

void CalculateMasses(const LineCompounds &lines, Equation &eq, int keepLine)
{
    const int given = eq.LastLine;
    if (!FullLine(lines, eq, given)) {
        for (int i = 1; i <= LineCount; ++i)
            if (i != keepLine)
                eq[i].Mass.clear();
        return;
    }
    double m = 0, k = 0;
    ReadLineNumber(eq[given].Mass, m);
    ReadLineNumber(eq[given].Koeff, k);
    const double M = lines[size_t(given)].MoleMass;
    // Moles per unit of coefficient: 36 of a compound with molar mass 18 and coefficient 2 gives n
    // = 1, so a line with molar mass 2 and coefficient 2 gets mass 4. Neither M nor k may be zero
    // here.
    const double n = m / M / k;
    for (int i = 1; i <= LineCount; ++i) {
        if (i == given || i == keepLine)
            continue;
        if (EmptyLine(lines, eq, i)) {
            eq[i].Mass.clear();
            continue;
        }
        double ki = 0;
        ReadLineNumber(eq[i].Koeff, ki);
        const double Mi = lines[size_t(i)].MoleMass;
        eq[i].Mass = Fixed5(Mi * ki * n);
    }
}

BalanceOutcome Balance(Table &compounds, const Equation &eq)
{
    return Balance(LookUpLines(compounds, nullptr, eq), eq);
}

BalanceOutcome Balance(const LineCompounds &lines, const Equation &eq)
{
    // Indexed by element number, so numbers up to 110 fit. The count in present tells an absent
    // element from one whose sum is zero.
    std::array<int, 111> present{};
    std::array<double, 111> sum{};
    std::array<double, 111> tol{};
    for (int j = 1; j <= LineCount; ++j) {
        if (lines[size_t(j)].ID <= 0)
            continue;
        double c = 0;
        if (!ReadLineNumber(eq[j].Koeff, c))
            continue;
        for (const TCompositionItem &item : lines[size_t(j)].Composition) {
            if (!IsBalanceElement(item.Elem))
                continue;
            const size_t e = size_t(item.Elem);
            ++present[e];
            // The tolerance grows with the atom counts, not the coefficients. In 2 H2 + O2 = 2 H2O
            // hydrogen counts 2 + 2, giving 2e-6; a water coefficient of 1.99999 leaves 2e-5 and
            // fails.
            tol[e] += 5e-7 * item.Koeff;
            if (IsReactantLine(j))
                sum[e] += c * item.Koeff;
            else
                sum[e] -= c * item.Koeff;
        }
    }
    BalanceOutcome r;
    for (int i = 1; i <= MaxElement; ++i) {
        if (present[size_t(i)] == 0)
            continue;
        if (std::fabs(sum[size_t(i)]) > tol[size_t(i)]) {
            r.Complete = false;
            AppendSymbol(r.Failing, ElementSymbol(i));
        } else {
            AppendSymbol(r.Holding, ElementSymbol(i));
        }
    }
    return r;
}

VerdictText BalanceVerdict(bool complete, bool anyLine, int language)
{
    if (!complete)
        return {TextFor("Материальный баланс НЕПОЛНЫЙ", "Balance is NOT FULL", language), clRed, true};
    if (!anyLine)
        return {QString(), clWindowText, true};
    return {TextFor("Материальный баланс ПОЛНЫЙ", "Balance Ok", language), clWindowText, true};
}

// Depends on the wording in BalanceVerdict: the match is case-sensitive, and "Balance Ok" contains
// neither fragment. Change the texts in both places together.
bool IsIncompleteBalanceText(const QString &text)
{
    return text.contains(QStringLiteral("НЕПОЛ")) || text.contains(QStringLiteral("NOT"));
}

} // namespace vx
