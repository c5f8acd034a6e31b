#pragma once
// Automatic coefficients: the element balance of the sixteen lines written
// into the solver's matrix, the solve, and the coefficient texts scaled to
// whole numbers where possible.

#include "calculator/equationlines.h"
#include "platform/colors.h"

#include <QString>
#include <array>

namespace vx {

// What a solve of the lines comes to: the verdict, and what the no-solution
// window tells about it.
struct SolveOutcome {
    // Two columns or more were built and solved; otherwise nothing was
    // solved and the lines are unchanged.
    bool Built = false;
    bool SolutionFound = false;
    bool SolutionUnique = false;
    // The fixed lines of the balance.
    int NumFixed = 0;
    // Element a occurs in a starting substance / a product that took part
    // in the balance (1..110; [0] unused).
    std::array<bool, 111> InReactants{};
    std::array<bool, 111> InProducts{};
};

// Builds the matrix of the lines (one column per free line whose compound is
// found, one constant column of the fixed lines), solves it and writes the
// coefficient texts of the lines into `eq`.  With fewer than two columns
// nothing is solved (Built false, no solution) and `eq` is unchanged.
SolveOutcome SolveCoefficients(Table &compounds, Equation &eq);
// The same from compounds looked up before.
SolveOutcome SolveCoefficients(const LineCompounds &lines, Equation &eq);

// Multiplier that makes the most of values[1..16] whole (the smallest of
// 1..19 wins a tie), negated when more values would come out negative than
// positive.
long double WholeNumberMultiplier(const std::array<double, 17> &values);

// A coefficient as the lines show it: six decimals at most, trailing zeros
// and point removed; empty for a value within 5e-7 of zero.
QString CoefficientText(long double value);

struct VerdictText {
    QString Text;
    TColor Color = clWindowText;
    bool SetsColor = true; // false: the label keeps its colour
};

// The verdict under the lines: "One Solution", "Several solutions", "No
// solution" or nothing while automatic coefficients are off.
VerdictText SolutionVerdict(bool autoKoeff, bool found, bool unique, int language);
// The no-solution text of the language, which opens the reasons window.
QString NoSolutionText(int language);

// What the no-solution window shows for the last balance.
struct NoSolutionReasons {
    QString ReactantsOnly; // symbols of elements found only among the starting substances
    QString ProductsOnly;  // symbols of elements found only among the products
    bool ShowReactantsOnly = false;
    bool ShowProductsOnly = false;
    bool ShowValenceAdvice = false; // at most one fixed line
    bool ShowFreeAdvice = false;    // two fixed lines or more
};
NoSolutionReasons ExplainNoSolution(const SolveOutcome &solve);

// Appends a symbol to a list shown in a label: ", " between items, the whole
// cut at 255 characters.
void AppendSymbol(QString &list, const QString &symbol);

} // namespace vx
