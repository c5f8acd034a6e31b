#pragma once
// The solution wizard's arithmetic, without any window: the checks of its
// inputs in their order with the error each failure gives, the mole fraction
// of the solute for the five ways of stating a concentration, and the name
// of the solution record.

#include <QString>
#include <QStringList>
#include <functional>

namespace vx {

enum SolvateMethod : int {
    MethodMoleFraction = 0,
    MethodMassFraction = 1,
    MethodMolality = 2,
    MethodNormality = 3,
    MethodMolarity = 4,
};
inline constexpr int SolvateMethodCount = 5;

// The method names as the method list shows them, in method order.
QStringList SolvateMethodNames(int language);
// The method a saved list text names, in either language; -1 for none.
int SolvateMethodFromText(const QString &text);

// Error codes 0..11 of the wizard; NoSolvateError when the inputs are good.
inline constexpr int NoSolvateError = -1;
// The message of a code in a language; `text` fills the codes that name
// something (1: the method, 3: the compound).
QString SolvateErrorText(int code, const QString &text, int language);

struct SolvateInputs {
    int distinctElements = 0; // of solute and solvent together
    int method = MethodMoleFraction;
    QString methodName; // the method as the list shows it
    QString valueText;  // the concentration as typed
    QString densityText;
    QString equivalentsText;
    QString solute;
    QString solvent;
};

struct SolvateOutcome {
    int code = NoSolvateError;
    QString text;        // the second part of the message
    double fraction = 0; // the solute's mole fraction when code is none
};

// Runs the checks in the wizard's order and gives the first failure, or the
// mole fraction.  `moleMass` gives the molar mass of an OUR.DB name (0 when
// it is not there); it is asked only for non-empty names.  A result that is
// no number in 0..1 (inputs so large that the arithmetic overflows) is
// refused as an invalid value of the method.
SolvateOutcome ComputeSoluteFraction(const SolvateInputs &in, const std::function<double(const QString &)> &moleMass);

// The whole number the equivalents edit holds (16-bit), false when none.
bool ReadEquivalents(const QString &text, int &z);

// The solution's name in a language (at most 255 characters).
QString SolutionName(int method, double c, const QString &solute, const QString &solvent, int language);

} // namespace vx
