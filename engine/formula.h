#pragma once
// Compositions (at most eight element/count pairs) and the formula parser.

#include <QString>
#include <array>

namespace vx {

struct TCompositionItem {
    int Elem = 0;        // atomic number 1..255, 0 = free slot
    double Koeff = 0.0;  // atoms of that element; fractions allowed
};

// Slots 0..7 here stand for slots 1..8 of the tables.
using TComposition = std::array<TCompositionItem, 8>;

void ClearElementCounts(TComposition &c);
bool AddElementCount(const TCompositionItem &item, TComposition &c);
bool MergeElementCounts(TComposition &dest, const TComposition &src);
void ScaleElementCounts(TComposition &c, double factor);
// Positions are 1-based as in the text; 0 when there is no partner.
int FindClosingBracket(const QString &text, int position);
bool ParseFormula(const QString &text, TComposition &c);

} // namespace vx
