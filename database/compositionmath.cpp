/*
 * Computes on slot values passed in by the caller and keeps no state between calls. The editor
 * copies a record into TSlots, lets these functions check, divide or merge the copy, and writes it
 * back. For a division, DivideBounds supplies the limits that CheckDivisor then applies to the
 * typed text. For a solution, MergeSolution comes first and ScaleSolution works on its result. The
 * number texts rest on GeneralFloatText, apart from counts, which have rules of their own.
 */
#include "database/compositionmath.h"

#include "engine/compounds.h"
#include "engine/helpers.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace vx {

// Clearing the count first lets the second test handle both cases. As element and count: 8 and 0
// become 8 and 1, 0 and 3 become 0 and 0, -1 and 2 become 0 and 0, while 8 and -2 stay.
void VerifySlots(TSlots &s)
{
    for (TCompositionItem &slot : s) {
        if (slot.Elem <= 0)
            slot.Koeff = 0;
        if (slot.Koeff == 0) {
            if (slot.Elem > 0)
                slot.Koeff = 1;
            else
                slot.Elem = 0;
        }
    }
}

bool EmptySlots(const TSlots &s)
{
    for (const TCompositionItem &slot : s)
        if (slot.Elem > 0)
            return false;
    return true;
}

double GetMaxKoeff(const TSlots &s)
{
    double m = 0;
    for (const TCompositionItem &slot : s)
        if (slot.Koeff > m)
            m = slot.Koeff;
    return m;
}

double GetMinKoeff(const TSlots &s)
{
    // Zero doubles as "none found yet", which works because only positive counts are ever stored
    // in it.
    double m = 0;
    for (const TCompositionItem &slot : s)
        if (slot.Koeff > 0 && (m == 0 || slot.Koeff < m))
            m = slot.Koeff;
    return m;
}

// Counts 50 and 2 give a minimum of 50 / 100 = 0.5 and a maximum of 2 / 0.0001 = 20000. When the
// counts lie more than a million times apart, the minimum exceeds the maximum and no divisor meets
// both.
DivisorBounds DivideBounds(const TSlots &s)
{
    DivisorBounds b;
    b.min = GetMaxKoeff(s);
    if (b.min > 0)
        b.min /= 100;
    b.max = GetMinKoeff(s);
    if (b.max > 0)
        b.max /= 0.0001;
    return b;
}

// The negated comparison also rejects NaN. A divisor equal to a bound is accepted. `divisor` may
// be overwritten even when the verdict is not Accept.
DivisorVerdict CheckDivisor(const QString &text, double minDivisor, double maxDivisor, double &divisor)
{
    if (!TextToFloat(text, divisor) || !(divisor > 0))
        return DivisorVerdict::Invalid;
    if (minDivisor > 0 && divisor < minDivisor)
        return DivisorVerdict::TooSmall;
    if (maxDivisor > 0 && divisor > maxDivisor)
        return DivisorVerdict::TooBig;
    return DivisorVerdict::Accept;
}

double LargestAbsCount(const TSlots &s)
{
    double m = 0;
    for (const TCompositionItem &slot : s)
        m = std::max(m, std::fabs(slot.Koeff));
    return m;
}

// Testing the largest count is enough, as smaller ones give smaller quotients. A count of 1e300
// divided by 1e-10 overflows and returns false.
bool DivisionStaysFinite(double largestCount, double divisor)
{
    if (!std::isfinite(divisor) || !(divisor > 0) || !std::isfinite(largestCount))
        return false;
    return std::isfinite(std::fabs(largestCount) / divisor);
}

void DivideSlots(TSlots &s, double divisor)
{
    for (TCompositionItem &slot : s)
        slot.Koeff = slot.Koeff / divisor;
}

namespace {

// Adds one weighted part and may stop halfway with some elements already added, so it must be
// given a copy that can be thrown away.
bool MergePart(TSlots &target, const TSlots &part, double weight)
{
    if (weight == 0)
        return true;
    for (const TCompositionItem &src : part) {
        if (src.Elem == 0)
            continue;
        int t = -1;
        int highest = -1;
        for (int i = 0; i < 8; ++i) {
            if (target[size_t(i)].Elem == src.Elem)
                t = i;
            if (target[size_t(i)].Elem != 0)
                highest = i;
        }
        if (t < 0) {
            // Gaps are not reused: with slots 0 and 2 occupied, a new element goes into slot 3.
            t = highest + 1;
            if (t >= 8)
                return false;
            target[size_t(t)].Elem = src.Elem;
        }
        target[size_t(t)].Koeff += src.Koeff * weight;
    }
    return true;
}

} // namespace

// Adds to whatever `target` already holds, so a fresh solution needs zeroed slots. With x = 0.1, a
// solute of elements 11 and 17 (1 each) and a solvent of elements 1 (2) and 8 (1) give 0.1, 0.1,
// 1.8 and 0.9.
bool MergeSolution(TSlots &target, const TSlots &solute, const TSlots &solvent, double x)
{
    TSlots merged = target;
    if (!MergePart(merged, solute, x) || !MergePart(merged, solvent, 1.0 - x))
        return false;
    target = merged;
    return true;
}

// A largest count of 5550 has exponent 3 and returns 2, so it becomes 55.5; 100 returns 1 and
// becomes 10. The negated test sends NaN to 0 as well.
int SolutionScalePower(double largestCount)
{
    if (!(largestCount >= 100) || !std::isfinite(largestCount))
        return 0;
    // The decimal exponent read from the number's own text, so that 1000 is
    // 10^3 exactly and not 10^2.999...
    const QString e = QString::number(largestCount, 'e', 15);
    int exponent = e.mid(e.indexOf(QLatin1Char('e')) + 1).toInt();
    // Rounding to 16 digits may have carried into the next power.
    if (std::pow(10.0, exponent) > largestCount)
        --exponent;
    return exponent - 1;
}

// One common factor keeps the proportions: 5550 and 20 become 55.5 and 0.2.
void ScaleSolution(TSlots &s)
{
    const int n = SolutionScalePower(GetMaxKoeff(s));
    if (n <= 0)
        return;
    const double factor = std::pow(10.0, n);
    for (TCompositionItem &slot : s)
        slot.Koeff /= factor;
}

// With 9 digits, 999999999.9 rounds to 1.00000000e+09; its exponent 9 reaches the precision, so it
// prints as 1E9.
QString GeneralFloatText(double value, int precision)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    // Rounded to the precision first: the exponent is that of the rounded value.
    const QString e = QString::number(value, 'e', precision - 1);
    const int at = e.indexOf(QLatin1Char('e'));
    QString mantissa = e.left(at);
    const int exponent = e.mid(at + 1).toInt();
    if (exponent >= precision || std::fabs(value) < 0.00001)
        return TrimFractionZeros(mantissa) + QLatin1Char('E') + QString::number(exponent);
    // Small values need extra decimals to keep their digits: 0.05 with 9 digits has exponent -2
    // and is printed with 10 decimals before trimming.
    const int decimals = std::max(0, precision - 1 - exponent);
    return TrimFractionZeros(QString::number(value, 'f', decimals));
}

QString CountEditText(double count)
{
    if (count == 0 || !std::isfinite(count) || std::fabs(count) >= 0.001)
        return CountDisplayText(count);
    QString text;
    // Stops at the first text that reads back as exactly the same number; 0.00025 already does so
    // with 5 decimals.
    for (int decimals = 5; decimals <= 20; ++decimals) {
        text = TrimFractionZeros(QString::number(count, 'f', decimals));
        if (text.toDouble() == count)
            return text;
    }
    // Smaller than fixed notation of 20 decimals can show: the mantissa and
    // the exponent.
    if (text.toDouble() == 0)
        return QString::number(count, 'g', QLocale::FloatingPointShortest);
    return text;
}

QString EditMoleMassText(double mass)
{
    return GeneralFloatText(mass, 9);
}

QString FloatToStr(double value)
{
    return GeneralFloatText(value, 15);
}

} // namespace vx
