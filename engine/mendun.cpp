#include "engine/mendun.h"

#include "engine/schema.h"
#include "platform/table.h"

#include <QCoreApplication>
#include <QHash>

namespace vx {

QString MendDBPath;
int MendLanguage = 0;

namespace {
ElementButtonSource *picker = nullptr;
// The shared table of the lookups, made on the first lookup that needs it.
Table *elementTable = nullptr;
bool elementTableCreated = false;

// MENDELEV.DB is read-only and does not change while the program runs, so
// both lookups are answered from maps made once when the table is opened:
// the symbol of each number, and for each symbol the first number in key
// order that carries it (what a walk from the first record would find).
struct ElementMaps {
    bool ready = false;
    QHash<int, QString> symbolOf;
    QHash<QString, int> numberOf;
};
ElementMaps maps;

void BuildElementMaps(Table &t)
{
    maps = ElementMaps();
    Field &number = t.FieldByName(MendelevDB::Number);
    Field &element = t.FieldByName(MendelevDB::Element);
    for (t.First(); !t.Eof(); t.Next()) {
        const int n = number.AsInteger();
        const QString symbol = RemoveSpaces(element.AsString());
        if (!maps.symbolOf.contains(n))
            maps.symbolOf.insert(n, symbol);
        if (!maps.numberOf.contains(symbol))
            maps.numberOf.insert(symbol, n);
    }
    t.First();
    maps.ready = true;
}
} // namespace

void SetMendPicker(ElementButtonSource *p)
{
    picker = p;
}
ElementButtonSource *MendPicker()
{
    return picker;
}

void InitMendUn()
{
    MendDBPath.clear();
    MendLanguage = 0;
}

void ReleaseElementTable()
{
    delete elementTable;
    elementTable = nullptr;
    elementTableCreated = false;
    maps = ElementMaps();
}

QString RemoveSpaces(const QString &text)
{
    QString s = text;
    s.remove(QLatin1Char(' '));
    return s;
}

void OpenElementTable(bool rewind)
{
    if (!elementTableCreated) {
        elementTableCreated = true;
        elementTable = new Table(QCoreApplication::instance());
        QObject::connect(elementTable, &QObject::destroyed, [] {
            elementTable = nullptr;
            maps = ElementMaps();
        });
        elementTable->setDatabaseName(MendDBPath);
        elementTable->setTableName(MendelevDBName);
        elementTable->setReadOnly(true);
        // A failure leaves the table made but closed: every later lookup
        // through it then fails on the closed table.
        elementTable->Open();
        BuildElementMaps(*elementTable);
        return;
    }
    if (!elementTable)
        throw DatabaseError(QStringLiteral("The element table is gone"));
    if (rewind)
        elementTable->First();
}

QString ElementSymbol(int number)
{
    if (picker) {
        if (number < 0 || number > picker->ElementCount())
            return QStringLiteral("--");
        if (number == 0)
            return {};
        return RemoveSpaces(picker->ElementButtonCaption(number));
    }
    if (number < 0)
        return QStringLiteral("--");
    if (number == 0)
        return {};
    OpenElementTable(false);
    if (maps.ready)
        return maps.symbolOf.value(number, QStringLiteral("--"));
    // A closed table (failed open) raises here.
    if (elementTable->FindKey({number}) && elementTable->FieldByName(MendelevDB::Number).AsInteger() == number)
        return RemoveSpaces(elementTable->FieldByName(MendelevDB::Element).AsString());
    return QStringLiteral("--");
}

int ElementNumber(const QString &symbol)
{
    if (symbol.isEmpty())
        return 0;
    const QString key = RemoveSpaces(symbol);
    if (picker) {
        for (int i = 1; i <= picker->ElementCount(); ++i)
            if (RemoveSpaces(picker->ElementButtonCaption(i)) == key)
                return i;
        return -1;
    }
    // With the maps made there is nothing to rewind or walk.
    if (!maps.ready)
        OpenElementTable(true);
    if (maps.ready)
        return maps.numberOf.value(key, -1);
    Table &t = *elementTable;
    Field &element = t.FieldByName(MendelevDB::Element);
    for (; !t.Eof(); t.Next())
        if (RemoveSpaces(element.AsString()) == key)
            return t.FieldByName(MendelevDB::Number).AsInteger();
    return -1;
}

} // namespace vx
