#pragma once
// Compositions (at most eight element/count pairs) and the formula parser.

#include <QString>
#include <array>

namespace vx {

struct TCompositionItem {
    int Elem = 0;       // atomic number 1..255, 0 = free slot
    double Koeff = 0.0; // atoms of that element; fractions allowed
};

// Slots 0..7 here stand for slots 1..8 of the tables.
using TComposition = std::array<TCompositionItem, 8>;

// Used slots come first without gaps, each element in one slot, in the order
// the elements were first added.
void ClearElementCounts(TComposition &c);
// Adds the count to the element's slot, or takes the first free slot; false
// (composition unchanged) when all eight slots hold other elements.
bool AddElementCount(const TCompositionItem &item, TComposition &c);
// Adds every used slot of src; false at the first refusal, the slots added
// before it staying in dest.
bool MergeElementCounts(TComposition &dest, const TComposition &src);
void ScaleElementCounts(TComposition &c, double factor);
// The closing bracket of the same kind for the opening bracket at `position`
// (inner groups of any kind are skipped whole, closing brackets of another
// kind passed over).  Positions are 1-based as in the text; 0 when the
// character there is no opening bracket or it has no partner.
int FindClosingBracket(const QString &text, int position);
// Element symbols with counts, groups in ( ) [ ] { } with counts, a leading
// multiplier, and "*" before a further part ("CuSO4*5H2O").  True when the
// whole text is such a formula of at most eight distinct elements with
// finite counts; on false `c` holds what was gathered before the failure.
bool ParseFormula(const QString &text, TComposition &c);

} // namespace vx
