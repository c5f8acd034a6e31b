/*
 * Builds a throwaway database folder: tables are created in a temporary folder, the element table
 * is filled inside one transaction, and the global paths are pointed there. Compounds given as a
 * formula are parsed into (element, count) pairs and then take the same route as those given as
 * pairs. Since the paths are globals, only one fixture should be alive at a time; the end of any
 * one clears them.
 */
#include "fixture.h"

#include "engine/compounds.h"
#include "engine/formula.h"
#include "engine/mendun.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "platform/table.h"

#include <stdexcept>

namespace vx::test {

const char *const Symbols[111] = {
    "",   "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",
    "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge", "As",
    "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn",
    "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho",
    "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po",
    "At", "Rn", "Fr", "Ra", "Ac", "Th", "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md",
    "No", "Lr", "Rf", "Db", "Sg", "Bh", "Hs", "Mt", "Ds"};

double RoundMass(int z)
{
    switch (z) {
    case 1: return 1;
    case 6: return 12;
    case 7: return 14;
    case 8: return 16;
    case 11: return 23;
    case 16: return 32;
    case 17: return 35;
    case 19: return 39;
    case 20: return 40;
    case 26: return 56;
    case 29: return 64;
    default: return 2.0 * z;
    }
}

Fixture::Fixture()
{
    // Throwing here or in the steps below leaves the global paths untouched, as they are set only
    // after the commit.
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    const QString folder = m_dir.path();
    CreateMendelevDB(folder);
    CreateConfigDB(folder);
    CreateOurDB(folder);
    Table m;
    m.setDatabaseName(folder);
    m.setTableName(MendelevDBName);
    m.Open();
    m.StartTransaction();
    for (int z = 1; z <= 110; ++z) {
        m.Insert();
        m.FieldByName(MendelevDB::Number).setAsInteger(z);
        // Slot 0 of Symbols is empty, so the atomic number is the index itself: z = 8 reads "O".
        m.FieldByName(MendelevDB::Element).setAsString(QString::fromLatin1(Symbols[z]));
        m.FieldByName(MendelevDB::Mass).setAsFloat(RoundMass(z));
        m.FieldByName(MendelevDB::Row).setAsInteger(1);
        m.FieldByName(MendelevDB::Col).setAsInteger(z);
        m.FieldByName(MendelevDB::Left).setAsBoolean(true);
        m.FieldByName(MendelevDB::Name).setAsString(QStringLiteral("Элемент %1").arg(z));
        m.FieldByName(MendelevDB::Name2).setAsString(QStringLiteral("Element %1").arg(z));
        m.Post();
    }
    m.Commit();
    DBPath = folder;
    MendDBPath = folder;
    SetMendPicker(nullptr);
    ReleaseElementTable();
}

Fixture::~Fixture()
{
    // Runs before m_dir is destroyed, so the release happens while the folder and its files still
    // exist.
    ReleaseElementTable();
    DBPath.clear();
    MendDBPath.clear();
}

void AddCompound(Table &compounds, const QString &name, const QVector<QPair<int, double>> &parts)
{
    compounds.Insert();
    compounds.FieldByName(OurDB::Name).setAsString(name);
    TComposition c;
    // A record takes at most eight pairs; from a list of ten, the last two are not stored.
    for (int i = 0; i < 8 && i < parts.size(); ++i)
        c[i] = {parts[i].first, parts[i].second};
    SetRecordComposition(compounds, c);
    compounds.Post();
}

int Fixture::addCompound(const QString &name, const QVector<QPair<int, double>> &parts)
{
    Table t;
    t.setDatabaseName(path());
    t.setTableName(OurDBName);
    t.Open();
    AddCompound(t, name, parts);
    // AddCompound sets no ID, so it is read back from the record the table stands on after Post.
    return t.FieldByName(OurDB::ID).AsInteger();
}

int Fixture::addFormula(const QString &name)
{
    TComposition c;
    if (!ParseFormula(name, c))
        throw std::runtime_error(("fixture formula does not parse: " + name).toStdString());
    QVector<QPair<int, double>> parts;
    // Elem 0 marks an unused slot, and only used ones are passed on, closed up in order.
    for (const auto &item : c)
        if (item.Elem != 0)
            parts.append({item.Elem, item.Koeff});
    return addCompound(name, parts);
}

std::unique_ptr<Table> Fixture::open(const QString &tableName, bool readOnly) const
{
    auto t = std::make_unique<Table>();
    t->setDatabaseName(path());
    t->setTableName(tableName);
    t->setReadOnly(readOnly);
    t->Open();
    return t;
}

} // namespace vx::test
