// Automatic coefficients: matrix from the lines, solve, whole-number scaling,
// verdicts and the reasons shown when there is no solution.

#include "calculator/autocoeff.h"
#include "engine/gauss.h"
#include "engine/settings.h"
#include "platform/table.h"
#include "reactioncatalog.h"

#include <QtTest>
#include <memory>

using namespace vx;
using namespace vx::test;

// Solves small equations against a compound table built by the fixture. The table is opened once
// and shared by the tests, which change only their own Equation objects.
class TestAutoCoeff : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;
    // Declared after the fixture so that it is destroyed first: the table lies in the fixture's
    // folder and must be closed before that goes. cleanupTestCase() keeps the same order.
    std::unique_ptr<Table> our;

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<Fixture>();
        // The compounds go in before OUR.DB is opened for the tests.
        AddReactionCatalog(*f);
        our = f->open("OUR.DB");
    }
    void cleanupTestCase()
    {
        our.reset();
        f.reset();
    }

    // The expected texts list the reactants first, then the products, with an empty text for a
    // line that gets no coefficient. Where found is false, unique is not compared.
    void solve_data()
    {
        QTest::addColumn<QStringList>("reactants");
        QTest::addColumn<QStringList>("products");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("unique");

        // Hydrogen gives 2a = 2c and oxygen 2b = c, so the ratio is 1 : 0.5 : 1, and doubling
        // makes it whole: 2, 1, 2.
        QTest::newRow("water") << QStringList{"H2", "O2"} << QStringList{"H2O"}
                               << QStringList{"2", "1", "2"} << true << true;
        QTest::newRow("methane burns") << QStringList{"CH4", "O2"} << QStringList{"CO2", "H2O"}
                                       << QStringList{"1", "2", "1", "2"} << true << true;
        QTest::newRow("rust") << QStringList{"Fe", "O2"} << QStringList{"Fe2O3"}
                              << QStringList{"4", "3", "2"} << true << true;
        QTest::newRow("hydrate") << QStringList{"CuSO4*5H2O"} << QStringList{"CuSO4", "H2O"}
                                 << QStringList{"1", "1", "5"} << true << true;
        QTest::newRow("complex salt") << QStringList{"FeCl3", "KCN"} << QStringList{"K3[Fe(CN)6]", "KCl"}
                                      << QStringList{"1", "6", "1", "3"} << true << true;
        // Chlorine shows the balance: 16 from HCl against 2 in KCl, 4 in MnCl2 and 10 in Cl2.
        QTest::newRow("permanganate") << QStringList{"KMnO4", "HCl"}
                                      << QStringList{"KCl", "MnCl2", "Cl2", "H2O"}
                                      << QStringList{"2", "16", "2", "2", "5", "8"} << true << true;
        // Four unknowns and two elements leave more freedom than a common factor, so the solution
        // is not unique. One is written all the same: 8 hydrogen and 6 oxygen atoms on both sides.
        QTest::newRow("under-determined") << QStringList{"H2", "O2"} << QStringList{"H2O", "H2O2"}
                                          << QStringList{"4", "3", "2", "2"} << true << false;
        // Water shares no element with the rest: its column goes, it gets no coefficient.
        QTest::newRow("bystander") << QStringList{"Na", "Cl2"} << QStringList{"NaCl", "H2O"}
                                   << QStringList{"2", "1", "2", ""} << true << true;
        // Oxygen stands on one side only, which forces the water to zero, and an all-zero answer
        // does not count as a solution.
        QTest::newRow("over-determined") << QStringList{"H2O"} << QStringList{"H2"}
                                         << QStringList{"", ""} << false << false;
        // The matrix is still built here, unlike in fewerThanTwoColumns(): two compounds are
        // found, but no coefficients can balance them.
        QTest::newRow("nothing shared") << QStringList{"NaCl"} << QStringList{"H2O"}
                                        << QStringList{"", ""} << false << false;
        // A name that is not in the table is left out of the matrix, and the other lines are
        // solved without it.
        QTest::newRow("unknown compound") << QStringList{"H2", "O2", "Unobtainium"} << QStringList{"H2O"}
                                          << QStringList{"2", "1", "", "2"} << true << true;
        // Every line on the product side: the vote turns the signs so most are positive.
        QTest::newRow("sign vote") << QStringList{} << QStringList{"H2", "O2", "H2O"}
                                   << QStringList{"2", "1", "-2"} << true << true;
        // A line on the wrong side gets a minus: -2 H2 + 2 H2O = O2. Two positive values outvote
        // the negative one, so the signs stay.
        QTest::newRow("negative reactant") << QStringList{"H2", "H2O"} << QStringList{"O2"}
                                           << QStringList{"-2", "2", "1"} << true << true;
        QTest::newRow("locked reactant") << QStringList{"H2:2*", "O2"} << QStringList{"H2O"}
                                         << QStringList{"2", "1", "2"} << true << true;
        // A locked value fixes the scale. Doubling to get rid of 1.5 would turn the locked 3 into
        // 6, so the fraction stays.
        QTest::newRow("locked 3") << QStringList{"H2:3*", "O2"} << QStringList{"H2O"}
                                  << QStringList{"3", "1.5", "3"} << true << true;
        // Spaces are ignored when the number is read, but the locked text itself is kept as typed.
        QTest::newRow("locked trimmed") << QStringList{"H2: 4 *", "O2"} << QStringList{"H2O"}
                                        << QStringList{" 4 ", "2", "4"} << true << true;
        // A comma is read as a decimal separator. The locked text keeps it, while the computed
        // coefficients are written with a point.
        QTest::newRow("locked product comma") << QStringList{"H2", "O2"} << QStringList{"H2O:0,5*"}
                                              << QStringList{"0.5", "0.25", "0,5"} << true << true;
        // 2 H2 can only give 2 H2O, but the water is locked at 1. The free oxygen line stays
        // empty.
        QTest::newRow("locked contradiction") << QStringList{"H2:2*", "O2"} << QStringList{"H2O:1*"}
                                              << QStringList{"2", "", "1"} << false << false;
        // A locked coefficient emptied while typing takes no part and keeps its text.
        QTest::newRow("locked empty") << QStringList{"H2", "O2", "CO2:*"} << QStringList{"H2O"}
                                      << QStringList{"2", "1", "", "2"} << true << true;
        QTest::newRow("locked no number") << QStringList{"H2", "O2"} << QStringList{"H2O", "CO2:-*"}
                                          << QStringList{"2", "1", "2", "-"} << true << true;
        // Locked but without a compound: not fixed, coefficient emptied.
        QTest::newRow("locked without compound") << QStringList{"H2", "O2", ":5*"} << QStringList{"H2O"}
                                                 << QStringList{"2", "1", "", "2"} << true << true;
    }
    // SolveCoefficients() writes the coefficients into the equation it is given, so the result is
    // read back from eq and the outcome holds just the verdict.
    void solve()
    {
        QFETCH(QStringList, reactants);
        QFETCH(QStringList, products);
        QFETCH(QStringList, expected);
        QFETCH(bool, found);
        QFETCH(bool, unique);
        Equation eq = MakeEquation(reactants, products);
        const SolveOutcome s = SolveCoefficients(*our, eq);
        QVERIFY(s.Built);
        QCOMPARE(s.SolutionFound, found);
        if (found)
            QCOMPARE(s.SolutionUnique, unique);
        if (!found) {
            // Nothing is written without a solution: free lines keep their (empty) text.
            Equation before = MakeEquation(reactants, products);
            // Compares the whole equation, so a failed solve may not touch a locked line either.
            QCOMPARE(eq, before);
        }
        QCOMPARE(Coefficients(eq, int(reactants.size()), int(products.size())), expected);
    }

    // Only compounds found in the table make columns, so the row with H2O and an unknown name has
    // one, not two. The typed coefficients are there to show that they survive.
    void fewerThanTwoColumns_data()
    {
        QTest::addColumn<QStringList>("reactants");
        QTest::addColumn<QStringList>("products");
        QTest::newRow("one line") << QStringList{"H2O:7"} << QStringList{};
        QTest::newRow("one found") << QStringList{"H2O:7", "Unknown:3"} << QStringList{};
        QTest::newRow("empty") << QStringList{} << QStringList{};
        QTest::newRow("one locked only") << QStringList{"H2:2*"} << QStringList{};
    }
    void fewerThanTwoColumns()
    {
        QFETCH(QStringList, reactants);
        QFETCH(QStringList, products);
        Equation eq = MakeEquation(reactants, products);
        const Equation before = eq;
        const SolveOutcome s = SolveCoefficients(*our, eq);
        QVERIFY(!s.Built);
        QVERIFY(!s.SolutionFound);
        QCOMPARE(eq, before);
        // An equation too small to build gets the same verdict as one without a solution. The last
        // argument is the language.
        QCOMPARE(SolutionVerdict(true, s.SolutionFound, s.SolutionUnique, 2).Text, QString("No solution"));
    }

    // The multiplier makes the values whole and carries the sign of the majority. For 0.25 and 1/3
    // it is 12, giving 3 and 4; for -1, -0.5 and 1 it is -2, giving 2, 1 and -2. When no fitting
    // factor is found, as for 1/23, the values are left alone with 1.
    void multiplier_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("multiplier");
        QTest::newRow("halves") << QList<double>{1, 0.5, 1} << 2.0;
        QTest::newRow("thirds") << QList<double>{1.0 / 3, 1, 2.0 / 3} << 3.0;
        QTest::newRow("whole") << QList<double>{1, 2, 3} << 1.0;
        QTest::newRow("negative vote") << QList<double>{-1, -0.5, 1} << -2.0;
        QTest::newRow("tie keeps positive") << QList<double>{-1, 1} << 1.0;
        QTest::newRow("beyond 19") << QList<double>{1.0 / 23, 1} << 1.0;
        QTest::newRow("mixed") << QList<double>{0.25, 1.0 / 3} << 12.0;
    }
    void multiplier()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, multiplier);
        // Values go in from index 1. Slot 0 and the slots after the last value stay zero, and
        // zeros must not count in the sign vote.
        std::array<double, 17> v{};
        for (int i = 0; i < values.size(); ++i)
            v[size_t(i + 1)] = values[i];
        QCOMPARE(double(WholeNumberMultiplier(v)), multiplier);
    }

    // Six decimals at most, with trailing zeros cut. The rows 10 and 100 guard the zeros before
    // the decimal point, and 4e-7 rounds to nothing in either sign, giving an empty text and not
    // "0" or "-0".
    void coefficientText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("2") << 2.0 << "2";
        QTest::newRow("0.5") << 0.5 << "0.5";
        QTest::newRow("10") << 10.0 << "10";
        QTest::newRow("100") << 100.0 << "100";
        QTest::newRow("1/3") << 1.0 / 3 << "0.333333";
        QTest::newRow("1/23") << 1.0 / 23 << "0.043478";
        QTest::newRow("-1.25") << -1.25 << "-1.25";
        QTest::newRow("tiny") << 4e-7 << "";
        QTest::newRow("tiny negative") << -4e-7 << "";
        QTest::newRow("zero") << 0.0 << "";
    }
    void coefficientText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(CoefficientText(value), text);
    }

    // With automatic coefficients off there is no text and the colour is left alone, whatever the
    // other flags say. The row "none en" sets unique without found: found has to be looked at
    // first.
    void verdicts_data()
    {
        QTest::addColumn<bool>("autoKoeff");
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("unique");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        QTest::newRow("off ru") << false << true << true << LanguageRussian << "" << false;
        QTest::newRow("off en") << false << false << false << LanguageEnglish << "" << false;
        QTest::newRow("one ru") << true << true << true << LanguageRussian << "Решение единственно" << false;
        QTest::newRow("one en") << true << true << true << LanguageEnglish << "One Solution" << false;
        QTest::newRow("several ru") << true << true << false << LanguageRussian << "Решение НЕ единственно" << false;
        QTest::newRow("several en") << true << true << false << LanguageEnglish << "Several solutions" << false;
        QTest::newRow("none ru") << true << false << false << LanguageRussian << "Решение отсутствует" << true;
        QTest::newRow("none en") << true << false << true << LanguageEnglish << "No solution" << true;
    }
    void verdicts()
    {
        QFETCH(bool, autoKoeff);
        QFETCH(bool, found);
        QFETCH(bool, unique);
        QFETCH(int, language);
        QFETCH(QString, text);
        QFETCH(bool, red);
        const VerdictText v = SolutionVerdict(autoKoeff, found, unique, language);
        QCOMPARE(v.Text, text);
        QCOMPARE(v.SetsColor, autoKoeff);
        // Color is compared only where the verdict claims to set it.
        if (v.SetsColor)
            QCOMPARE(v.Color, red ? clRed : clWindowText);
    }

    void reasons_data()
    {
        QTest::addColumn<QStringList>("reactants");
        QTest::addColumn<QStringList>("products");
        QTest::addColumn<QString>("reactantsOnly");
        QTest::addColumn<QString>("productsOnly");
        QTest::addColumn<bool>("valence");
        QTest::addColumn<bool>("free");
        // Elements that stand on one side only are reason enough, so neither piece of advice is
        // added.
        QTest::newRow("nothing shared") << QStringList{"NaCl"} << QStringList{"H2O"} << "Na, Cl" << "H, O"
                                        << false << false;
        QTest::newRow("two locked") << QStringList{"H2:2*", "O2"} << QStringList{"H2O:1*"} << "" << ""
                                    << false << true;
        // The locked lines hold 6 hydrogen and 2 oxygen atoms: hydrogen asks for 3 H2O, oxygen for
        // 2. Freed, the equation has the solution 1, 1, 2, hence the advice to free a coefficient.
        QTest::newRow("one locked") << QStringList{"H2:2*", "H2O2:1*"} << QStringList{"H2O"} << "" << ""
                                    << false << true;
        // Both elements stand on both sides and nothing is locked, yet hydrogen wants 1 : 1 and
        // oxygen 2 : 1. What remains is the valence advice.
        QTest::newRow("valence") << QStringList{"H2O"} << QStringList{"H2O2"} << "" << ""
                                 << true << false;
    }
    void reasons()
    {
        QFETCH(QStringList, reactants);
        QFETCH(QStringList, products);
        QFETCH(QString, reactantsOnly);
        QFETCH(QString, productsOnly);
        QFETCH(bool, valence);
        QFETCH(bool, free);
        Equation eq = MakeEquation(reactants, products);
        const NoSolutionReasons r = ExplainNoSolution(SolveCoefficients(*our, eq));
        QCOMPARE(r.ReactantsOnly, reactantsOnly);
        QCOMPARE(r.ProductsOnly, productsOnly);
        // The flags follow the lists: a list is shown exactly when it names an element.
        QCOMPARE(r.ShowReactantsOnly, !reactantsOnly.isEmpty());
        QCOMPARE(r.ShowProductsOnly, !productsOnly.isEmpty());
        QCOMPARE(r.ShowValenceAdvice, valence);
        QCOMPARE(r.ShowFreeAdvice, free);
    }

    // Fixed lines count only with a found compound and a numeric coefficient.
    void numFixed()
    {
        // Counted are H2 with 2 and the water with " 1 ", whose spaces do not matter. The others
        // drop out for an empty coefficient, an unknown name, no name, the text "x", and CO2 for
        // not being locked.
        Equation eq = MakeEquation({"H2:2*", "O2:*", "Unknown:3*", ":4*", "H2O:x*"}, {"H2O: 1 *", "CO2:5"});
        QCOMPARE(GetNumFixed(*our, eq), 2);
        // The solver has to report the same count as the separate function.
        QCOMPARE(SolveCoefficients(*our, eq).NumFixed, 2);
    }
};

// No widgets are used here, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestAutoCoeff)
#include "tst_autocoeff.moc"
