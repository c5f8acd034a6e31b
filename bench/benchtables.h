#pragma once
// Tables for the benchmarks: a periodic table of round masses and compounds
// added with their compositions.

#include "engine/compounds.h"
#include "engine/schema.h"
#include "platform/table.h"

#include <QList>
#include <QPair>
#include <QString>

namespace vx::bench {

inline void AddCompound(Table &t, const QString &name, const QList<QPair<int, double>> &parts)
{
    t.Insert();
    t.FieldByName("Name").setAsString(name);
    TComposition c;
    for (int i = 0; i < 8 && i < parts.size(); ++i)
        c[i] = {parts[i].first, parts[i].second};
    SetRecordComposition(t, c);
    t.Post();
}

// The three empty tables, then MENDELEV.DB with elements 1..110 of mass 2 Z.
inline void MakeBaseTables(const QString &folder)
{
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
        m.FieldByName("Number").setAsInteger(z);
        m.FieldByName("Element").setAsString(QStringLiteral("E%1").arg(z));
        m.FieldByName("Mass").setAsFloat(2.0 * z);
        m.FieldByName("Row").setAsInteger(1);
        m.FieldByName("Col").setAsInteger(z);
        m.Post();
    }
    m.Commit();
}

} // namespace vx::bench
