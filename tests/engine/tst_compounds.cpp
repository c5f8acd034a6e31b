// Compound lookups by exact name, molar masses over the compound and element
// tables, the composition of a record and the display text of its counts.

#include "common/fixture.h"
#include "engine/compounds.h"
#include "engine/schema.h"
#include "platform/table.h"

#include <QTest>

#include <memory>

using namespace vx;

// All tests share one database, filled in initTestCase. A lookup by name moves the cursor of
// m_our, and the functions that take no name then work on the record it stands on, so they are
// called right after a successful CompoundID.
class TestCompounds : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void compoundID_data();
    void compoundID();
    void blankNameTouchesNothing();
    void moleMass_data();
    void moleMass();
    void recordComposition();
    void countDisplayText_data();
    void countDisplayText();

private:
    // Owned here and deleted in cleanupTestCase, after the tables opened through it are released.
    test::Fixture *m_fixture = nullptr;
    std::unique_ptr<Table> m_our;
    std::unique_ptr<Table> m_mend;
    // Maps a label used in the data rows to the ID that addCompound returned. The label is mostly
    // the name, but "NaCl first", "NaCl second" and "long" tell apart or shorten names.
    QHash<QString, int> m_ids;
};

namespace {
// One C and 79 H make 80 characters, a length that is still found; the row with one more H expects
// no record.
const QString Name80 = QStringLiteral("C") + QString(79, QLatin1Char('H'));
}

void TestCompounds::initTestCase()
{
    m_fixture = new test::Fixture;
    // The pairs are element number and count: two of element 1 and one of element 8.
    m_ids["H2O"] = m_fixture->addCompound("H2O", {{1, 2}, {8, 1}});
    // Two records of one name: the first in index order is the one found.
    m_ids["NaCl first"] = m_fixture->addCompound("NaCl", {{11, 1}, {17, 1}});
    m_ids["NaCl second"] = m_fixture->addCompound("NaCl", {{11, 2}, {17, 2}});
    m_ids["C1,5H3"] = m_fixture->addCompound("C1,5H3", {{6, 1.5}, {1, 3}});
    m_ids["long"] = m_fixture->addCompound(Name80, {{6, 1}, {1, 79}});
    m_ids["Empty"] = m_fixture->addCompound("Empty", {});
    // Elements missing from the element table add nothing.
    m_ids["Ghost"] = m_fixture->addCompound("Ghost", {{1, 1}, {111, 5}, {-3, 2}, {8, 1}});
    // Half of each element gives 0.5 * 35 + 0.5 * 1 = 18 in the mass rows.
    m_ids["Half"] = m_fixture->addCompound("Half", {{17, 0.5}, {1, 0.5}});
    // An empty slot in front whose count field holds a value: it is skipped.
    m_ids["Gap"] = m_fixture->addCompound("Gap", {{0, 0}, {8, 1}});
    {
        // The inner block closes this table again before m_our is opened. The 7 goes into the
        // count of the first slot, whose element is 0.
        auto t = m_fixture->open(OurDBName);
        QVERIFY(t->FindKey({"Gap"}));
        t->Edit();
        t->FieldByName("K1").setAsFloat(7);
        t->Post();
    }
    m_our = m_fixture->open(OurDBName);
    m_mend = m_fixture->open(MendelevDBName, true);
}

void TestCompounds::cleanupTestCase()
{
    // The tables go first, while the fixture they were opened from still exists.
    m_our.reset();
    m_mend.reset();
    delete m_fixture;
    m_fixture = nullptr;
}

void TestCompounds::compoundID_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // key of the record found, empty for 0

    QTest::newRow("exact") << "H2O" << "H2O";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blanks only") << "   " << "";
    // The match is exact in letter case and in blanks at either end; nothing is trimmed or folded.
    QTest::newRow("other case") << "h2o" << "";
    QTest::newRow("trailing blank") << "H2O " << "";
    QTest::newRow("leading blank") << " H2O" << "";
    QTest::newRow("comma count") << "C1,5H3" << "C1,5H3";
    QTest::newRow("other decimal separator") << "C1.5H3" << "";
    QTest::newRow("eighty characters") << Name80 << "long";
    QTest::newRow("more than eighty characters") << Name80 + "H" << "";
    QTest::newRow("same name twice") << "NaCl" << "NaCl first";
    QTest::newRow("not present") << "KCl" << "";
}

void TestCompounds::compoundID()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);

    // A label missing from m_ids becomes -1 and fails the check below, so a mistyped row cannot
    // pass as "not found", which is 0.
    const int want = expected.isEmpty() ? 0 : m_ids.value(expected, -1);
    QVERIFY(want >= 0);
    QCOMPARE(CompoundID(*m_our, name), want);
    if (want != 0) {
        // The table stands on the compound found.
        QCOMPARE(m_our->FieldByName("Name").AsString(), name);
        QCOMPARE(m_our->FieldByName("ID").AsInteger(), want);
    }
}

void TestCompounds::blankNameTouchesNothing()
{
    // A table of its own keeps the pending edit away from the cursor that the other tests share.
    auto t = m_fixture->open(OurDBName);
    QVERIFY(t->FindKey({"Half"}));
    // A pending edit stays pending: the blank name looks nothing up, so the
    // cursor does not move and nothing is posted.
    t->Edit();
    t->FieldByName("K1").setAsFloat(9);
    QCOMPARE(CompoundID(*t, "  "), 0);
    QCOMPARE(CompoundID(*t, ""), 0);
    QCOMPARE(t->state(), Table::State::Edit);
    QCOMPARE(t->FieldByName("Name").AsString(), QString("Half"));
    // Cancel drops the 9, and K1 reading 0.5 again shows that neither lookup had posted it.
    t->Cancel();
    QCOMPARE(t->FieldByName("K1").AsFloat(), 0.5);
}

// The sums follow from whole masses in the fixture's element table, such as H 1, C 12, O 16, Na 23
// and Cl 35: NaCl is 23 + 35 = 58, and C1,5H3 is 1.5 * 12 + 3 * 1 = 21.
void TestCompounds::moleMass_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("mass");

    QTest::newRow("water") << "H2O" << 18.0;
    QTest::newRow("first of two alike") << "NaCl" << 58.0;
    QTest::newRow("fractional counts") << "Half" << 18.0; // half of Cl 35 and of H 1
    QTest::newRow("fraction and comma name") << "C1,5H3" << 21.0;
    QTest::newRow("no elements") << "Empty" << 0.0;
    // Of Ghost's four slots only elements 1 and 8 count: 1 + 16 = 17.
    QTest::newRow("element not in the table") << "Ghost" << 17.0;
    QTest::newRow("count of an empty slot skipped") << "Gap" << 16.0;
    QTest::newRow("not present") << "KCl" << 0.0;
    QTest::newRow("blank") << " " << 0.0;
    QTest::newRow("other case") << "nacl" << 0.0;
}

void TestCompounds::moleMass()
{
    QFETCH(QString, name);
    QFETCH(double, mass);

    QCOMPARE(MoleMassByName(*m_our, *m_mend, name), mass);
    // The second lookup puts the cursor on the compound, and the mass of that record must equal
    // the mass by name. Names not found are left out, as no record belongs to them.
    if (CompoundID(*m_our, name) != 0) {
        QCOMPARE(m_our->FieldByName("Name").AsString(), name);
        QCOMPARE(RecordMoleMass(*m_our, *m_mend), mass);
    }
}

void TestCompounds::recordComposition()
{
    // Slots outside 1..110 never reach the solver's rows; the order stays.
    QVERIFY(CompoundID(*m_our, "Ghost") != 0);
    // Ghost is stored as 1, 111, -3, 8. The two outer slots are dropped and element 8 moves up
    // from the fourth place to the second.
    TComposition c = RecordComposition(*m_our);
    QCOMPARE(c[0].Elem, 1);
    QCOMPARE(c[0].Koeff, 1.0);
    QCOMPARE(c[1].Elem, 8);
    QCOMPARE(c[1].Koeff, 1.0);
    for (int i = 2; i < 8; ++i)
        QCOMPARE(c[i].Elem, 0);

    QVERIFY(CompoundID(*m_our, "Gap") != 0);
    c = RecordComposition(*m_our);
    // The empty first slot is passed over despite its count of 7, so oxygen stands first.
    QCOMPARE(c[0].Elem, 8);
    QCOMPARE(c[0].Koeff, 1.0);
    QCOMPARE(c[1].Elem, 0);
}

void TestCompounds::countDisplayText_data()
{
    QTest::addColumn<double>("count");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0.0 << "";
    QTest::newRow("whole") << 2.0 << "2";
    QTest::newRow("fraction") << 2.5 << "2.5";
    QTest::newRow("four decimals at most") << 1.23456 << "1.2346";
    // The sum is 0.30000000000000004 as a double; rounding to four decimals hides the tail.
    QTest::newRow("rounding noise") << 0.1 + 0.2 << "0.3";
    // Rounds to 0.0000 and is then shown like a zero count, as empty text.
    QTest::newRow("below the last decimal") << 0.00004 << "";
    QTest::newRow("tiny remainder") << 12.00001 << "12";
    QTest::newRow("negative") << -0.5 << "-0.5";
    QTest::newRow("no thousands separator") << 1234567.0 << "1234567";
    QTest::newRow("less than one") << 0.25 << "0.25";
}

void TestCompounds::countDisplayText()
{
    QFETCH(double, count);
    QFETCH(QString, text);
    QCOMPARE(CountDisplayText(count), text);
}

QTEST_GUILESS_MAIN(TestCompounds)
#include "tst_compounds.moc"
