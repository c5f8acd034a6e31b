#pragma once
// Masses of all lines from the one given mass, and the element balance of
// the whole equation.

#include "calculator/autocoeff.h"
#include "calculator/equationlines.h"

namespace vx {

// Fills the mass texts of the lines from the given line's mass (eq.LastLine).
// Without a full given line every mass is emptied.  The given line's own text
// stays as typed, and so does the text of `keepLine` (the edit the user is
// typing in; 0 for none).
void CalculateMasses(const CompoundTables &tables, Equation &eq, int keepLine = 0);
// The same from compounds looked up before (with their molar masses).
void CalculateMasses(const LineCompounds &lines, Equation &eq, int keepLine = 0);

struct BalanceOutcome {
    bool Complete = true;
    QString Failing; // symbols of the elements whose balance fails
    QString Holding; // symbols of the elements whose balance holds
};

// Per element: the starting substances minus the products, each count times
// the line's coefficient; an element balances when the residue is at most
// 5e-7 times its total count.  Lines whose compound is not found or whose
// coefficient is no number are left out; a coefficient of 0 still makes the
// line's elements present.
BalanceOutcome Balance(Table &compounds, const Equation &eq);
BalanceOutcome Balance(const LineCompounds &lines, const Equation &eq);

// The balance verdict: complete (empty while every line is empty) or
// incomplete in red.
VerdictText BalanceVerdict(bool complete, bool anyLine, int language);
// Whether a verdict text is the incomplete one (which opens the window).
bool IsIncompleteBalanceText(const QString &text);

} // namespace vx
