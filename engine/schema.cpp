/*
 * Defines the columns of the three tables and creates their files from them. The slot names in the
 * column lists come from the same functions that callers use for lookups, so the two cannot drift
 * apart. The order within each list is the order handed to CreateFile.
 */
#include "engine/schema.h"

#include <QDir>

#include <array>

namespace vx {

namespace {

// The names of slots 1..8 are made once: the lookups read them per record.
QString SlotName(QChar letter, int slot)
{
    // Filled by the lambda on the first call only. N names take indexes 0 to 7 and K names 8 to
    // 15, so K3 is found at 3 - 1 + 8 = 10.
    static const auto names = [] {
        std::array<QString, 16> n;
        for (int i = 0; i < 8; ++i) {
            n[size_t(i)] = QStringLiteral("N%1").arg(i + 1);
            n[size_t(i + 8)] = QStringLiteral("K%1").arg(i + 1);
        }
        return n;
    }();
    if (slot >= 1 && slot <= 8)
        return names[size_t(slot - 1 + (letter == QLatin1Char('K') ? 8 : 0))];
    // A slot outside 1..8 still gets a name, such as "N9", but OurFields defines no such field.
    return letter + QString::number(slot);
}

} // namespace

QString OurDB::N(int slot)
{
    return SlotName(QLatin1Char('N'), slot);
}

QString OurDB::K(int slot)
{
    return SlotName(QLatin1Char('K'), slot);
}

QString MendelevDB::NameOfLanguage(int language)
{
    // Language 2 gives "Name2". Language 1 must not be asked for here, since the Russian field is
    // "Name" without a number.
    return QStringLiteral("Name%1").arg(language);
}

QList<FieldDef> OurFields()
{
    QList<FieldDef> f{{OurDB::ID, FieldType::Integer}, {OurDB::Name, FieldType::String, 80}};
    for (int i = 1; i <= 8; ++i)
        f << FieldDef{OurDB::N(i), FieldType::SmallInt};
    for (int i = 1; i <= 8; ++i)
        f << FieldDef{OurDB::K(i), FieldType::Float};
    return f;
}

QList<FieldDef> MendelevFields()
{
    return {{MendelevDB::Number, FieldType::SmallInt}, {MendelevDB::Element, FieldType::String, 2},
            {MendelevDB::Mass, FieldType::Float},      {MendelevDB::Row, FieldType::Integer},
            {MendelevDB::Col, FieldType::Integer},     {MendelevDB::Left, FieldType::Boolean},
            {MendelevDB::Name, FieldType::String, 40}, {MendelevDB::Name2, FieldType::String, 40}};
}

QList<FieldDef> ConfigFields()
{
    return {{ConfigDB::Num, FieldType::Integer},         {ConfigDB::Koeff, FieldType::String, 10},
            {ConfigDB::Compound, FieldType::String, 80}, {ConfigDB::Mass, FieldType::String, 20},
            {ConfigDB::LastLine, FieldType::Integer},    {ConfigDB::AutoKoeff, FieldType::Boolean}};
}

void CreateOurDB(const QString &folder)
{
    // Names are the index; the identity keeps equal names apart.
    Table::CreateFile(QDir(folder).filePath(OurDBName), QStringLiteral("OUR"), OurFields(), {OurDB::Name, OurDB::ID},
                      OurDB::ID);
}

void CreateMendelevDB(const QString &folder)
{
    Table::CreateFile(QDir(folder).filePath(MendelevDBName), QStringLiteral("MENDELEV"), MendelevFields(),
                      {MendelevDB::Number});
}

void CreateConfigDB(const QString &folder)
{
    Table::CreateFile(QDir(folder).filePath(ConfigDBName), QStringLiteral("CONFIG"), ConfigFields(), {ConfigDB::Num});
    Table t;
    t.setDatabaseName(folder);
    t.setTableName(ConfigDBName);
    t.Open();
    // All sixteen lines are inserted in one transaction, so a failure midway does not commit only
    // some of them. The file itself was created before and lies outside it.
    t.StartTransaction();
    for (int n = 1; n <= 16; ++n)
        t.InsertRecord(n);
    t.Commit();
}

} // namespace vx
