#pragma once
// Compounds of the calculator's tests, with explicit compositions so that the
// cases do not depend on the formula parser; and a helper that fills an
// equation from short line descriptions.

#include "calculator/equationlines.h"
#include "common/fixture.h"

#include <QStringList>

namespace vx::test {

inline void AddReactionCatalog(Fixture &f)
{
    f.addCompound("H2", {{1, 2}});
    f.addCompound("O2", {{8, 2}});
    f.addCompound("H2O", {{1, 2}, {8, 1}});
    f.addCompound("H2O2", {{1, 2}, {8, 2}});
    f.addCompound("CH4", {{6, 1}, {1, 4}});
    f.addCompound("CO2", {{6, 1}, {8, 2}});
    f.addCompound("Fe", {{26, 1}});
    f.addCompound("Fe2O3", {{26, 2}, {8, 3}});
    f.addCompound("CuSO4*5H2O", {{29, 1}, {16, 1}, {8, 9}, {1, 10}});
    f.addCompound("CuSO4", {{29, 1}, {16, 1}, {8, 4}});
    f.addCompound("FeCl3", {{26, 1}, {17, 3}});
    f.addCompound("KCN", {{19, 1}, {6, 1}, {7, 1}});
    f.addCompound("K3[Fe(CN)6]", {{19, 3}, {26, 1}, {6, 6}, {7, 6}});
    f.addCompound("KCl", {{19, 1}, {17, 1}});
    f.addCompound("KMnO4", {{19, 1}, {25, 1}, {8, 4}});
    f.addCompound("HCl", {{1, 1}, {17, 1}});
    f.addCompound("MnCl2", {{25, 1}, {17, 2}});
    f.addCompound("Cl2", {{17, 2}});
    f.addCompound("Na", {{11, 1}});
    f.addCompound("NaCl", {{11, 1}, {17, 1}});
    f.addCompound("Ca", {{20, 1}});
    f.addCompound("NaOH", {{11, 1}, {8, 1}, {1, 1}});
    f.addCompound("X58.5", {{1, 58.5}});
    f.addCompound("Nothing", {});
}

// Lines from descriptions "name", "name:koeff" or "name:koeff*" (locked);
// reactants go to lines 1.., products to lines 9...
inline Equation MakeEquation(const QStringList &reactants, const QStringList &products)
{
    Equation eq;
    auto put = [&eq](int line, const QString &d) {
        QString s = d;
        if (s.endsWith('*')) {
            eq[line].Locked = true;
            s.chop(1);
        }
        const int colon = s.indexOf(':');
        if (colon >= 0) {
            eq[line].Koeff = s.mid(colon + 1);
            s.truncate(colon);
        }
        eq[line].Compound = s;
    };
    for (int i = 0; i < reactants.size(); ++i)
        put(1 + i, reactants[i]);
    for (int i = 0; i < products.size(); ++i)
        put(9 + i, products[i]);
    return eq;
}

// The coefficient texts of the used lines, reactants then products.
inline QStringList Coefficients(const Equation &eq, int reactants, int products)
{
    QStringList out;
    for (int i = 0; i < reactants; ++i)
        out << eq[1 + i].Koeff;
    for (int i = 0; i < products; ++i)
        out << eq[9 + i].Koeff;
    return out;
}

} // namespace vx::test
