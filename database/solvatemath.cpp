/*
 * Holds the wizard's arithmetic and wording, without windows or tables and without state between
 * calls. ComputeSoluteFraction turns the typed texts into a mole fraction or an error code, which
 * SolvateErrorText puts into words, and SolutionName builds the name of the solution. A method is
 * the position of its name in SolvateMethodNames.
 */
#include "database/solvatemath.h"

#include "database/compositionmath.h"
#include "engine/helpers.h"
#include "engine/settings.h"

#include <cmath>
#include <limits>

namespace vx {

// The position is the method number that the combo box passes on, so the order must be the same in
// both languages and agree with the Method constants. A language other than English gets the
// Russian names.
QStringList SolvateMethodNames(int language)
{
    if (language == LanguageEnglish)
        return {QStringLiteral("Mole-fraction"), QStringLiteral("Weight-fraction"), QStringLiteral("Molality"),
                QStringLiteral("Normality"), QStringLiteral("Molarity")};
    return {QStringLiteral("Мольная доля"), QStringLiteral("Массовая доля"), QStringLiteral("Моляльность"),
            QStringLiteral("Нормальность"), QStringLiteral("Молярность")};
}

// Molality and Моляльность both give 2, so a method saved in one language is found in the other.
// The match is exact; an empty text gives -1.
int SolvateMethodFromText(const QString &text)
{
    for (int language : {LanguageRussian, LanguageEnglish}) {
        const int i = int(SolvateMethodNames(language).indexOf(text));
        if (i >= 0)
            return i;
    }
    return -1;
}

// The text is the method's name for code 1 and the compound's name for code 3. An unknown code
// gives an empty string.
QString SolvateErrorText(int code, const QString &text, int language)
{
    const bool en = language == LanguageEnglish;
    const QChar q = QLatin1Char('"');
    switch (code) {
    case 0:
        return TextFor("Раствор содержит элементов больше, чем можно записать в БД",
                       "Number of elements is too big (>8)", language);
    case 1: return TextFor("Неверно введена ", "Invalid ", language) + text;
    case 2:
        return en ? QStringLiteral("Field ") + q + QStringLiteral("Solute") + q + QStringLiteral(" is empty")
                  : QStringLiteral("Не указано растворенное соединение");
    case 3:
        return en ? QStringLiteral("Invalid database record ") + q + text + q
                  : QStringLiteral("Неверная запись ") + q + text + q + QStringLiteral(" в базе данных");
    case 4:
        return en ? QStringLiteral("Field ") + q + QStringLiteral("Solvent") + q + QStringLiteral(" is empty")
                  : QStringLiteral("Не указан растворитель");
    case 5:
        return TextFor("Запись о чистом растворителе уже есть в БД", "There is solvent record in database already",
                       language);
    case 6: return TextFor("Мольная доля не может быть больше единицы", "Invalid mole fraction (>1)", language);
    case 7: return TextFor("Массовая доля не может быть больше единицы", "Invalid weight fraction (>1)", language);
    case 8: return TextFor("Неверно введена плотность", "Invalid density", language);
    case 9:
        return TextFor("Неверно указано количество эквивалентов на формулу", "Invalid number of equivalents", language);
    case 10:
        return TextFor("Нормальность, плотность и число эквивалентов не согласуются",
                       "Invalid normality, density or number of equivalents", language);
    case 11: return TextFor("Неверно указаны либо молярность, либо плотность", "Invalid molarity or density", language);
    default: return {};
    }
}

bool ReadEquivalents(const QString &text, int &z)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // Limits the value to 16 bits: 40000 is refused, as is 2.5, and z then stays as it was. Zero
    // and negative numbers pass here and are refused by ComputeSoluteFraction.
    if (!ok || v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
        return false;
    z = v;
    return true;
}

// The first fault found is the one reported, so the order of the checks decides the message.
SolvateOutcome ComputeSoluteFraction(const SolvateInputs &in, const std::function<double(const QString &)> &moleMass)
{
    SolvateOutcome out;
    const auto fail = [&out](int code, const QString &text = {}) {
        out.code = code;
        out.text = text;
        return out;
    };
    if (in.distinctElements > 8)
        return fail(0);
    double cd = 0;
    if (!TextToFloat(in.valueText, cd) || cd < 0)
        return fail(1, in.methodName);
    if (in.solute.isEmpty())
        return fail(2);
    const long double m1 = moleMass(in.solute);
    // Written as a negation so that a NaN mass is refused along with zero and negative ones.
    if (!(m1 > 0))
        return fail(3, in.solute);
    if (in.solvent.isEmpty())
        return fail(4);
    const long double m2 = moleMass(in.solvent);
    if (!(m2 > 0))
        return fail(3, in.solvent);
    // Zero concentration means the pure solvent. It is tested after both compounds, so their
    // faults are reported first.
    if (cd == 0)
        return fail(5);
    const long double c = cd;
    long double x = 0;
    switch (in.method) {
    case MethodMoleFraction:
        if (c > 1)
            return fail(6);
        x = c;
        break;
    case MethodMassFraction:
        if (c > 1)
            return fail(7);
        // Moles of solute over all moles, with the division by both masses cleared. For c = 0.5,
        // m1 = 60 and m2 = 20 this is 10 / (30 + 10) = 0.25.
        x = c * m2 / ((1 - c) * m1 + c * m2);
        break;
    // c moles of solute go with 1000 g, or 1000 / m2 moles, of solvent: c = 1 and m2 = 18 give 18
    // / 1018, about 0.0177.
    case MethodMolality: x = c * m2 / (1000 + c * m2); break;
    case MethodNormality:
    case MethodMolarity: {
        double rho = 0;
        if (!TextToFloat(in.densityText, rho) || !(rho > 0))
            return fail(8);
        long double a = c;
        if (in.method == MethodNormality) {
            int z = 0;
            if (!ReadEquivalents(in.equivalentsText, z) || z <= 0)
                return fail(9);
            // Equivalents per litre become moles per litre: 2 N with z = 2 is 1 mol.
            a = c / z;
        }
        // Moles of solvent in one litre, which weighs 1000 * rho grams. With a = 1, m1 = 100, rho
        // = 1 and m2 = 18, s = 900 / 18 = 50 and x = 1 / 51. With a = 10 the solute alone weighs
        // the whole litre, s is 0 and the input is refused.
        const long double s = (1000.0L * rho - a * m1) / m2;
        if (!(s > 0))
            return fail(in.method == MethodNormality ? 10 : 11);
        x = a / (a + s);
        break;
    }
    // Reached when no method is selected, that is, for -1.
    default: return fail(1, in.methodName);
    }
    const double xd = double(x);
    // An overflow can end as infinity over infinity, a NaN, which the comparisons with 0 and 1
    // would let through; hence isfinite.
    if (!std::isfinite(xd) || xd < 0 || xd > 1)
        return fail(1, in.methodName);
    out.fraction = xd;
    return out;
}

// c is the value in the method's own unit. In English 0.25 gives 0.25(NaCl)+0.75(H2O) as a mole
// fraction and 25w.% NaCl in H2O as a weight fraction. An unknown method gives an empty name.
QString SolutionName(int method, double c, const QString &solute, const QString &solvent, int language)
{
    const QString lead = TextFor("Раствор ", "", language);
    const QString in = TextFor(" в ", " in ", language);
    QString name;
    switch (method) {
    case MethodMoleFraction:
        name = lead + FloatToStr(c) + QLatin1Char('(') + solute + QStringLiteral(")+") + FloatToStr(1.0 - c)
               + QLatin1Char('(') + solvent + QLatin1Char(')');
        break;
    case MethodMassFraction:
        name = lead + FloatToStr(c * 100) + TextFor("вес.% ", "w.% ", language) + solute + in + solvent;
        break;
    case MethodMolality:
        name = lead + FloatToStr(c) + TextFor("-моляльный ", "-molality ", language) + solute + in + solvent;
        break;
    case MethodNormality: name = lead + FloatToStr(c) + TextFor("Н ", "N ", language) + solute + in + solvent; break;
    case MethodMolarity: name = lead + FloatToStr(c) + TextFor("М ", "M ", language) + solute + in + solvent; break;
    default: break;
    }
    // Long compound names are cut off at the end, so the concentration at the front survives.
    return name.left(255);
}

} // namespace vx
