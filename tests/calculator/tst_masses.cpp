// Masses from one given mass, and the element balance.

#include "calculator/masses.h"
#include "engine/settings.h"
#include "platform/table.h"
#include "reactioncatalog.h"

#include <QtTest>
#include <memory>

using namespace vx;
using namespace vx::test;

// Each data row spells out an equation as short strings, which the test turns into an Equation
// with MakeEquation, passes to CalculateMasses or Balance and compares as text. One fixture and
// its two tables serve the whole run, opened before the first test and closed after the last. The
// tests build a fresh Equation for each call sequence, so rows do not depend on one another.
// Reactants take lines from 1 and products lines from 9.
class TestMasses : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;
    // Declared after f, so that default destruction, which runs in reverse order, also closes the
    // tables before the fixture that opened them goes away.
    std::unique_ptr<Table> our, mend;

    // Dereferences both pointers, so it may be called only between initTestCase and
    // cleanupTestCase.
    CompoundTables tables() { return {*our, *mend}; }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<Fixture>();
        AddReactionCatalog(*f);
        our = f->open("OUR.DB");
        mend = f->open("MENDELEV.DB", true);
    }
    void cleanupTestCase()
    {
        // The tables came from the fixture, so they are released first and the fixture last.
        our.reset();
        mend.reset();
        f.reset();
    }

    // Lines are described as in MakeEquation, with "=mass" appended for a mass
    // text; `given` is LastLine; expected masses of the used lines.
    void masses_data()
    {
        QTest::addColumn<QStringList>("reactants");
        QTest::addColumn<QStringList>("products");
        QTest::addColumn<int>("given");
        QTest::addColumn<QStringList>("expected");

        // The given line yields the amount n = mass / molar mass / coefficient, here 80/40/2 = 1.
        // Another line then gets n * coefficient * molar mass, here 1 * 2 * 58.5 = 117. Computed
        // masses have five decimals, while the given text stays as typed.
        QTest::newRow("n = 80/40/2") << QStringList{"Ca:2=80", "X58.5:2"} << QStringList{} << 1
                                     << QStringList{"80", "117.00000"};
        QTest::newRow("water from hydrogen") << QStringList{"H2:2=4", "O2:1"} << QStringList{"H2O:2"} << 1
                                             << QStringList{"4", "32.00000", "36.00000"};
        // The given line can be a product: 3.6/18/2 = 0.1, so H2 gets 0.1*2*2 = 0.4 and O2 gets
        // 0.1*1*32 = 3.2. A decimal comma and spaces around the coefficient are accepted, and the
        // comma in the given text is kept.
        QTest::newRow("given product, comma") << QStringList{"H2:2", "O2:1"} << QStringList{"H2O: 2 =3,6"} << 9
                                              << QStringList{"0.40000", "3.20000", "3,6"};
        // Signs are carried through rather than refused. 36/18/2 = 1, so the coefficient -2 of H2
        // gives 1 * -2 * 2 = -4.
        QTest::newRow("negative coefficient") << QStringList{"H2:-2", "H2O:2=36"} << QStringList{"O2:1"} << 2
                                              << QStringList{"-4.00000", "36", "32.00000"};
        QTest::newRow("negative mass") << QStringList{"H2:2=-4", "O2:1"} << QStringList{} << 1
                                       << QStringList{"-4", "-32.00000"};
        QTest::newRow("zero mass") << QStringList{"H2:2=0", "O2:1"} << QStringList{} << 1
                                   << QStringList{"0", "0.00000"};
        // Stale masses must go from lines that cannot take part: coefficient 0, an unknown
        // compound, an unreadable coefficient and a missing coefficient. The given line itself
        // still keeps its 4.
        QTest::newRow("empty lines emptied") << QStringList{"H2:2=4", "O2:0=9", "Unknown:1=9", "H2O:x=9", "H2O=9"}
                                             << QStringList{} << 1 << QStringList{"4", "", "", "", ""};
        // Without a usable given line all masses are emptied, those typed earlier included, since
        // nothing is left to derive them from. The rows below reach the same result by other ways.
        QTest::newRow("no given line") << QStringList{"H2:2=4", "O2:1=5"} << QStringList{"H2O:2=6"} << 0
                                       << QStringList{"", "", ""};
        QTest::newRow("given not full") << QStringList{"H2:2=abc", "O2:1=5"} << QStringList{"H2O:2=6"} << 1
                                        << QStringList{"", "", ""};
        QTest::newRow("given coefficient 0") << QStringList{"H2:0=4", "O2:1=5"} << QStringList{} << 1
                                             << QStringList{"", ""};
        // A compound without known elements has molar mass 0: it cannot give the mass.
        QTest::newRow("given molar mass 0") << QStringList{"Nothing:1=5", "O2:1=5"} << QStringList{} << 1
                                            << QStringList{"", ""};
        // A molar mass of 0 is harmless on a line that only receives a mass: 1 * 1 * 0 is written
        // as 0.00000, not as an empty text.
        QTest::newRow("other molar mass 0") << QStringList{"H2:1=2", "Nothing:1"} << QStringList{} << 1
                                            << QStringList{"2", "0.00000"};
        QTest::newRow("given out of range") << QStringList{"H2:1=2"} << QStringList{} << 17 << QStringList{""};
    }
    void masses()
    {
        QFETCH(QStringList, reactants);
        QFETCH(QStringList, products);
        QFETCH(int, given);
        QFETCH(QStringList, expected);
        // Takes the list by value and cuts each "=mass" tail from its own copy, so what it returns
        // is fit for MakeEquation. A mass text is appended for each entry, empty if there is no
        // '=', which keeps both lists at the same indexes.
        auto split = [](QStringList list, QStringList &masses) {
            for (QString &d : list) {
                const int eqPos = d.indexOf('=');
                masses << (eqPos >= 0 ? d.mid(eqPos + 1) : QString());
                if (eqPos >= 0)
                    d.truncate(eqPos);
            }
            return list;
        };
        QStringList rm, pm;
        const QStringList r = split(reactants, rm), p = split(products, pm);
        Equation eq = MakeEquation(r, p);
        for (int i = 0; i < rm.size(); ++i)
            eq[1 + i].Mass = rm[i];
        for (int i = 0; i < pm.size(); ++i)
            eq[9 + i].Mass = pm[i];
        eq.LastLine = given;
        CalculateMasses(tables(), eq);
        QStringList got;
        for (int i = 0; i < r.size(); ++i)
            got << eq[1 + i].Mass;
        for (int i = 0; i < p.size(); ++i)
            got << eq[9 + i].Mass;
        QCOMPARE(got, expected);
    }

    // The edit the user is typing in keeps its text, whatever the others get.
    void keepsTypedText()
    {
        Equation eq = MakeEquation({"H2:2", "O2:1"}, {"H2O:2"});
        eq[1].Mass = "4";
        eq[2].Mass = "-";
        eq[9].Mass = "old";
        eq.LastLine = 1;
        CalculateMasses(tables(), eq, 2);
        QCOMPARE(eq[2].Mass, QString("-"));
        QCOMPARE(eq[9].Mass, QString("36.00000"));

        eq[1].Mass = ",";
        // Now the typed line is also the given one, and "," is no number. The other lines are
        // emptied, including the 36.00000 of the first call, yet the comma stays so that the user
        // can go on typing.
        CalculateMasses(tables(), eq, 1);
        QCOMPARE(eq[1].Mass, QString(","));
        QCOMPARE(eq[2].Mass, QString());
        QCOMPARE(eq[9].Mass, QString());
    }

    void balance_data()
    {
        QTest::addColumn<QStringList>("reactants");
        QTest::addColumn<QStringList>("products");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("holding");

        QTest::newRow("water") << QStringList{"H2:2", "O2:1"} << QStringList{"H2O:2"} << true << "" << "H, O";
        // H counts 2*2 = 4 on the left against 1*2 = 2 on the right and fails; O counts 0.5*2 = 1
        // on both sides and holds.
        QTest::newRow("trimmed comma") << QStringList{"H2: 2 ", "O2:0,5"} << QStringList{"H2O:1 "} << false
                                       << "H" << "O";
        QTest::newRow("hydrogen twice") << QStringList{"H2:2", "H2:2"} << QStringList{} << false << "H" << "";
        QTest::newRow("zero coefficient present") << QStringList{"H2:1", "O2:0"} << QStringList{"H2:1"} << true
                                                  << "" << "H, O";
        // The sides differ by 0.0000012 H atoms and still count as equal; in the next row the
        // difference is 0.000004 and they do not.
        QTest::newRow("within tolerance") << QStringList{"H2:1"} << QStringList{"H2:1.0000006"} << true << "" << "H";
        QTest::newRow("beyond tolerance") << QStringList{"H2:1"} << QStringList{"H2:1.000002"} << false << "H" << "";
        QTest::newRow("unreadable left out") << QStringList{"H2:2", "O2:x", "Unknown:1"} << QStringList{"H2:2"}
                                             << true << "" << "H";
        // The hydrate part after '*' is multiplied out: 10 H and 4 + 5 = 9 O on the left, against
        // 8 H and 4 + 4 = 8 O on the right. S and Cu are 1 on both sides. The names are not in
        // alphabetical order, so the expected texts depend on the order too.
        QTest::newRow("hydrate") << QStringList{"CuSO4*5H2O:1"} << QStringList{"CuSO4:1", "H2O:4"} << false
                                 << "H, O" << "S, Cu";
        QTest::newRow("all empty") << QStringList{} << QStringList{} << true << "" << "";
    }
    void balance()
    {
        QFETCH(QStringList, reactants);
        QFETCH(QStringList, products);
        QFETCH(bool, complete);
        QFETCH(QString, failing);
        QFETCH(QString, holding);
        const BalanceOutcome b = Balance(*our, MakeEquation(reactants, products));
        QCOMPARE(b.Complete, complete);
        QCOMPARE(b.Failing, failing);
        QCOMPARE(b.Holding, holding);
    }

    void balanceVerdict_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("anyLine");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        QTest::newRow("ok ru") << true << true << LanguageRussian << "Материальный баланс ПОЛНЫЙ" << false;
        QTest::newRow("ok en") << true << true << LanguageEnglish << "Balance Ok" << false;
        // An equation with no lines counts as complete, as the "all empty" row above shows, so
        // anyLine is what keeps the verdict blank.
        QTest::newRow("empty") << true << false << LanguageEnglish << "" << false;
        QTest::newRow("not ru") << false << true << LanguageRussian << "Материальный баланс НЕПОЛНЫЙ" << true;
        QTest::newRow("not en") << false << true << LanguageEnglish << "Balance is NOT FULL" << true;
    }
    void balanceVerdict()
    {
        QFETCH(bool, complete);
        QFETCH(bool, anyLine);
        QFETCH(int, language);
        QFETCH(QString, text);
        QFETCH(bool, red);
        const VerdictText v = BalanceVerdict(complete, anyLine, language);
        QCOMPARE(v.Text, text);
        QCOMPARE(v.Color, red ? clRed : clWindowText);
        // The verdict must be recognisable from its text alone in both languages, and a blank or
        // complete one must not be taken for an incomplete one.
        QCOMPARE(IsIncompleteBalanceText(v.Text), red);
    }
};

// Runs without a GUI application, so nothing tested here may create a widget.
QTEST_GUILESS_MAIN(TestMasses)
#include "tst_masses.moc"
