// The balancing solver: reduction of the element matrix and the coefficients
// read back from it.

#include "common/fixture.h"
#include "engine/formula.h"
#include "engine/gauss.h"

#include <QStringList>
#include <QTest>
#include <cmath>

using namespace vx;

namespace {

// The matrix the checks of this file fill and solve; it keeps what a check
// left in it until the next ClearMatrix.
BalanceMatrix Solver;

// "1:1 2:0.5 9:1" -> a solution vector; every other line 0.
std::array<double, 17> vectorOf(const QString &description)
{
    // The braces start all seventeen slots at zero, so a line the text leaves out is expected to
    // be 0, not ignored.
    std::array<double, 17> v{};
    for (const QString &part : description.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList pair = part.split(QLatin1Char(':'));
        // The number before the colon is used directly as an index, so a description must stay
        // within 0 to 16 and give a colon in every part.
        v[pair[0].toInt()] = pair[1].toDouble();
    }
    return v;
}

// Compares the shared Solver's result with the expected vector. QFAIL records the failure and
// leaves this helper, not the test that called it, so a caller that continues after the call does
// so even after a mismatch.
void compareVector(const std::array<double, 17> &expected)
{
    for (int line = 0; line <= 16; ++line) {
        // The bound is absolute: thirds typed with sixteen digits in the tables still match what
        // the elimination computes.
        if (std::fabs(Solver.SolutionVector[line] - expected[line]) > 1e-9) {
            QStringList got;
            // The non-zero entries are listed in the same "line:value" form that vectorOf reads,
            // with 17 digits so that no difference is rounded away in the message.
            for (int i = 0; i <= 16; ++i)
                if (Solver.SolutionVector[i] != 0.0)
                    got << QStringLiteral("%1:%2").arg(i).arg(Solver.SolutionVector[i], 0, 'g', 17);
            QFAIL(qPrintable(QStringLiteral("line %1: got %2, want %3 (whole vector %4)")
                                 .arg(line)
                                 .arg(Solver.SolutionVector[line], 0, 'g', 17)
                                 .arg(expected[line], 0, 'g', 17)
                                 .arg(got.join(QLatin1Char(' ')))));
        }
    }
}

// The rows of a matrix ("2 0 -2; 0 2 -1") spread over the element rows, with
// the lines of its columns ("1 2 9", 0 for the locked lines' column).
void loadMatrix(const QString &columns, const QString &rows)
{
    // Clearing puts MatrixCols back to 0, so the loop below can count columns up from there, and
    // MatrixRows to the full 110, so the scattered rows lie inside the range to be solved.
    Solver.ClearMatrix();
    const QStringList lines = columns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // Counting up before storing makes the columns start at 1; index 0 is not filled.
        ++Solver.MatrixCols;
        Solver.ColumnLine[Solver.MatrixCols] = std::uint8_t(line.toInt());
    }
    const QStringList rowTexts = rows.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Rows land at 1, 14, 27, 40 and so on, which leaves empty rows between them for
    // RemoveZeroRows to clear away. At most nine rows fit: the ninth goes to 105, a tenth would go
    // to 118, past row 110.
    for (int r = 0; r < rowTexts.size(); ++r) {
        const QStringList values = rowTexts[r].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int j = 0; j < values.size(); ++j)
            Solver.ReactionMatrix[1 + 13 * r][j + 1] = values[j].toDouble();
    }
}

// Runs the three steps on the loaded matrix in place, and the order matters: the empty rows go
// first, the rest is reduced, and the result is read back last. Afterwards the matrix holds the
// reduced form, so the original has to be loaded again by anyone who needs it.
void solve()
{
    Solver.RemoveZeroRows();
    Solver.EliminateMatrix();
    Solver.BackSubstitute();
}

// The balance as the main window writes it: "1:H2 9:H2O" puts a free line's
// compound into a column of its own (starting substances, lines 1-8, added,
// products subtracted); "1=2:H2" is a locked line with coefficient 2, which
// goes into the one constant column.
void loadBalance(const QString &equation)
{
    Solver.ClearMatrix();
    struct Locked {
        int line;
        double coeff;
        TComposition comp;
    };
    // Locked parts are gathered first and entered after the loop, because they share one column
    // that follows those of the free lines wherever they stood in the text.
    QVector<Locked> locked;
    for (const QString &part : equation.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int colon = part.indexOf(QLatin1Char(':'));
        const QString head = part.left(colon);
        TComposition comp;
        if (!ParseFormula(part.mid(colon + 1), comp))
            QFAIL(qPrintable("bad formula in " + part));
        if (head.contains(QLatin1Char('='))) {
            locked.append({head.section(QLatin1Char('='), 0, 0).toInt(), head.section(QLatin1Char('='), 1).toDouble(), comp});
            continue;
        }
        const int line = head.toInt();
        ++Solver.MatrixCols;
        Solver.ColumnLine[Solver.MatrixCols] = std::uint8_t(line);
        // Slots without an element are passed over. Amounts are added, so an element held in
        // several slots is summed. For "1:H2 9:H2O" hydrogen's row gets 2 and -2, oxygen's row 0
        // and -1.
        for (const auto &slot : comp)
            if (slot.Elem > 0)
                Solver.ReactionMatrix[slot.Elem][Solver.MatrixCols] += line <= 8 ? slot.Koeff : -slot.Koeff;
    }
    // The column is added only when something is locked; an empty one would count as one more free
    // unknown and make a unique solution look ambiguous. Its line number 0 keeps its factor in
    // slot 0 of the solution. "1=2:H2" puts 2 * 2 = 4 into hydrogen's row, "9=4:H2O" puts -8 there
    // and -4 into oxygen's.
    if (!locked.isEmpty()) {
        ++Solver.MatrixCols;
        Solver.ColumnLine[Solver.MatrixCols] = 0;
        for (const Locked &l : locked)
            for (const auto &slot : l.comp)
                if (slot.Elem > 0)
                    Solver.ReactionMatrix[slot.Elem][Solver.MatrixCols] +=
                        (l.line <= 8 ? 1 : -1) * slot.Koeff * l.coeff;
    }
}

} // namespace

// Every check loads the shared Solver itself before reading it, so none depends on the matrix
// another one left. The table-driven pairs cover whole solutions; the remaining checks look at
// single operations and at the state kept between solves.
class TestGauss : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_fixture = new test::Fixture; }
    void cleanupTestCase()
    {
        delete m_fixture;
        m_fixture = nullptr;
    }

    void matrix_data();
    void matrix();
    void balance_data();
    void balance();
    void clearMatrix();
    void noSolutionKeepsVector();
    void tolerance();
    void rowAndColumnOperations();

private:
    // Owned by the class: created before the first check and deleted after the last one, so it
    // outlives all uses of the formula code.
    test::Fixture *m_fixture = nullptr;
};

// rowsLeft and colsLeft give the size after the solve. In the solvable rows a unique result has
// exactly one column more than rows; each further column is another free unknown, which is set to
// 1.
void TestGauss::matrix_data()
{
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("rowsLeft");
    QTest::addColumn<int>("colsLeft");

    QTest::newRow("hydrogen and oxygen to water")
        << "1 2 3" << "2 0 -2; 0 2 -1" << true << true << "1:1 2:0.5 3:1" << 2 << 3;
    QTest::newRow("no element left, one column") << "5" << "" << true << true << "5:1" << 0 << 1;
    QTest::newRow("no element left, three columns")
        << "1 2 9" << "" << true << false << "1:1 2:1 9:1" << 0 << 3;
    // Both free lines are 1, so 2 * x1 = 2 + 2 gives 2 and 2 * x2 = 1 + 2 gives 1.5.
    QTest::newRow("two free variables")
        << "1 2 9 10" << "2 0 -2 -2; 0 2 -1 -2" << true << false << "1:2 2:1.5 9:1 10:1" << 2 << 4;
    QTest::newRow("shares no element: column removed")
        << "1 2 3 4" << "2 0 -2 0; 0 2 -1 0; 0 0 0 1" << true << true << "1:1 2:0.5 3:1" << 2 << 3;
    QTest::newRow("singletons empty the matrix") << "1 9" << "2 -2; 0 -1" << false << false << "" << 0 << 0;
    QTest::newRow("over-determined") << "1 9" << "1 -1; 1 -1; 0 -1" << false << false << "" << 0 << 0;
    // The determinant is 2, so only the zero vector satisfies the rows.
    QTest::newRow("square, full rank") << "1 2 3" << "1 0 1; 1 1 0; 0 1 1" << false << false << "" << 0 << 0;
    QTest::newRow("no column at all") << "" << "1; 2" << false << false << "" << 0 << 0;
    QTest::newRow("pivots found by swapping rows")
        << "3 1 2" << "0 2 -1; 0 0 1; 1 -1 0" << false << false << "" << 0 << 0;
    QTest::newRow("pivot found by swapping columns")
        << "1 2 3" << "1 1 0; 1 1 1" << true << true << "1:-1 2:1" << 1 << 2;
    QTest::newRow("zero column is free")
        << "1 4 9" << "2 0 -2" << true << false << "1:1 4:1 9:1" << 1 << 3;
    QTest::newRow("rows spread over many elements")
        << "1 2 9 10 11"
        << "1 0 -1 0 0; 0 1 0 -1 0; 1 1 0 0 -1; 2 0 -2 0 0; 0 3 0 -3 0" << true << false
        << "2:1 10:1 11:1" << 3 << 5;
    // Locked lines' column as pivot.
    QTest::newRow("constant column pivot, exact zero")
        << "0 1 2" << "1 1 -1" << false << false << "" << 1 << 3;
    // Here 2 * x0 + 1 + 1 = 0 gives -1, which is accepted. In the case above, 1 - 1 leaves x0 at
    // 0: the locked lines would drop out, so that is no solution.
    QTest::newRow("constant column pivot, non-zero")
        << "0 1 2" << "2 1 1" << true << false << "0:-1 1:1 2:1" << 1 << 3;
    // As the last column the constant one is free and set to 1, so 2 * x1 = 4 gives the locked
    // scale directly.
    QTest::newRow("constant column free")
        << "1 0" << "2 -4" << true << true << "0:1 1:2" << 1 << 2;
}

void TestGauss::matrix()
{
    QFETCH(QString, columns);
    QFETCH(QString, rows);
    QFETCH(bool, found);
    QFETCH(bool, unique);
    QFETCH(QString, expected);
    QFETCH(int, rowsLeft);
    QFETCH(int, colsLeft);

    loadMatrix(columns, rows);
    solve();
    QCOMPARE(Solver.SolutionFound, found);
    QCOMPARE(Solver.MatrixRows, rowsLeft);
    QCOMPARE(Solver.MatrixCols, colsLeft);
    // After a failed solve the vector still holds an earlier result, so comparing it would say
    // nothing; the sizes above are checked in both cases.
    if (found) {
        QCOMPARE(Solver.SolutionUnique, unique);
        compareVector(vectorOf(expected));
    }
}

// The coefficients are not whole numbers: the last free column is set to 1 and the others follow
// from it. Tables of whole numbers would have to be divided by their last coefficient first.
void TestGauss::balance_data()
{
    QTest::addColumn<QString>("equation");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<QString>("expected");

    QTest::newRow("water") << "1:H2 2:O2 9:H2O" << true << true << "1:1 2:0.5 9:1";
    // The usual 2, 16, 2, 2, 5, 8 divided by the 8 of water.
    QTest::newRow("permanganate and hydrochloric acid")
        << "1:KMnO4 2:HCl 9:KCl 10:MnCl2 11:Cl2 12:H2O" << true << true
        << "1:0.25 2:2 9:0.25 10:0.25 11:0.625 12:1";
    QTest::newRow("hydrate loses water")
        << "1:CuSO4*5H2O 9:CuSO4 10:H2O" << true << true << "1:0.2 9:0.2 10:1";
    QTest::newRow("complex salt")
        << "1:FeCl3 2:K4[Fe(CN)6] 9:Fe4[Fe(CN)6]3 10:KCl" << true << true
        << "1:0.3333333333333333 2:0.25 9:0.08333333333333333 10:1";
    QTest::newRow("spectator compound removed")
        << "1:H2 2:O2 3:NaCl 9:H2O" << true << true << "1:1 2:0.5 9:1";
    QTest::newRow("water and peroxide: several solutions")
        << "1:H2 2:O2 9:H2O 10:H2O2" << true << false << "1:2 2:1.5 9:1 10:1";
    QTest::newRow("two compounds sharing nothing") << "1:NaCl 9:H2O" << false << false << "";
    QTest::newRow("no way to balance") << "1:H2 9:H2O" << false << false << "";
    // Hydrogen's row reads 4 * x0 - 2 * x9 = 0, so with x0 = 1 water gets 2 and oxygen 1.
    QTest::newRow("locked hydrogen")
        << "1=2:H2 2:O2 9:H2O" << true << true << "0:1 2:1 9:2";
    QTest::newRow("locked water")
        << "1:H2 2:O2 9=4:H2O" << true << true << "0:1 1:4 2:2";
    // Hydrogen asks for one water, oxygen for two, so no factor for the locked column other than 0
    // fits.
    QTest::newRow("locked lines contradict") << "1=1:H2 2=1:O2 9:H2O" << false << false << "";
    // Sodium stands in the constant column alone, which forces that column to 0. The free lines
    // still balance among themselves, so slot 0 is 0 here and not 1.
    QTest::newRow("locked element missing among the free")
        << "1=1:NaCl 2:H2 9:H2" << true << true << "2:1 9:1";
    // Fills all sixteen lines. The five noble gases each stand alone and become 0; the
    // permanganate reaction, the salt and the carbonate balance independently of one another, so
    // the solution is not unique.
    QTest::newRow("sixteen lines")
        << "1:KMnO4 2:FeSO4 3:H2SO4 4:NaCl 5:CaCO3 6:Ar 7:He 8:Ne "
           "9:K2SO4 10:MnSO4 11:Fe2(SO4)3 12:H2O 13:NaCl 14:CaCO3 15:Xe 16:Kr"
        << true << false << "1:0.25 2:1.25 3:1 4:1 5:1 9:0.125 10:0.25 11:0.625 12:1 13:1 14:1";
}

void TestGauss::balance()
{
    QFETCH(QString, equation);
    QFETCH(bool, found);
    QFETCH(bool, unique);
    QFETCH(QString, expected);

    loadBalance(equation);
    solve();
    QCOMPARE(Solver.SolutionFound, found);
    if (!found)
        return;
    QCOMPARE(Solver.SolutionUnique, unique);
    compareVector(vectorOf(expected));

    // Every element balances with the coefficients found.
    const auto solution = Solver.SolutionVector;
    // The solve has reduced the matrix, so the element rows are built afresh to test the
    // coefficients against the real equation. In the locked cases slot 0 weights the constant
    // column: locked hydrogen gives 4 * 1 - 2 * 2 = 0.
    loadBalance(equation);
    for (int r = 1; r <= MatrixMaxRows; ++r) {
        double sum = 0.0;
        for (int j = 1; j <= Solver.MatrixCols; ++j)
            sum += Solver.ReactionMatrix[r][j] * solution[Solver.ColumnLine[j]];
        if (std::fabs(sum) > 1e-9)
            QFAIL(qPrintable(QStringLiteral("element %1 is off by %2").arg(r).arg(sum)));
    }
}

void TestGauss::clearMatrix()
{
    loadMatrix("1 2 3", "2 0 -2; 0 2 -1");
    solve();
    QVERIFY(Solver.SolutionFound);
    // A value in the last row and column shows that clearing reaches the very end of the array,
    // which the small matrix above does not touch.
    Solver.ReactionMatrix[110][16] = 5;
    Solver.ClearMatrix();
    QVERIFY(!Solver.SolutionFound);
    QCOMPARE(Solver.MatrixRows, 110);
    QCOMPARE(Solver.MatrixCols, 0);
    for (int r = 0; r <= 110; ++r)
        for (int j = 0; j <= 16; ++j)
            QCOMPARE(Solver.ReactionMatrix[r][j], 0.0);
    for (int j = 0; j <= 16; ++j)
        QCOMPARE(int(Solver.ColumnLine[j]), 0);
    // The last results stay readable.
    QVERIFY(Solver.SolutionUnique);
    compareVector(vectorOf("1:1 2:0.5 3:1"));
}

void TestGauss::noSolutionKeepsVector()
{
    loadMatrix("1 2 9", "2 0 -2; 0 2 -1");
    solve();
    QVERIFY(Solver.SolutionFound);
    loadMatrix("1 9", "2 -2; 0 -1");
    solve();
    QVERIFY(!Solver.SolutionFound);
    compareVector(vectorOf("1:1 2:0.5 9:1"));
}

void TestGauss::tolerance()
{
    // Rounding leaves 0.1 + 0.2 - 0.3 at about -5.55e-17 instead of 0: the
    // locked lines' column still comes out zero, so there is no solution
    // (scaling by the noise would give coefficients near 1e16).
    struct Case {
        const char *rows;
        bool found;
    };
    // The unsolvable rows come first: a failed solve can keep the earlier vector, so after a
    // solvable row slot 0 might still hold that row's value. The fourth row gives x0 = -(0.1 + 0.2
    // - 0.29), about -0.01, the last one -1e-9; both lie clearly above the noise.
    const Case cases[] = {
        {"1 0.1 0.2 -0.3", false},
        {"1 0.3 -0.1 -0.2", false},
        {"3 0.7 0.1 -0.8", false},
        {"1 0.1 0.2 -0.29", true},
        {"1 1e-9 0 0", true},
    };
    for (const Case &c : cases) {
        loadMatrix("0 1 2 3", QString::fromLatin1(c.rows));
        solve();
        QVERIFY2(Solver.SolutionFound == c.found, c.rows);
        if (c.found)
            QVERIFY2(std::fabs(Solver.SolutionVector[0]) > 1e-11 && std::fabs(Solver.SolutionVector[0]) < 1, c.rows);
        else
            QCOMPARE(Solver.SolutionVector[0], 0.0);
    }

    // Entries within the tolerance count as zero: the row goes, the column
    // stays free.
    loadMatrix("1 2", "1 -1; 5e-12 0");
    solve();
    QVERIFY(Solver.SolutionFound);
    QCOMPARE(Solver.MatrixRows, 1);
    compareVector(vectorOf("1:1 2:1"));
    // Just above it they are real: the second row forces line 1 to 0.
    loadMatrix("1 2 3", "1 -1 0; 2e-11 0 0; 0 1 -1");
    solve();
    QVERIFY(!Solver.SolutionFound);
}

void TestGauss::rowAndColumnOperations()
{
    loadMatrix("1 2 3 4", "1 2 3 4; 0 0 0 0; 5 6 7 8");
    // Loading leaves the count at 110; ending it at the last filled row makes the shift caused by
    // a deletion easy to follow.
    Solver.MatrixRows = 27; // rows 1, 14, 27 hold the values
    // The start value shows that CountNonZero leaves the position alone when a row has no entry,
    // and otherwise stores the last non-zero column.
    int last = -1;
    QCOMPARE(Solver.CountNonZero(14, last), 0);
    QCOMPARE(last, -1);
    QCOMPARE(Solver.CountNonZero(1, last), 4);
    QCOMPARE(last, 4);
    QVERIFY(Solver.IsZeroRow(14));
    QVERIFY(!Solver.IsZeroRow(27));

    // Column and line number have to move together, or a coefficient would be written to the wrong
    // line. Row 27 turns from 5 6 7 8 into 8 6 7 5.
    Solver.SwapColumns(1, 4);
    QCOMPARE(int(Solver.ColumnLine[1]), 4);
    QCOMPARE(int(Solver.ColumnLine[4]), 1);
    QCOMPARE(Solver.ReactionMatrix[27][1], 8.0);
    QCOMPARE(Solver.ReactionMatrix[27][4], 5.0);

    Solver.DeleteRowAndColumn(14, 2);
    QCOMPARE(Solver.MatrixRows, 26);
    QCOMPARE(Solver.MatrixCols, 3);
    QCOMPARE(int(Solver.ColumnLine[1]), 4);
    QCOMPARE(int(Solver.ColumnLine[2]), 3);
    QCOMPARE(int(Solver.ColumnLine[3]), 1);
    // Row 27 moved up to 26, with column 2 gone.
    QCOMPARE(Solver.ReactionMatrix[26][1], 8.0);
    QCOMPARE(Solver.ReactionMatrix[26][2], 7.0);
    QCOMPARE(Solver.ReactionMatrix[26][3], 5.0);

    Solver.SwapRows(1, 26);
    QCOMPARE(Solver.ReactionMatrix[1][1], 8.0);
    QCOMPARE(Solver.ReactionMatrix[26][1], 4.0);

    // The row is empty, and 0 can mean "no pivot" because real columns start at 1.
    QCOMPARE(Solver.FindPivotColumn(14), 0);
    QVERIFY(!Solver.SwapPivotColumn(14));
    Solver.ReactionMatrix[2][3] = 2;
    QCOMPARE(Solver.FindPivotColumn(2), 3);
    Solver.ReactionMatrix[3][1] = 9; // left of the row's own column: no pivot
    QCOMPARE(Solver.FindPivotColumn(3), 0);
    Solver.ReactionMatrix[3][3] = 1.5e-11; // just above the tolerance
    QCOMPARE(Solver.FindPivotColumn(3), 3);
    // The pivot of row 2 is in column 3, so columns 2 and 3 change places and the line order 4 3 1
    // becomes 4 1 3.
    QVERIFY(Solver.SwapPivotColumn(2));
    QCOMPARE(int(Solver.ColumnLine[2]), 1);
    QCOMPARE(int(Solver.ColumnLine[3]), 3);
}

QTEST_GUILESS_MAIN(TestGauss)
#include "tst_gauss.moc"
