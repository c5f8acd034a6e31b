// Queries on the equation lines: empty, full and fixed lines, list lookup,
// lock mask.

#include "calculator/equationlines.h"
#include "platform/table.h"
#include "reactioncatalog.h"

#include <QtTest>
#include <memory>

using namespace vx;
using namespace vx::test;

// Checks the free functions that judge single lines of an Equation. The tables are opened once for
// the whole class and the tests only query them, while each test builds its own Equation.
class TestEquationLines : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;
    // Declared after the fixture they are opened from, so they are destroyed before it.
    // cleanupTestCase() keeps the same order.
    std::unique_ptr<Table> our, mend;

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<Fixture>();
        AddReactionCatalog(*f);
        // A second compound that differs from NaCl only by case. The row "other case" shows that
        // nacl still matches neither.
        f->addCompound("NACL", {{11, 1}, {17, 1}});
        our = f->open("OUR.DB");
        mend = f->open("MENDELEV.DB");
    }
    void cleanupTestCase()
    {
        our.reset();
        mend.reset();
        f.reset();
    }

    void lines_data()
    {
        QTest::addColumn<QString>("compound");
        QTest::addColumn<QString>("koeff");
        QTest::addColumn<QString>("mass");
        // Empty and full aren't opposites. A line with a known compound and a nonzero coefficient
        // but no mass is neither, as in the row "no mass".
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("full");
        QTest::newRow("complete") << "NaCl" << "2" << "5" << false << true;
        QTest::newRow("mass 0") << "NaCl" << "2" << "0" << false << true;
        // A comma serves as the decimal sign, and neither a negative nor a zero mass keeps a line
        // from being full.
        QTest::newRow("negative mass") << "NaCl" << "2" << "-1,5" << false << true;
        QTest::newRow("blanks around") << "NaCl" << " 2 " << " 5 " << false << true;
        QTest::newRow("negative coefficient") << "NaCl" << "-1" << "5" << false << true;
        QTest::newRow("no mass") << "NaCl" << "2" << "" << false << false;
        QTest::newRow("mass no number") << "NaCl" << "2" << "-" << false << false;
        // Without a nonzero numeric coefficient the line counts as empty, whatever its mass.
        QTest::newRow("coefficient 0") << "NaCl" << "0" << "5" << true << false;
        QTest::newRow("coefficient empty") << "NaCl" << "" << "5" << true << false;
        QTest::newRow("coefficient no number") << "NaCl" << "two" << "5" << true << false;
        QTest::newRow("other case") << "nacl" << "2" << "5" << true << false;
        // Blanks are ignored around numbers but count in a name, so "NaCl " isn't found and the
        // line is empty.
        QTest::newRow("blank in name") << "NaCl " << "2" << "5" << true << false;
        QTest::newRow("blank entry") << "  " << "2" << "5" << true << false;
        // The compound is known, so the line isn't empty, but with a molar mass of 0 it can't be
        // full.
        QTest::newRow("molar mass 0") << "Nothing" << "2" << "5" << false << false;
    }
    void lines()
    {
        QFETCH(QString, compound);
        QFETCH(QString, koeff);
        QFETCH(QString, mass);
        QFETCH(bool, empty);
        QFETCH(bool, full);
        for (int line : {1, 12}) {
            Equation eq;
            // The fields go in as coefficient, compound, mass, lock, which isn't the column order
            // above.
            eq[line] = {koeff, compound, mass, false};
            QCOMPARE(EmptyLine(*our, eq, line), empty);
            QCOMPARE(FullLine({*our, *mend}, eq, line), full);
        }
    }

    void outOfRange()
    {
        Equation eq;
        // Lines run from 1 to 16. Any other number must read as an empty, unfixed line and not
        // reach past the array.
        for (long line : {0L, 17L, -1L, 100000L}) {
            QVERIFY(EmptyLine(*our, eq, line));
            QVERIFY(!FullLine({*our, *mend}, eq, line));
            QVERIFY(!IsFixed(*our, eq, int(line)));
        }
    }

    void fixed_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("compound");
        QTest::addColumn<QString>("koeff");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("locked") << true << "H2O" << "2" << true;
        // A locked 0 is fixed, although EmptyLine() calls a line with coefficient 0 empty.
        QTest::newRow("locked zero") << true << "H2O" << "0" << true;
        QTest::newRow("locked trimmed") << true << "H2O" << " 2 " << true;
        QTest::newRow("free") << false << "H2O" << "2" << false;
        QTest::newRow("locked, no compound") << true << "  " << "2" << false;
        QTest::newRow("locked, unknown compound") << true << "H3O" << "2" << false;
        // The lock alone isn't enough: the coefficient must be a number and the compound must be
        // in the table.
        QTest::newRow("locked, emptied") << true << "H2O" << "" << false;
        QTest::newRow("locked, minus only") << true << "H2O" << "-" << false;
        QTest::newRow("locked, new-compound entry") << true << "New compound " << "2" << false;
    }
    void fixed()
    {
        QFETCH(bool, locked);
        QFETCH(QString, compound);
        QFETCH(QString, koeff);
        QFETCH(bool, fixed);
        Equation eq;
        // The mass is left null, since being fixed doesn't depend on it.
        eq[3] = {koeff, compound, QString(), locked};
        QCOMPARE(IsFixed(*our, eq, 3), fixed);
        // The other 15 lines are blank and unlocked, so the count is 1 or 0.
        QCOMPARE(GetNumFixed(*our, eq), fixed ? 1 : 0);
    }

    void indexFromName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        // Index 0 is both the blank entry and the answer for a name that isn't found. Three blanks
        // differ from the two-blank entry and still give 0.
        QTest::newRow("blanks") << "   " << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("new compound") << "New compound " << 1;
        QTest::newRow("first") << "H2" << 2;
        QTest::newRow("duplicate gives first") << "O2" << 3;
        QTest::newRow("case counts") << "h2" << 0;
        QTest::newRow("blanks count") << " H2" << 0;
        QTest::newRow("missing") << "CO2" << 0;
    }
    void indexFromName()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        const QStringList items{"  ", "New compound ", "H2", "O2", "O2"};
        QCOMPARE(IndexFromName(items, name), index);
    }

    void lockMask()
    {
        Equation eq;
        eq[2].Locked = true;
        eq[9].Locked = true;
        QCOMPARE(LockMask(eq), QString("-+------+-------"));
        Equation back;
        ApplyLockMask(back, "-+------+-------");
        QCOMPARE(back, eq);
        ApplyLockMask(back, "++");
        QVERIFY(back[1].Locked && back[2].Locked && !back[9].Locked && !back[16].Locked);
        ApplyLockMask(back, "");
        for (int i = 1; i <= LineCount; ++i)
            QVERIFY(!back[i].Locked);
    }
};

QTEST_GUILESS_MAIN(TestEquationLines)
#include "tst_equationlines.moc"
