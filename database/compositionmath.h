#pragma once
// The arithmetic of the compound editors, without any window: the rules a
// record's slots obey before it is stored, the divisor bounds and checks of
// the divide dialog, the merge of a solute and a solvent into one solution
// record and its scaling, and the number texts the editors show.

#include "engine/formula.h"

#include <QString>

namespace vx {

// Slots 0..7 stand for N1/K1 .. N8/K8 of a record as they are, gaps and
// repeated elements included (not the packed form the parser gives).
using TSlots = TComposition;

// A slot ends either empty (element 0, count 0) or with an element and a
// non-zero count: no element clears the count, an element without a count
// gets count 1.  A negative count stays.
void VerifySlots(TSlots &s);
// True when no slot has a positive element number.
bool EmptySlots(const TSlots &s);
// The largest of 0 and the counts; the smallest positive count (0 when none).
double GetMaxKoeff(const TSlots &s);
double GetMinKoeff(const TSlots &s);

// Bounds for the divide dialog: below `min` the largest count would pass
// 100, above `max` the smallest positive count would fall under 0.0001.
// 0 means no bound.
struct DivisorBounds {
    double min = 0;
    double max = 0;
};
DivisorBounds DivideBounds(const TSlots &s);

// What the divide dialog makes of a typed divisor.
enum class DivisorVerdict {
    Accept,
    Invalid,  // no number, or not above 0
    TooSmall, // below the lower bound: ask
    TooBig,   // above the upper bound: ask
};
// The checks in their order: a number above 0, then the lower bound, then
// the upper bound (both strict; 0 or less switches a bound off).
DivisorVerdict CheckDivisor(const QString &text, double minDivisor, double maxDivisor, double &divisor);
// Whether dividing every count by `divisor` leaves every count a finite
// number; `largestCount` is the largest absolute count of the record.
bool DivisionStaysFinite(double largestCount, double divisor);
// The largest absolute count of the slots.
double LargestAbsCount(const TSlots &s);
// Every count divided by `divisor` (empty slots stay 0).
void DivideSlots(TSlots &s, double divisor);

// The solution record: slots := x * solute + (1 - x) * solvent.  Each
// element of a part goes into the slot that already holds it (the last such
// slot), else into the slot after the highest used one.  A part whose weight
// is 0 contributes nothing, not even empty-count slots.  False when the
// elements do not fit into eight slots (the slots are then unchanged).
bool MergeSolution(TSlots &target, const TSlots &solute, const TSlots &solvent, double x);
// The power of ten the merged counts are divided by: n with 10^(n+1) <= m <
// 10^(n+2) for a largest count m of 100 or more, else 0.  Exact at the
// powers of ten themselves.
int SolutionScalePower(double largestCount);
// Scales the merged slots so that the largest count lies from 10 to under
// 100 (nothing when it is under 100).
void ScaleSolution(TSlots &s);

// A real in the general format: at most `precision` significant digits, no
// trailing zeros, fixed notation from 0.00001 up to `precision` integer
// digits, otherwise a mantissa with "E" and the exponent ("1.5E-6", "1E20").
QString GeneralFloatText(double value, int precision);
// A count as the count edits show it: the count format (at most four
// decimals, zero empty) for ordinary counts; a count under 0.001 that is not
// zero in fixed notation with as many decimals as it takes to read the
// stored value back (at most 20), so that it never shows as empty or as 0.
QString CountEditText(double count);
// The molar-mass box: GeneralFloatText with 9 digits.
QString EditMoleMassText(double mass);
// FloatToStr: GeneralFloatText with 15 digits.
QString FloatToStr(double value);

} // namespace vx
