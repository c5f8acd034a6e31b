// The equation of the main window without the window: the rules of the lines
// and the verdicts, driven by the edits a user makes, on a small fixture.

#include "calculator/equationmodel.h"
#include "engine/settings.h"
#include "platform/table.h"
#include "reactioncatalog.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace vx;
using namespace vx::test;

// Needed so these enums can be test columns and be fetched with QFETCH. The macro must stand
// outside any namespace, hence the full names.
Q_DECLARE_METATYPE(vx::SolutionState)
Q_DECLARE_METATYPE(vx::BalanceState)

class TestEquationModel : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;
    // Each model gets these tables by dereferencing the pointers. The models are local to their
    // tests, so they are gone before cleanupTestCase() closes the tables.
    std::unique_ptr<Table> our, mend;

    // Runs edits written as "auto", "manual", "clear", "lock<i>", "free<i>",
    // "c<i>:<compound>", "k<i>:<coefficient>", "m<i>:<mass>"; gives how many
    // masses were refused.
    static int Run(EquationModel &m, const QStringList &edits)
    {
        int refused = 0;
        for (const QString &e : edits) {
            // Everything after the first colon: "H2" for "c1:H2", and an empty text for "k1:" or
            // "auto".
            const QString value = e.section(':', 1);
            // The line number follows a prefix of four letters for lock and free and of one letter
            // otherwise: "lock16" gives 16, "c9:H2O" gives 9. For whole words such as "auto" the
            // conversion gives 0, which isn't used.
            const int line = e.section(':', 0, 0).mid(e.startsWith("lock") || e.startsWith("free") ? 4 : 1).toInt();
            // Whole words come before single letters. Tested later, "clear" would be taken for a
            // compound edit and "manual" for a mass.
            if (e == "auto")
                m.SetAutoKoeff(true);
            else if (e == "manual")
                m.SetAutoKoeff(false);
            else if (e == "clear")
                m.Clear();
            else if (e.startsWith("lock"))
                m.SetLocked(line, true);
            else if (e.startsWith("free"))
                m.SetLocked(line, false);
            else if (e.startsWith('c'))
                m.ChooseCompound(line, value);
            else if (e.startsWith('k'))
                m.TypeCoefficient(line, value);
            else if (e.startsWith('m'))
                refused += m.TypeMass(line, value) ? 0 : 1;
            else
                qFatal("unknown edit %s", qPrintable(e));
        }
        // Only masses can be refused. The caller compares this count with the one its row expects.
        return refused;
    }
    static QString Mask(const EquationModel &m) { return LockMask(m.Lines()); }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<Fixture>();
        AddReactionCatalog(*f);
        our = f->open("OUR.DB", true);
        mend = f->open("MENDELEV.DB", true);
    }
    void cleanupTestCase()
    {
        our.reset();
        mend.reset();
        f.reset();
    }

    void rules_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("locks");
        QTest::addColumn<int>("lastLine");
        QTest::addColumn<int>("refused");
        QTest::addColumn<SolutionState>("solution");
        QTest::addColumn<BalanceState>("balance");
        const QString free(16, '-');
        // Builds the expected lock mask from line numbers: locks({5, 16}) puts a plus at positions
        // 4 and 15 of a copy of the free mask.
        auto locks = [&free](std::initializer_list<int> lines) {
            QString mask = free;
            for (int i : lines)
                mask[i - 1] = '+';
            return mask;
        };
        using S = SolutionState;
        using B = BalanceState;
        QTest::newRow("typing a coefficient locks its line")
            << QStringList{"k1:2"} << locks({1}) << 0 << 0 << S::Off << B::Empty;
        // Typing sets the lock and emptying the field doesn't take it back. Only an explicit free
        // or a clear does so in these rows.
        QTest::newRow("clearing it keeps the lock")
            << QStringList{"k1:2", "k1:"} << locks({1}) << 0 << 0 << S::Off << B::Empty;
        QTest::newRow("any text locks") << QStringList{"k3:abc"} << locks({3}) << 0 << 0 << S::Off << B::Empty;
        QTest::newRow("lock and free") << QStringList{"lock2", "free2", "lock5", "lock16"} << locks({5, 16}) << 0 << 0
                                       << S::Off << B::Empty;
        QTest::newRow("mass without a compound refused")
            << QStringList{"m1:5"} << free << 0 << 1 << S::Off << B::Empty;
        QTest::newRow("mass without a coefficient refused")
            << QStringList{"c1:H2", "m1:5"} << free << 0 << 1 << S::Off << B::Empty;
        // The zero still locks the line, because locking depends on typing and not on the value,
        // while the mass is refused.
        QTest::newRow("mass with a zero coefficient refused")
            << QStringList{"c1:H2", "k1:0", "m1:5"} << locks({1}) << 0 << 1 << S::Off << B::Empty;
        QTest::newRow("mass with an unknown compound refused")
            << QStringList{"c1:Xx9", "k1:1", "m1:5"} << locks({1}) << 0 << 1 << S::Off << B::Empty;
        // An empty mass is accepted even where a number isn't, so only the first of the two edits
        // counts as refused.
        QTest::newRow("emptying a refused mass is taken")
            << QStringList{"m1:5", "m1:"} << free << 0 << 1 << S::Off << B::Empty;
        // Coefficients found automatically don't lock their lines, so the mask stays free. The
        // last line is the one whose mass was typed.
        QTest::newRow("water: mass given, one solution")
            << QStringList{"auto", "c1:H2", "c2:O2", "c9:H2O", "m1:4"} << free << 1 << 0 << S::Unique << B::Complete;
        QTest::newRow("the given line moves to the last complete one")
            << QStringList{"auto", "c1:H2", "c2:O2", "c9:H2O", "m1:4", "m9:9"} << free << 9 << 0 << S::Unique
            << B::Complete;
        // Two independent reactions fit these compounds, 2 H2 + O2 = 2 H2O and H2 + H2O2 = 2 H2O,
        // and any mix of them balances as well.
        QTest::newRow("peroxide too: several solutions")
            << QStringList{"auto", "c1:H2", "c2:O2", "c3:H2O2", "c9:H2O"} << free << 0 << 0 << S::Several
            << B::Complete;
        QTest::newRow("nothing in common: no solution")
            << QStringList{"auto", "c1:H2", "c9:NaCl"} << free << 0 << 0 << S::None << B::Empty;
        // With 1 H2 giving 1 H2O hydrogen balances, 2 against 2, but oxygen stands at 0 against 1.
        QTest::newRow("typed coefficients that do not balance")
            << QStringList{"c1:H2", "k1:1", "c9:H2O", "k9:1"} << locks({1, 9}) << 0 << 0 << S::Off << B::Incomplete;
        // Switching to manual ends the solution verdict but keeps the coefficients found, so the
        // balance stays complete.
        QTest::newRow("automatic coefficients switched off")
            << QStringList{"auto", "c1:H2", "c2:O2", "c9:H2O", "manual"} << free << 0 << 0 << S::Off << B::Complete;
        QTest::newRow("cleared: empty and free, the given line kept")
            << QStringList{"auto", "c1:H2", "c2:O2", "c9:H2O", "m1:4", "lock2", "clear"} << free << 1 << 0 << S::Off
            << B::Empty;
    }
    void rules()
    {
        QFETCH(QStringList, edits);
        QFETCH(QString, locks);
        QFETCH(int, lastLine);
        QFETCH(int, refused);
        QFETCH(SolutionState, solution);
        QFETCH(BalanceState, balance);
        EquationModel m({*our, *mend});
        QCOMPARE(Run(m, edits), refused);
        QCOMPARE(Mask(m), locks);
        QCOMPARE(m.LastLine(), lastLine);
        QCOMPARE(m.Solution(), solution);
        QCOMPARE(m.BalanceVerdict(), balance);
        if (refused > 0)
            QVERIFY(m.Lines()[1].Mass.isEmpty());
    }

    // The solved and computed texts the window shows.
    void waterTexts()
    {
        EquationModel m({*our, *mend});
        // The 4 of H2 is 2 times a molar mass of 2, so the reaction runs once as written: O2 gets
        // 1 × 32 and H2O 2 × 18, and 4 + 32 = 36.
        Run(m, {"auto", "c1:H2", "c2:O2", "c9:H2O", "m1:4"});
        QCOMPARE(m.Lines()[1].Koeff, QString("2"));
        QCOMPARE(m.Lines()[2].Koeff, QString("1"));
        QCOMPARE(m.Lines()[9].Koeff, QString("2"));
        // The typed mass keeps the text as entered, while computed masses are written with five
        // decimals.
        QCOMPARE(m.Lines()[1].Mass, QString("4"));
        QCOMPARE(m.Lines()[2].Mass, QString("32.00000"));
        QCOMPARE(m.Lines()[9].Mass, QString("36.00000"));
        QVERIFY(m.BalanceLists().Failing.isEmpty());
        QCOMPARE(m.BalanceLists().Holding, QString("H, O"));
    }

    // The window's language switch recomputes the masses; the verdicts stay.
    void languageSwitchKeepsTheVerdicts_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::newRow("one solution") << QStringList{"auto", "c1:H2", "c2:O2", "c9:H2O"};
        QTest::newRow("no solution") << QStringList{"auto", "c1:H2", "c9:NaCl"};
        QTest::newRow("incomplete") << QStringList{"c1:H2", "k1:1", "c9:H2O", "k9:1"};
    }
    void languageSwitchKeepsTheVerdicts()
    {
        QFETCH(QStringList, edits);
        EquationModel m({*our, *mend});
        Run(m, edits);
        const SolutionState solution = m.Solution();
        const BalanceState balance = m.BalanceVerdict();
        // Language is global. It is set back before the comparisons, because a failing QCOMPARE
        // leaves the function at once and would hand English on to later tests.
        Language = LanguageEnglish;
        m.Calculate();
        Language = LanguageRussian;
        QCOMPARE(m.Solution(), solution);
        QCOMPARE(m.BalanceVerdict(), balance);
    }

    // The saved state goes through CONFIG.DB and comes back; a name that is
    // not in the lists comes back blank.
    void savedAndLoaded()
    {
        EquationModel m({*our, *mend});
        Run(m, {"auto", "c1:H2", "c2:O2", "c9:H2O", "m1:4", "k2:3", "c5:Gone", "lock12"});
        auto conf = f->open("CONFIG.DB");
        WindowPlacement placement;
        placement.Bounds = QRect(10, 20, 700, 400);
        m.Save(*conf, placement, 2);

        EquationModel back({*our, *mend});
        // The locks have a loading call of their own, made before Load(). The mask comparison
        // below shows that Load() leaves them in place.
        back.LoadLocks(*conf);
        const QStringList items = {BlankCompoundEntry(), NewCompoundEntry(1), "H2", "H2O", "O2"};
        QVERIFY(back.Load(*conf, items));
        Equation expected = m.Lines();
        expected[5].Compound = BlankCompoundEntry();
        QCOMPARE(back.Lines(), expected);
        QCOMPARE(LockMask(back.Lines()), LockMask(m.Lines()));
        QCOMPARE(back.LastLine(), 1);
        // The 2 passed to Save() is read back as English.
        QCOMPARE(ReadLanguage(*conf), LanguageEnglish);
    }

    // What the window is told to show anew.
    void changesReported()
    {
        EquationModel m({*our, *mend});
        QSignalSpy spy(&m, &EquationModel::changed);
        QVERIFY(!m.TypeMass(1, "5"));
        QCOMPARE(spy.size(), 0); // a refused mass changes nothing
        m.TypeCoefficient(3, "2");
        // One edit may report its changes in several signals, so the flags of all of them are
        // joined. The test doesn't depend on how they are divided.
        EquationModel::Changes all;
        for (const QList<QVariant> &args : spy)
            all |= args.at(0).value<EquationModel::Changes>();
        QVERIFY(all & EquationModel::Locks);
        QVERIFY(all & EquationModel::Verdicts);
        spy.clear();
        Run(m, {"c1:H2", "k1:1"});
        spy.clear();
        m.TypeMass(1, "7");
        QVERIFY(!spy.isEmpty());
        // The second argument names the line whose mass is being typed, so the window can leave
        // that field alone.
        QCOMPARE(spy.last().at(1).toInt(), 1); // the typed mass is not written back
    }
};

QTEST_GUILESS_MAIN(TestEquationModel)
#include "tst_equationmodel.moc"
