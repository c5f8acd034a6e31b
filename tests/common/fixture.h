#pragma once
// A temporary database folder with small tables of round masses.

#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include <memory>

namespace vx {
class Table;
}

namespace vx::test {

// Symbols of elements 1..110, index 0 unused.
extern const char *const Symbols[111];
// Round masses: H 1, C 12, N 14, O 16, Na 23, S 32, Cl 35, K 39, Ca 40,
// Fe 56, Cu 64; every other element 2 * Z.
double RoundMass(int z);

// Appends a compound with the given (element, count) slots to an open OUR.DB
// table; a transaction around many of them is the caller's.
void AddCompound(Table &compounds, const QString &name, const QVector<QPair<int, double>> &parts);

class Fixture {
public:
    // Creates MENDELEV.DB (elements 1..110), CONFIG.DB (records 1..16) and an
    // empty OUR.DB, and points DBPath and MendDBPath at the folder.
    Fixture();
    ~Fixture();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Adds a compound with the given (element, count) slots; returns its ID.
    int addCompound(const QString &name, const QVector<QPair<int, double>> &parts);
    // Adds a compound whose composition is parsed from its name.
    int addFormula(const QString &name);
    // One of the folder's tables, open.
    std::unique_ptr<Table> open(const QString &tableName, bool readOnly = false) const;

private:
    QTemporaryDir m_dir;
};

} // namespace vx::test
