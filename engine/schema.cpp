#include "engine/schema.h"

#include <QDir>

namespace vx {

QList<FieldDef> OurFields()
{
    QList<FieldDef> f{{QStringLiteral("ID"), FieldType::Integer}, {QStringLiteral("Name"), FieldType::String, 80}};
    for (int i = 1; i <= 8; ++i)
        f << FieldDef{QStringLiteral("N%1").arg(i), FieldType::SmallInt};
    for (int i = 1; i <= 8; ++i)
        f << FieldDef{QStringLiteral("K%1").arg(i), FieldType::Float};
    return f;
}

QList<FieldDef> MendelevFields()
{
    return {{QStringLiteral("Number"), FieldType::SmallInt},  {QStringLiteral("Element"), FieldType::String, 2},
            {QStringLiteral("Mass"), FieldType::Float},       {QStringLiteral("Row"), FieldType::Integer},
            {QStringLiteral("Col"), FieldType::Integer},      {QStringLiteral("Left"), FieldType::Boolean},
            {QStringLiteral("Name"), FieldType::String, 40},  {QStringLiteral("Name2"), FieldType::String, 40}};
}

QList<FieldDef> ConfigFields()
{
    return {{QStringLiteral("Num"), FieldType::Integer},
            {QStringLiteral("Koeff"), FieldType::String, 10},
            {QStringLiteral("Compound"), FieldType::String, 80},
            {QStringLiteral("Mass"), FieldType::String, 20},
            {QStringLiteral("LastLine"), FieldType::Integer},
            {QStringLiteral("AutoKoeff"), FieldType::Boolean}};
}

void CreateOurDB(const QString &folder)
{
    // Names are the index; the identity keeps equal names apart.
    Table::CreateFile(QDir(folder).filePath(OurDBName), QStringLiteral("OUR"), OurFields(),
                      {QStringLiteral("Name"), QStringLiteral("ID")}, QStringLiteral("ID"));
}

void CreateMendelevDB(const QString &folder)
{
    Table::CreateFile(QDir(folder).filePath(MendelevDBName), QStringLiteral("MENDELEV"), MendelevFields(),
                      {QStringLiteral("Number")});
}

void CreateConfigDB(const QString &folder)
{
    Table::CreateFile(QDir(folder).filePath(ConfigDBName), QStringLiteral("CONFIG"), ConfigFields(),
                      {QStringLiteral("Num")});
    Table t;
    t.setDatabaseName(folder);
    t.setTableName(ConfigDBName);
    t.Open();
    t.StartTransaction();
    for (int n = 1; n <= 16; ++n)
        t.InsertRecord(n);
    t.Commit();
}

} // namespace vx
