// The arithmetic of the compound editors and of the solution wizard as plain
// functions: slot rules, divisor bounds and checks, the solution merge and
// its scaling, the number texts, the five fractions with their checks, and
// the solution names.
#include "database/compositionmath.h"
#include "database/solvatemath.h"
#include "engine/helpers.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace vx;

// QFETCH and addColumn carry TSlots through the meta-type system, which needs this declaration. It
// must stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(vx::TSlots)

namespace {

// Parts are pairs of element and count, placed from slot 0 on. The remaining slots stay zero, so
// an empty list gives an empty record. The loop does not check the length, so pass no more parts
// than the record has slots.
TSlots slotsOf(std::initializer_list<std::pair<int, double>> parts)
{
    TSlots s{};
    size_t i = 0;
    for (const auto &[e, k] : parts)
        s[i++] = {e, k};
    return s;
}

// Comparing texts lets QCOMPARE print both records on failure. Empty slots are written too, so a
// part in the wrong slot is noticed, while twelve significant digits hide rounding noise: 0.1 +
// 0.2 shows as 0.3.
QString show(const TSlots &s)
{
    QStringList parts;
    for (const TCompositionItem &slot : s)
        parts << QStringLiteral("%1:%2").arg(slot.Elem).arg(slot.Koeff, 0, 'g', 12);
    return parts.join(QLatin1Char(' '));
}

// Round masses keep the expected fractions easy to work out by hand. "Bad" is a name that is
// present but has no mass.
const QMap<QString, double> Masses{{"NaCl", 58.5}, {"H2O", 18}, {"NaOH", 40}, {"H2SO4", 98}, {"X", 40}, {"Bad", 0}};

// An unknown name also gives 0, so a missing compound and one of zero mass look alike to the
// caller.
double massOf(const QString &name) { return Masses.value(name, 0); }

} // namespace

// Qt Test runs a slot once for each row of the _data method that shares its name. The column names
// and types given to addColumn must match those in QFETCH, or the fetch fails at run time.
class TstCompositionMath : public QObject {
    Q_OBJECT

private slots:
    void verifySlots_data()
    {
        QTest::addColumn<TSlots>("in");
        QTest::addColumn<TSlots>("out");
        QTest::newRow("element without count gets 1") << slotsOf({{1, 0}, {8, 2}}) << slotsOf({{1, 1}, {8, 2}});
        QTest::newRow("count without element is cleared") << slotsOf({{0, 3}, {8, 2}}) << slotsOf({{0, 0}, {8, 2}});
        QTest::newRow("negative element empties the slot") << slotsOf({{-1, 2}}) << slotsOf({});
        // Only a zero count is replaced by 1; a negative one is left for other code to deal with.
        QTest::newRow("negative count stays") << slotsOf({{6, -2}}) << slotsOf({{6, -2}});
        QTest::newRow("repeated element stays") << slotsOf({{1, 2}, {1, 3}}) << slotsOf({{1, 2}, {1, 3}});
        // Slots are corrected one by one and never moved together, so callers may rely on
        // positions staying the same.
        QTest::newRow("gap stays where it is") << slotsOf({{1, 2}, {0, 0}, {8, 1}}) << slotsOf({{1, 2}, {0, 0}, {8, 1}});
    }
    void verifySlots()
    {
        QFETCH(TSlots, in);
        QFETCH(TSlots, out);
        // VerifySlots changes the record in place, so in holds the result from here on.
        VerifySlots(in);
        QCOMPARE(show(in), show(out));
    }

    void emptyAndExtremes()
    {
        QVERIFY(EmptySlots(slotsOf({})));
        // The element decides, not the count: a slot with count 5 but element 0 is empty, and so
        // is one with a negative element.
        QVERIFY(EmptySlots(slotsOf({{0, 5}, {-1, 2}})));
        QVERIFY(!EmptySlots(slotsOf({{0, 0}, {0, 0}, {26, 1}})));
        // The largest count never falls below 0, even when the record holds only negative counts.
        QCOMPARE(GetMaxKoeff(slotsOf({{1, -5}})), 0.0);
        QCOMPARE(GetMaxKoeff(slotsOf({{1, 2}, {8, 300}})), 300.0);
        // The smallest count is taken over positive counts only, so -5 and 0 leave nothing and
        // give 0, while the next case passes over -1 and gives 0.5.
        QCOMPARE(GetMinKoeff(slotsOf({{1, -5}, {8, 0}})), 0.0);
        QCOMPARE(GetMinKoeff(slotsOf({{1, 2}, {8, 0.5}, {6, -1}})), 0.5);
    }

    void divideBounds_data()
    {
        QTest::addColumn<TSlots>("record");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        // The lower bound is the largest count / 100 and the upper one the smallest positive count
        // * 10000. Here 3 / 0.03 = 100 and 2 / 20000 = 0.0001, so the divided counts stay between
        // 0.0001 and 100.
        QTest::newRow("counts 2 and 3") << slotsOf({{1, 2}, {8, 3}}) << 0.03 << 20000.0;
        QTest::newRow("counts 0.5 and 300") << slotsOf({{1, 0.5}, {8, 300}}) << 3.0 << 5000.0;
        // Both bounds become 0, which CheckDivisor takes as no limit.
        QTest::newRow("no positive count") << slotsOf({{1, -2}}) << 0.0 << 0.0;
    }
    void divideBounds()
    {
        QFETCH(TSlots, record);
        QFETCH(double, min);
        QFETCH(double, max);
        const DivisorBounds b = DivideBounds(record);
        // qFuzzyCompare is of no use when one side is 0, as in the last row; adding 1 to both
        // sides avoids that.
        QVERIFY(qFuzzyCompare(1 + b.min, 1 + min));
        QVERIFY(qFuzzyCompare(1 + b.max, 1 + max));
    }

    void checkDivisor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("verdict");
        const int accept = int(DivisorVerdict::Accept), invalid = int(DivisorVerdict::Invalid),
                  small = int(DivisorVerdict::TooSmall), big = int(DivisorVerdict::TooBig);
        // The bounds 0 and 0 switch the range check off, otherwise 2.5 would exceed the upper one.
        // Comma and point are both accepted as the decimal separator.
        QTest::newRow("comma") << "2,5" << 0.0 << 0.0 << accept;
        QTest::newRow("point") << "2.5" << 0.0 << 0.0 << accept;
        QTest::newRow("zero") << "0" << 0.0 << 0.0 << invalid;
        QTest::newRow("negative") << "-3" << 0.0 << 0.0 << invalid;
        QTest::newRow("letters") << "abc" << 0.0 << 0.0 << invalid;
        QTest::newRow("empty") << "" << 0.0 << 0.0 << invalid;
        QTest::newRow("inf") << "inf" << 0.0 << 0.0 << invalid;
        QTest::newRow("nan") << "nan" << 0.0 << 0.0 << invalid;
        // 1e400 is beyond the range of a double and is refused like text that is no number.
        QTest::newRow("overflow") << "1e400" << 0.0 << 0.0 << invalid;
        // Both bounds are inclusive: 3 and 5000 pass, 2.9 and 5001 do not.
        QTest::newRow("at the lower bound") << "3" << 3.0 << 5000.0 << accept;
        QTest::newRow("under the lower bound") << "2.9" << 3.0 << 5000.0 << small;
        QTest::newRow("at the upper bound") << "5000" << 3.0 << 5000.0 << accept;
        QTest::newRow("over the upper bound") << "5001" << 3.0 << 5000.0 << big;
        // The bounds are crossed on purpose, so 0.001 lies under the lower and over the upper one.
        // The lower bound must be reported.
        QTest::newRow("small asked before big") << "0.001" << 3.0 << 0.0001 << small;
        QTest::newRow("no bounds") << "1e-300" << 0.0 << 0.0 << accept;
    }
    void checkDivisor()
    {
        QFETCH(QString, text);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, verdict);
        double d = 0;
        QCOMPARE(int(CheckDivisor(text, min, max, d)), verdict);
    }

    void divisionMustStayFinite()
    {
        // 300 / 1e-300 = 3e302 still fits a double, whose limit is about 1.8e308; 1e10 / 1e-300 =
        // 1e310 does not.
        QVERIFY(DivisionStaysFinite(300, 1e-300));
        QVERIFY(!DivisionStaysFinite(1e10, 1e-300));
        QVERIFY(!DivisionStaysFinite(2, 0));
        TSlots s = slotsOf({{1, 2}, {8, 3}});
        DivideSlots(s, 2);
        QCOMPARE(show(s), show(slotsOf({{1, 1}, {8, 1.5}})));
    }

    void mergeSolution_data()
    {
        QTest::addColumn<TSlots>("solute");
        QTest::addColumn<TSlots>("solvent");
        QTest::addColumn<double>("x");
        QTest::addColumn<TSlots>("result");
        QTest::addColumn<bool>("fits");
        const TSlots nacl = slotsOf({{11, 1}, {17, 1}});
        const TSlots water = slotsOf({{1, 2}, {8, 1}});
        // Solute counts are multiplied by x and solvent counts by 1 - x, so hydrogen becomes 2 *
        // 0.9 = 1.8. Solute elements take the first slots.
        QTest::newRow("NaCl in water, x 0.1")
            << nacl << water << 0.1 << slotsOf({{11, 0.1}, {17, 0.1}, {1, 1.8}, {8, 0.9}}) << true;
        // Hydrogen adds up to 1 * 0.5 + 2 * 0.5 = 1.5 and oxygen to 0.5 + 0.5 = 1, each in the
        // slot the solute gave it.
        QTest::newRow("shared element goes into one slot")
            << slotsOf({{11, 1}, {8, 1}, {1, 1}}) << water << 0.5 << slotsOf({{11, 0.5}, {8, 1}, {1, 1.5}}) << true;
        QTest::newRow("repeated source element merges")
            << slotsOf({{1, 1}, {1, 1}}) << water << 0.5 << slotsOf({{1, 2}, {8, 0.5}}) << true;
        // A whole fraction leaves the solvent out instead of adding empty
        // counts that a save would turn into 1.
        QTest::newRow("mole fraction 1 has no solvent slots") << nacl << water << 1.0 << nacl << true;
        // The solute is left out in the same way, so water starts at slot 0 with no gap before it.
        QTest::newRow("weight 0 of the solute") << nacl << water << 0.0 << water << true;
        // Five and four different elements make nine for eight slots. The merge reports false, and
        // the target is expected to be still empty.
        QTest::newRow("nine elements do not fit")
            << slotsOf({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}) << slotsOf({{6, 1}, {7, 1}, {8, 1}, {9, 1}}) << 0.5
            << slotsOf({}) << false;
    }
    void mergeSolution()
    {
        QFETCH(TSlots, solute);
        QFETCH(TSlots, solvent);
        QFETCH(double, x);
        QFETCH(TSlots, result);
        QFETCH(bool, fits);
        TSlots target{};
        QCOMPARE(MergeSolution(target, solute, solvent, x), fits);
        // Elements must match slot by slot, so their order is part of the result. Counts get a
        // tolerance because products such as 2 * 0.9 are subject to rounding.
        for (size_t i = 0; i < 8; ++i) {
            QCOMPARE(target[i].Elem, result[i].Elem);
            QVERIFY2(std::fabs(target[i].Koeff - result[i].Koeff) < 1e-12, qPrintable(show(target)));
        }
    }

    void scalePower_data()
    {
        QTest::addColumn<double>("largest");
        QTest::addColumn<int>("power");
        // From 100 upwards, dividing by 10 to this power brings the largest count to at least 10
        // and below 100: 250 / 10 = 25, 1000 / 100 = 10.
        QTest::newRow("99.9 stays") << 99.9 << 0;
        QTest::newRow("100") << 100.0 << 1;
        QTest::newRow("250") << 250.0 << 1;
        QTest::newRow("999.999") << 999.999 << 1;
        // Exact powers of ten are the delicate cases. A quotient of logarithms can come out just
        // under 3 for 1000, and cutting it to a whole number would then give a power one too low.
        QTest::newRow("1000 exactly") << 1000.0 << 2;
        QTest::newRow("1e6 exactly") << 1e6 << 5;
        // nextafter gives the largest double below 1e6. Divided by 10^4 it is still under 100, so
        // the power is 4 and not 5.
        QTest::newRow("just under 1e6") << std::nextafter(1e6, 0.0) << 4;
        QTest::newRow("1e15") << 1e15 << 14;
    }
    void scalePower()
    {
        QFETCH(double, largest);
        QFETCH(int, power);
        QCOMPARE(SolutionScalePower(largest), power);
    }

    void scaleSolution()
    {
        // The largest count, 250, sets the power 1 for the whole record, so 5 becomes 0.5 and the
        // ratio 50 to 1 is kept.
        TSlots s = slotsOf({{1, 250}, {8, 5}});
        ScaleSolution(s);
        QCOMPARE(s[0].Koeff, 25.0);
        QCOMPARE(s[1].Koeff, 0.5);
        TSlots k = slotsOf({{1, 1000}});
        ScaleSolution(k);
        QCOMPARE(k[0].Koeff, 10.0);
    }

    void generalFloat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << 9 << "0";
        QTest::newRow("water") << 18.0 << 9 << "18";
        QTest::newRow("nine digits") << 58.4428 << 9 << "58.4428";
        QTest::newRow("rounded to nine") << 1.0 / 3 << 9 << "0.333333333";
        // Ten integer digits exceed the nine allowed, so the text turns scientific, with a capital
        // E and neither a plus sign nor padding zeros in the exponent.
        QTest::newRow("ten integer digits") << 1234567890.0 << 9 << "1.23456789E9";
        QTest::newRow("nine integer digits") << 123456789.0 << 9 << "123456789";
        // This is still written in full, while the smaller value in the next row changes to
        // scientific form.
        QTest::newRow("small fixed") << 0.00001 << 9 << "0.00001";
        QTest::newRow("smaller goes scientific") << 0.0000015 << 9 << "1.5E-6";
        QTest::newRow("negative") << -2.5 << 9 << "-2.5";
        QTest::newRow("fifteen digits") << 0.1 << 15 << "0.1";
        QTest::newRow("1 - 0.1") << 1 - 0.1 << 15 << "0.9";
        QTest::newRow("fraction 0.2 of 40 in 18") << 3.6 / 35.6 << 15 << "0.101123595505618";
    }
    void generalFloat()
    {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(QString, text);
        QCOMPARE(GeneralFloatText(value, digits), text);
    }

    // Ordinary counts keep the four-decimal look; a small count that is not
    // zero shows every decimal it needs to read back as stored.
    void countEditText_data()
    {
        QTest::addColumn<double>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "";
        QTest::newRow("whole") << 2.0 << "2";
        QTest::newRow("four decimals at most") << 1.23456 << "1.2346";
        QTest::newRow("at the bound") << 0.001 << "0.001";
        QTest::newRow("under the bound") << 0.00012345 << "0.00012345";
        // Rounded to four decimals this count would read as 0 and be lost on the way back, so it
        // is written out in full.
        QTest::newRow("wizard's 0.001 M NaCl") << 0.001 * 18.016 / 1000 << "0.000018016";
        QTest::newRow("computed fraction") << 1.0 / 30000 << "0.00003333333333333333";
        QTest::newRow("negative") << -0.00002 << "-0.00002";
        QTest::newRow("beyond twenty decimals") << 1.5e-22 << "1.5e-22";
    }
    void countEditText()
    {
        QFETCH(double, count);
        QFETCH(QString, text);
        QCOMPARE(CountEditText(count), text);
        double back = 0;
        // Only small counts must read back as stored. Larger ones are rounded to four decimals,
        // zero gives an empty text, and texts with an exponent are left out. The tolerance is one
        // unit of the twentieth decimal.
        if (count != 0 && std::fabs(count) < 0.001 && !text.contains('e')) {
            QVERIFY(TextToFloat(text, back));
            QVERIFY(qAbs(back - count) <= 1e-20);
        }
    }

    void soluteFraction_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("density");
        QTest::addColumn<QString>("eq");
        QTest::addColumn<QString>("solute");
        QTest::addColumn<QString>("solvent");
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("x");
        // Methods 0 to 4 are mole fraction, mass fraction, molality, normality and molarity. Code
        // -1 means success, and x counts only in those rows.
        QTest::newRow("mole fraction 1") << 0 << "1" << "" << "" << "NaCl" << "H2O" << -1 << 1.0;
        QTest::newRow("mole fraction 1.5") << 0 << "1.5" << "" << "" << "NaCl" << "H2O" << 6 << 0.0;
        // Zero is refused only after the names have been looked at: with both names the code is 5,
        // without a solute it is 2.
        QTest::newRow("0 after the names") << 0 << "0" << "" << "" << "NaCl" << "H2O" << 5 << 0.0;
        QTest::newRow("0 without solute") << 0 << "0" << "" << "" << "" << "H2O" << 2 << 0.0;
        QTest::newRow("negative value") << 2 << "-0.1" << "" << "" << "NaCl" << "H2O" << 1 << 0.0;
        QTest::newRow("unreadable value") << 0 << "abc" << "" << "" << "NaCl" << "H2O" << 1 << 0.0;
        QTest::newRow("solute of no mass") << 0 << "0.5" << "" << "" << "Bad" << "H2O" << 3 << 0.0;
        QTest::newRow("no solvent") << 0 << "0.5" << "" << "" << "NaCl" << "" << 4 << 0.0;
        QTest::newRow("solvent not stored") << 0 << "0.5" << "" << "" << "NaCl" << "Y" << 3 << 0.0;
        // Per gram of solution there are 0.2 / 40 mol of solute and 0.8 / 18 mol of water.
        // Multiplied by 40 * 18 this gives 3.6 / (3.6 + 32) = 3.6 / 35.6.
        QTest::newRow("mass fraction 0.2") << 1 << "0.2" << "" << "" << "X" << "H2O" << -1 << 3.6 / 35.6;
        QTest::newRow("mass fraction 1") << 1 << "1" << "" << "" << "X" << "H2O" << -1 << 1.0;
        QTest::newRow("mass fraction 1,2") << 1 << "1,2" << "" << "" << "X" << "H2O" << 7 << 0.0;
        // Two moles go with 1000 g of water, which is 1000 / 18 mol, so x = 2 / (2 + 1000 / 18) =
        // 36 / 1036.
        QTest::newRow("molality 2") << 2 << "2" << "" << "" << "NaCl" << "H2O" << -1 << 36.0 / 1036;
        // 1e308 * 18 overflows a double, so the formula as worked out above would end in infinity
        // over infinity. The fraction must still come out as 1.
        QTest::newRow("molality near the top of the range") << 2 << "1e308" << "" << "" << "NaCl" << "H2O" << -1 << 1.0;
        // Normality 2 with 2 equivalents is 1 mol per litre. The litre weighs 1050 g, of which 98
        // g is acid, leaving 952 / 18 = 52.889 mol of water, so x = 1 / 53.889 = 0.018557.
        QTest::newRow("normality 2") << 3 << "2" << "1.05" << "2" << "H2SO4" << "H2O" << -1 << 0.0185567010309278;
        // The equivalents are unreadable as well, so code 8 shows that the density is checked
        // first.
        QTest::newRow("normality, empty density") << 3 << "2" << "" << "x" << "H2SO4" << "H2O" << 8 << 0.0;
        QTest::newRow("normality, density 0") << 3 << "2" << "0" << "2" << "H2SO4" << "H2O" << 8 << 0.0;
        QTest::newRow("equivalents 0") << 3 << "2" << "1" << "0" << "H2SO4" << "H2O" << 9 << 0.0;
        QTest::newRow("equivalents abc") << 3 << "2" << "1" << "abc" << "H2SO4" << "H2O" << 9 << 0.0;
        QTest::newRow("equivalents 1.5") << 3 << "2" << "1" << "1.5" << "H2SO4" << "H2O" << 9 << 0.0;
        QTest::newRow("equivalents past 16 bits") << 3 << "2" << "1" << "70000" << "H2SO4" << "H2O" << 9 << 0.0;
        // 40 mol of acid would weigh 3920 g, more than the 1000 g of the whole litre, so no room
        // is left for the solvent.
        QTest::newRow("normality too high") << 3 << "40" << "1" << "1" << "H2SO4" << "H2O" << 10 << 0.0;
        // One mole takes 40 g of the 1000 g, leaving 960 / 18 = 53.333 mol of water, so x = 1 /
        // 54.333 = 0.018405.
        QTest::newRow("molarity 1") << 4 << "1" << "1.0" << "" << "NaOH" << "H2O" << -1 << 0.0184049079754601;
        // 20 * 58.5 = 1170 g of salt exceeds the 1000 g litre; molarity has its own code for this,
        // 11 instead of 10.
        QTest::newRow("molarity 20") << 4 << "20" << "1.0" << "" << "NaCl" << "H2O" << 11 << 0.0;
        QTest::newRow("molarity, negative density") << 4 << "1" << "-1" << "" << "NaCl" << "H2O" << 8 << 0.0;
        // The water outweighs the solute so far that the fraction is zero within the tolerance,
        // yet this is no error.
        QTest::newRow("molarity, huge density") << 4 << "1" << "1e300" << "" << "NaCl" << "H2O" << -1 << 0.0;
    }
    void soluteFraction()
    {
        QFETCH(int, method);
        QFETCH(QString, value);
        QFETCH(QString, density);
        QFETCH(QString, eq);
        QFETCH(QString, solute);
        QFETCH(QString, solvent);
        QFETCH(int, code);
        QFETCH(double, x);
        SolvateInputs in;
        // Four elements keep the element count check, which comes before the others, from deciding
        // any row.
        in.distinctElements = 4;
        in.method = method;
        in.methodName = SolvateMethodNames(2).at(method);
        in.valueText = value;
        in.densityText = density;
        in.equivalentsText = eq;
        in.solute = solute;
        in.solvent = solvent;
        const SolvateOutcome out = ComputeSoluteFraction(in, massOf);
        QCOMPARE(out.code, code);
        if (code == NoSolvateError)
            QVERIFY2(std::fabs(out.fraction - x) < 1e-15, qPrintable(QString::number(out.fraction, 'g', 17)));
    }

    void tooManyElementsFirst()
    {
        SolvateInputs in;
        in.distinctElements = 9;
        in.valueText = "abc";
        // Nine elements are reported ahead of the unreadable value. With eight the check passes
        // and the value is refused next, before the empty solute name.
        QCOMPARE(ComputeSoluteFraction(in, massOf).code, 0);
        in.distinctElements = 8;
        QCOMPARE(ComputeSoluteFraction(in, massOf).code, 1);
    }

    void errorTexts()
    {
        // The second argument is the method's name for code 1 and the compound's name for code 3;
        // code 2 does without it. Language 1 is Russian and 2 English.
        QCOMPARE(SolvateErrorText(1, "Molality", 2), QString("Invalid Molality"));
        QCOMPARE(SolvateErrorText(1, "Моляльность", 1), QString("Неверно введена Моляльность"));
        QCOMPARE(SolvateErrorText(2, {}, 2), QString("Field \"Solute\" is empty"));
        QCOMPARE(SolvateErrorText(3, "NaCl", 1), QString("Неверная запись \"NaCl\" в базе данных"));
        QCOMPARE(SolvateErrorText(3, "NaCl", 2), QString("Invalid database record \"NaCl\""));
    }

    void solutionNames_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<double>("c");
        QTest::addColumn<QString>("solute");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("name");
        // The fraction is shown as a percentage, 0.1 * 100 = 10.
        QTest::newRow("mass ru") << 1 << 0.1 << "NaCl" << 1 << "Раствор 10вес.% NaCl в H2O";
        QTest::newRow("mass en") << 1 << 0.1 << "NaCl" << 2 << "10w.% NaCl in H2O";
        // The solvent's share is 1 - 0.1, printed as 0.9. The Russian form only puts a word in
        // front.
        QTest::newRow("mole en") << 0 << 0.1 << "NaCl" << 2 << "0.1(NaCl)+0.9(H2O)";
        QTest::newRow("mole ru") << 0 << 0.1 << "NaCl" << 1 << "Раствор 0.1(NaCl)+0.9(H2O)";
        QTest::newRow("molality ru") << 2 << 2.0 << "NaCl" << 1 << "Раствор 2-моляльный NaCl в H2O";
        QTest::newRow("normality ru") << 3 << 2.0 << "H2SO4" << 1 << "Раствор 2Н H2SO4 в H2O";
        QTest::newRow("normality en") << 3 << 2.0 << "H2SO4" << 2 << "2N H2SO4 in H2O";
        QTest::newRow("molarity ru") << 4 << 1.0 << "NaOH" << 1 << "Раствор 1М NaOH в H2O";
        QTest::newRow("molarity en") << 4 << 1.0 << "NaOH" << 2 << "1M NaOH in H2O";
    }
    void solutionNames()
    {
        QFETCH(int, method);
        QFETCH(double, c);
        QFETCH(QString, solute);
        QFETCH(int, language);
        QFETCH(QString, name);
        QCOMPARE(SolutionName(method, c, solute, "H2O", language), name);
    }

    void longNamesAreCut()
    {
        const QString longName(200, QChar(u'Ж'));
        // Two names of 200 characters cannot fit, so the finished text is cut to 255 characters,
        // not each name on its own.
        QCOMPARE(SolutionName(1, 0.1, longName, longName, 1).size(), 255);
    }

    void methodFromSavedText()
    {
        // Names in both languages are recognised without being told which one was used. The match
        // respects case, and an unknown or empty text gives -1.
        QCOMPARE(SolvateMethodFromText("Молярность"), 4);
        QCOMPARE(SolvateMethodFromText("Molarity"), 4);
        QCOMPARE(SolvateMethodFromText("Weight-fraction"), 1);
        QCOMPARE(SolvateMethodFromText("molarity"), -1);
        QCOMPARE(SolvateMethodFromText(""), -1);
    }
};

// The functions under test are called without any application object, so none is created.
QTEST_APPLESS_MAIN(TstCompositionMath)
#include "tst_compositionmath.moc"
