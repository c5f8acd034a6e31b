// The tables the build ships in the runnable folder: the periodic table, the
// starter compounds and the saved-state records.  Read only, never changed.
#include "engine/compounds.h"
#include "engine/formula.h"
#include "engine/gauss.h"
#include "engine/mendun.h"
#include "engine/schema.h"
#include "platform/table.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace vx;

namespace {

// Checks the shipped tables for sound contents, for agreement with the formula parser and the
// balance solver, and for how the program that builds them treats bad input and user changes.
// initTestCase reads the periodic table once into elements, and the element tests then index it by
// atomic number. The other tests open the tables they need through openShipped. Tests that run the
// build program point it at a temporary folder, so the folder named by Dist serves only as a
// source.
const QString Dist = QStringLiteral(VX_DIST_DIR);

// Folder, file and read-only mode are set while the table is still closed. The caller owns the
// result, and each call has its own record position, so two tests never share a cursor.
std::unique_ptr<Table> openShipped(const QString &file)
{
    auto t = std::make_unique<Table>();
    t->setDatabaseName(Dist);
    t->setTableName(file);
    t->setReadOnly(true);
    t->Open();
    return t;
}

// The picker's button of a grid place, as the picker window lays it out.
QRect pickerButton(int row, int col)
{
    // Indexed by the row number, which counts from 1, so entry 0 is filler. Rows 1 to 10 stand 24
    // pixels apart and the buttons are 25 high, so neighbours share a one-pixel border.
    static const int rowTop[13] = {0, 8, 32, 56, 80, 104, 128, 152, 176, 200, 224, 264, 296};
    // Rows 11 and 12 use narrower buttons so that fifteen fit: the last starts at 14 * 33 + 24 =
    // 486 and ends at 520, the same right edge as column 11 of the main rows (10 * 45 + 24 + 46).
    if (row <= 10)
        return QRect((col - 1) * 45 + 24, rowTop[row], 46, 25);
    return QRect((col - 1) * 33 + 24, rowTop[row], 34, 25);
}

// An unreadable file gives an empty array, so equal results alone do not prove that a file exists.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Holds the periodic table in memory for the element tests; compounds and saved state are read
// from disk where needed.
class TstShippedData : public QObject {
    Q_OBJECT

    struct Element {
        QString symbol;
        double mass = 0;
        // Row and column of the picker grid, both counted from 1, so the 0 set here is no valid
        // place.
        int row = 0;
        int col = 0;
    };
    QVector<Element> elements; // index = atomic number, 0 unused

private slots:
    void initTestCase()
    {
        // A missing table is reported by name before anything is opened. When initTestCase fails,
        // Qt Test skips the test functions, so none of them sees a partly filled list.
        for (const QString &f : {MendelevDBName, OurDBName, ConfigDBName})
            QVERIFY2(QFile::exists(QDir(Dist).filePath(f)), qPrintable(f + " is missing; build vx_data first"));
        // The element lookups are pointed at the shipped folder, and any element table already
        // held is released before they are used.
        MendDBPath = Dist;
        SetMendPicker(nullptr);
        ReleaseElementTable();

        auto m = openShipped(MendelevDBName);
        // The empty entry at index 0 makes the size of the list equal to the next atomic number.
        elements.resize(1);
        for (m->First(); !m->Eof(); m->Next()) {
            Element e;
            e.symbol = m->FieldByName("Element").AsString();
            e.mass = m->FieldByName("Mass").AsFloat();
            e.row = m->FieldByName("Row").AsInteger();
            e.col = m->FieldByName("Col").AsInteger();
            // Compared before the record is appended: the first must carry number 1, the second 2.
            // A gap, a duplicate or a wrong order therefore stops here.
            QCOMPARE(m->FieldByName("Number").AsInteger(), elements.size());
            QVERIFY2(!m->FieldByName("Name").AsString().isEmpty(), qPrintable(e.symbol));
            QVERIFY2(!m->FieldByName("Name2").AsString().isEmpty(), qPrintable(e.symbol));
            elements << e;
        }
    }

    void cleanupTestCase() { ReleaseElementTable(); }

    void elementsAreNumberedOneToHundredTen()
    {
        // One less than the size, because index 0 holds no element.
        QCOMPARE(elements.size() - 1, MaxElement);
        QSet<QString> symbols;
        for (int z = 1; z <= MaxElement; ++z) {
            const QString &s = elements[z].symbol;
            // One capital and at most one small letter.
            QVERIFY2(QRegularExpression(QStringLiteral("^[A-Z][a-z]?$")).match(s).hasMatch(), qPrintable(s));
            QVERIFY2(!symbols.contains(s), qPrintable(s));
            symbols.insert(s);
            // The lookups the parser uses agree with the table.
            QCOMPARE(ElementNumber(s), z);
            QCOMPARE(ElementSymbol(z), s);
        }
        QCOMPARE(elements[1].symbol, QStringLiteral("H"));
        QCOMPARE(elements[26].symbol, QStringLiteral("Fe"));
        QCOMPARE(elements[110].symbol, QStringLiteral("Ds"));
    }

    void massesGrowWithTheNumber()
    {
        // The pairs where a heavier element comes first.
        const QSet<int> inversions{19, 28, 53, 91, 93, 95, 97, 108};
        // Starts at 2 because each element is compared with the one before it. The set above holds
        // the second number of each pair: 19 is there because potassium, at 39.098, is lighter
        // than argon.
        for (int z = 2; z <= MaxElement; ++z) {
            const double prev = elements[z - 1].mass, cur = elements[z].mass;
            const QString pair = elements[z - 1].symbol + "/" + elements[z].symbol;
            // A listed pair really has to be out of order, by less than 2 units; equal masses are
            // allowed there but nowhere else.
            if (inversions.contains(z))
                QVERIFY2(cur <= prev && cur > prev - 2, qPrintable(pair));
            else
                QVERIFY2(cur > prev, qPrintable(pair));
            // A rough bound on every mass that also catches a misplaced decimal point. Uranium,
            // for example, must lie between 92 and 2.7 * 92 = 248.4, and has 238.03.
            QVERIFY2(cur >= z && cur < 2.7 * z, qPrintable(elements[z].symbol));
        }
    }

    void knownWeights_data()
    {
        QTest::addColumn<int>("z");
        QTest::addColumn<double>("mass");
        QTest::newRow("H") << 1 << 1.008;
        QTest::newRow("C") << 6 << 12.011;
        QTest::newRow("N") << 7 << 14.007;
        QTest::newRow("O") << 8 << 15.999;
        QTest::newRow("Na") << 11 << 22.990;
        QTest::newRow("S") << 16 << 32.06;
        QTest::newRow("Cl") << 17 << 35.45;
        QTest::newRow("K") << 19 << 39.098;
        QTest::newRow("Fe") << 26 << 55.845;
        QTest::newRow("Cu") << 29 << 63.546;
        QTest::newRow("Ag") << 47 << 107.87;
        QTest::newRow("U") << 92 << 238.03;
        // Elements marked this way are listed with the whole mass number in place of a weight.
        QTest::newRow("Tc (mass number)") << 43 << 98.0;
        QTest::newRow("Pu (mass number)") << 94 << 244.0;
    }

    void knownWeights()
    {
        QFETCH(int, z);
        QFETCH(double, mass);
        // The tolerance covers only floating-point noise, so the table must hold the very figure
        // listed: 107.8682 for silver would fail against 107.87.
        QVERIFY2(std::abs(elements[z].mass - mass) < 1e-9,
                 qPrintable(QStringLiteral("%1: %2").arg(elements[z].symbol).arg(elements[z].mass)));
    }

    void pickerPlacesFitTheWindow()
    {
        const QRect client(0, 0, 543, 336);
        // Maps a grid place to the atomic number found there, so that a clash can name both
        // elements.
        QHash<QPair<int, int>, int> taken;
        for (int z = 1; z <= MaxElement; ++z) {
            const Element &e = elements[z];
            const QString what = QStringLiteral("%1 at %2/%3").arg(e.symbol).arg(e.row).arg(e.col);
            // Has to come before pickerButton, which uses the row as an index into an array of 13
            // entries.
            QVERIFY2(e.row >= 1 && e.row <= 12 && e.col >= 1, qPrintable(what));
            QVERIFY2(client.contains(pickerButton(e.row, e.col)), qPrintable(what));
            QVERIFY2(!taken.contains({e.row, e.col}), qPrintable(what + " taken by " + QString::number(taken.value({e.row, e.col}))));
            taken.insert({e.row, e.col}, z);
            // Lanthanides and actinides below the main table, nothing else there.
            const bool lower = (z >= 57 && z <= 71) || (z >= 89 && z <= 103);
            // An equality, so it works both ways: element 57 may not stand in the main table, and
            // element 72 may not stand below it.
            QCOMPARE(e.row > 10, lower);
        }
        // The labels "Ln*" and "Ac*" stand in row 8 and row 10, column 3.
        QVERIFY(!taken.contains({8, 3}));
        QVERIFY(!taken.contains({10, 3}));
        // The check in the loop accepts row 11 or 12 for either series; these two lines pin the
        // start of each to its own row.
        QCOMPARE(elements[57].row, 11);
        QCOMPARE(elements[89].row, 12);
    }

    void compositionsAreTheParsedNames()
    {
        auto our = openShipped(OurDBName);
        QSet<QString> names;
        for (our->First(); !our->Eof(); our->Next()) {
            const QString name = our->FieldByName("Name").AsString();
            // CompoundID answers 0 for a name it cannot find, so a record with ID 0 would look
            // like a missing compound.
            QVERIFY2(our->FieldByName("ID").AsInteger() != 0, qPrintable(name));
            QVERIFY2(!names.contains(name), qPrintable("duplicate " + name));
            names.insert(name);
            // Zeroed first, so slots the parser does not fill compare equal to an empty N column.
            TComposition parsed{};
            QVERIFY2(ParseFormula(name, parsed), qPrintable(name));
            for (int i = 0; i < 8; ++i) {
                // Columns are numbered from 1 and the array from 0. Slots are compared one by one,
                // so the order of the elements counts as well as their amounts.
                const int n = our->FieldByName(QStringLiteral("N%1").arg(i + 1)).AsInteger();
                const double k = our->FieldByName(QStringLiteral("K%1").arg(i + 1)).AsFloat();
                QVERIFY2(n == parsed[i].Elem, qPrintable(QStringLiteral("%1 slot %2").arg(name).arg(i + 1)));
                // The coefficient of an empty slot has no meaning and is not compared.
                if (n != 0)
                    QVERIFY2(std::abs(k - parsed[i].Koeff) < 1e-9,
                             qPrintable(QStringLiteral("%1 slot %2").arg(name).arg(i + 1)));
                QVERIFY(n == 0 || IsBalanceElement(n));
            }
        }
        // A lower limit only; the exact contents are compared with the text file below.
        QVERIFY2(names.size() >= 150, qPrintable(QString::number(names.size())));

        // The table holds exactly the names of the text file it was made from.
        QFile f(QStringLiteral(VX_SOURCE_DIR "/data/compounds.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QSet<QString> listed;
        // Reads the list line by line: outer blanks are trimmed, and empty lines and lines
        // starting with # are skipped.
        for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            const QString name = line.trimmed();
            if (!name.isEmpty() && !name.startsWith(QLatin1Char('#')))
                listed.insert(name);
        }
        // Comparing whole sets finds a compound missing from the table as well as one that is not
        // in the list.
        QCOMPARE(names, listed);
    }

    void molarMasses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("mass");
        QTest::newRow("water") << "H2O" << 18.015;
        QTest::newRow("salt") << "NaCl" << 58.44;
        // Worked out from the element table: 63.546 + 32.06 + 4 * 15.999 = 159.602 for the salt,
        // plus 5 * 18.015 = 90.075 for the water, gives 249.677.
        QTest::newRow("hydrate") << "CuSO4*5H2O" << 249.68;
        QTest::newRow("complex salt") << "K4[Fe(CN)6]" << 368.35;
        QTest::newRow("organic") << "C6H12O6" << 180.156;
    }

    void molarMasses()
    {
        QFETCH(QString, name);
        QFETCH(double, mass);
        auto our = openShipped(OurDBName);
        auto m = openShipped(MendelevDBName);
        // Takes both tables: the compound is looked up by name in the first, and the masses come
        // from the second.
        const double got = MoleMassByName(*our, *m, name);
        // Wide enough for expected values that are rounded to two decimals.
        QVERIFY2(std::abs(got - mass) < 0.01, qPrintable(QStringLiteral("%1: %2").arg(name).arg(got, 0, 'f', 4)));
    }

    // The spacing is part of the format, because the test splits at " = " and " + " with their
    // blanks. No coefficients are written: each piece must be exactly the name of a shipped
    // compound.
    void courseReactionsCanBeWritten_data()
    {
        QTest::addColumn<QString>("reaction");
        // Reactions of a general-chemistry course, "reactants = products".
        const char *const reactions[] = {
            // neutralisation
            "HCl + NaOH = NaCl + H2O", "H2SO4 + KOH = K2SO4 + H2O", "H3PO4 + NaOH = Na3PO4 + H2O",
            "H3PO4 + NaOH = NaH2PO4 + H2O", "CH3COOH + NaOH = CH3COONa + H2O", "Al(OH)3 + NaOH = NaAlO2 + H2O",
            "Zn(OH)2 + NaOH = Na2ZnO2 + H2O", "NH3 + H2SO4 = (NH4)2SO4",
            // precipitation
            "AgNO3 + NaCl = AgCl + NaNO3", "BaCl2 + Na2SO4 = BaSO4 + NaCl", "Pb(NO3)2 + KI = PbI2 + KNO3",
            "CuSO4 + NaOH = Cu(OH)2 + Na2SO4", "AgNO3 + Na3PO4 = Ag3PO4 + NaNO3",
            "AgNO3 + K2CrO4 = Ag2CrO4 + KNO3", "Pb(NO3)2 + K2CrO4 = PbCrO4 + KNO3",
            "CuSO4 + KI = CuI + I2 + K2SO4",
            // permanganate
            "KMnO4 + HCl = KCl + MnCl2 + Cl2 + H2O", "KMnO4 + HCl = KCl + MnCl2*4H2O + Cl2",
            "KMnO4 + FeSO4 + H2SO4 = MnSO4 + Fe2(SO4)3 + K2SO4 + H2O",
            "KMnO4 + KI + H2SO4 = MnSO4 + I2 + K2SO4 + H2O",
            "KMnO4 + H2C2O4 + H2SO4 = MnSO4 + CO2 + K2SO4 + H2O", "KMnO4 = K2MnO4 + MnO2 + O2",
            "MnO2 + HCl = MnCl2 + Cl2 + H2O",
            // dichromate
            "K2Cr2O7 + HCl = KCl + CrCl3 + Cl2 + H2O",
            "K2Cr2O7 + FeSO4 + H2SO4 = Cr2(SO4)3 + Fe2(SO4)3 + K2SO4 + H2O",
            "K2Cr2O7 + KI + H2SO4 = Cr2(SO4)3 + I2 + K2SO4 + H2O", "(NH4)2Cr2O7 = Cr2O3 + N2 + H2O",
            // peroxide
            "H2O2 + KI + H2SO4 = I2 + K2SO4 + H2O", "H2O2 + PbS = PbSO4 + H2O", "Na2O2 + CO2 = Na2CO3 + O2",
            // nitric acid
            "Cu + HNO3 = Cu(NO3)2 + NO2 + H2O", "Cu + HNO3 = Cu(NO3)2 + NO + H2O",
            "Zn + HNO3 = Zn(NO3)2 + NH4NO3 + H2O", "Fe + HNO3 = Fe(NO3)3 + NO + H2O",
            "Mg + HNO3 = Mg(NO3)2 + N2O + H2O", "Ag + HNO3 = AgNO3 + NO + H2O", "C + HNO3 = CO2 + NO2 + H2O",
            // combustion
            "CH4 + O2 = CO2 + H2O", "C3H8 + O2 = CO2 + H2O", "C7H16 + O2 = CO2 + H2O", "C2H5OH + O2 = CO2 + H2O",
            "C6H12O6 + O2 = CO2 + H2O", "FeS2 + O2 = Fe2O3 + SO2", "P + O2 = P2O5", "H2S + O2 = SO2 + H2O",
            // thermal decomposition
            "CaCO3 = CaO + CO2", "NaHCO3 = Na2CO3 + CO2 + H2O", "KClO3 = KCl + O2", "Cu(NO3)2 = CuO + NO2 + O2",
            "Ca(HCO3)2 = CaCO3 + CO2 + H2O", "NH4NO2 = N2 + H2O", "CuSO4*5H2O = CuSO4 + H2O",
            "CaSO4*2H2O = CaSO4*0.5H2O + H2O",
            // metals with acids and water
            "Zn + H2SO4 = ZnSO4 + H2", "Fe + HCl = FeCl2 + H2", "Al + HCl = AlCl3 + H2", "Ni + HCl = NiCl2 + H2",
            "Na + H2O = NaOH + H2", "Ca + H2O = Ca(OH)2 + H2", "Al + NaOH + H2O = Na[Al(OH)4] + H2",
            // gas preparations
            "NH4Cl + Ca(OH)2 = CaCl2 + NH3 + H2O", "FeS + HCl = FeCl2 + H2S", "CaC2 + H2O = Ca(OH)2 + C2H2",
            "Ca(ClO)2 + HCl = CaCl2 + Cl2 + H2O", "NaCl + H2SO4 = NaHSO4 + HCl",
            "KBr + MnO2 + H2SO4 = Br2 + MnSO4 + K2SO4 + H2O",
            // qualitative tests
            "FeCl3 + KSCN = Fe(SCN)3 + KCl", "FeCl3 + K4[Fe(CN)6] = Fe4[Fe(CN)6]3 + KCl",
            "FeSO4 + K3[Fe(CN)6] = Fe3[Fe(CN)6]2 + K2SO4", "CaCl2 + (NH4)2C2O4 = CaC2O4 + NH4Cl",
            "Ca(OH)2 + CO2 = CaCO3 + H2O", "KCl + Na3[Co(NO2)6] = K2Na[Co(NO2)6] + NaCl",
            "NiCl2 + C4H8N2O2 = Ni(C4H7N2O2)2 + HCl",
            "HCHO + [Ag(NH3)2]OH = (NH4)2CO3 + Ag + NH3 + H2O", "HgCl2 + KI = HgI2 + KCl", "HgI2 + KI = K2[HgI4]",
            // iodometry
            "Na2S2O3 + I2 = NaI + Na2S4O6", "KIO3 + KI + H2SO4 = I2 + K2SO4 + H2O",
            "MnSO4 + NaOH + O2 = MnO(OH)2 + Na2SO4", "MnO(OH)2 + KI + H2SO4 = MnSO4 + I2 + K2SO4 + H2O",
            "C6H8O6 + I2 = C6H6O6 + HI", "Na2SO3 + I2 + H2O = Na2SO4 + HI",
            "NaClO + KI + H2SO4 = NaCl + I2 + K2SO4 + H2O",
            // permanganometry, dichromatometry, cerimetry, bromatometry
            "KMnO4 + Na2C2O4 + H2SO4 = MnSO4 + Na2SO4 + CO2 + K2SO4 + H2O",
            "KMnO4 + KHC2O4*H2C2O4*2H2O + H2SO4 = MnSO4 + CO2 + K2SO4 + H2O",
            "KMnO4 + NaNO2 + H2SO4 = MnSO4 + NaNO3 + K2SO4 + H2O",
            "KMnO4 + (NH4)2Fe(SO4)2*6H2O + H2SO4 = MnSO4 + Fe2(SO4)3 + K2SO4 + (NH4)2SO4 + H2O",
            "CaC2O4 + H2SO4 = CaSO4 + H2C2O4",
            "K2Cr2O7 + (NH4)2Fe(SO4)2*6H2O + H2SO4 = Cr2(SO4)3 + Fe2(SO4)3 + K2SO4 + (NH4)2SO4 + H2O",
            "Ce(SO4)2 + FeSO4 = Ce2(SO4)3 + Fe2(SO4)3", "KBrO3 + KBr + HCl = Br2 + KCl + H2O",
            // complexometry
            "CaCl2 + C10H14N2Na2O8 = Na2[Ca(C10H12N2O8)] + HCl",
            "MgSO4 + C10H14N2Na2O8*2H2O = Na2[Mg(C10H12N2O8)] + H2SO4 + H2O",
            "ZnSO4 + C10H14N2Na2O8 = Na2[Zn(C10H12N2O8)] + H2SO4",
            // argentometry and mercurimetry
            "AgNO3 + NH4SCN = AgSCN + NH4NO3", "AgNO3 + KSCN = AgSCN + KNO3", "Hg(NO3)2 + NaCl = HgCl2 + NaNO3",
            // acid-base titration and its standards
            "KHC8H4O4 + NaOH = KNaC8H4O4 + H2O", "Na2B4O7*10H2O + HCl = NaCl + H3BO3 + H2O",
            "Na2CO3 + HCl = NaCl + CO2 + H2O", "Na2CO3 + HCl = NaHCO3 + NaCl", "H2C2O4*2H2O + NaOH = Na2C2O4 + H2O",
            "NH4Cl + HCHO = (CH2)6N4 + HCl + H2O",
        };
        // The reaction is also the name of its row, so a failure shows which one it was.
        for (const char *r : reactions)
            QTest::newRow(r) << QString::fromLatin1(r);
    }

    // Every compound of the reaction is shipped, and the solver balances the
    // reaction with all coefficients non-zero and on the right side.
    void courseReactionsCanBeWritten()
    {
        QFETCH(QString, reaction);
        auto our = openShipped(OurDBName);
        const QStringList sides = reaction.split(QStringLiteral(" = "));
        QCOMPARE(sides.size(), 2);
        BalanceMatrix solver;
        solver.ClearMatrix();
        // Numbers the compounds from 1 across both sides. Each compound gets one column, so here
        // the line and column numbers run together.
        int line = 0;
        for (int side = 0; side < 2; ++side) {
            for (const QString &name : sides[side].split(QStringLiteral(" + "))) {
                // This call also moves the table to the compound's record, which RecordComposition
                // reads below, so the two must stay in this order.
                QVERIFY2(CompoundID(*our, name) != 0, qPrintable(name + " is not shipped"));
                ++line;
                ++solver.MatrixCols;
                solver.ColumnLine[size_t(solver.MatrixCols)] = std::uint8_t(line);
                // Rows are elements and columns are compounds, with products entered as negative.
                // For CH4 + O2 = CO2 + H2O the carbon row is 1, 0, -1, 0 and the hydrogen row 4,
                // 0, 0, -2, so a balance makes every row sum to zero: 1, 2, 1, 2.
                for (const TCompositionItem &item : RecordComposition(*our))
                    solver.ReactionMatrix[size_t(item.Elem)][size_t(solver.MatrixCols)] +=
                        side == 0 ? item.Koeff : -item.Koeff;
            }
        }
        // The solver works in stages on the same matrix: rows of absent elements go first, then
        // comes elimination, and only then can the coefficients be read back.
        solver.RemoveZeroRows();
        solver.EliminateMatrix();
        solver.BackSubstitute();
        QVERIFY2(solver.SolutionFound, "no balance");
        // Products were already negated, so all coefficients must share one sign. Multiplying by
        // the first accepts a solution that is negative throughout, but rejects a zero or a
        // compound on the wrong side.
        for (int i = 1; i <= line; ++i)
            QVERIFY2(solver.SolutionVector[size_t(i)] * solver.SolutionVector[1] > 0, qPrintable(QString::number(i)));
    }

    void configHoldsTheSixteenLines()
    {
        // Running the program from the folder adds records from 100 on and
        // fills the lines; the sixteen line records are always there.
        auto c = openShipped(ConfigDBName);
        c->First();
        for (int n = 1; n <= 16; ++n, c->Next()) {
            // Tested before the fields are read, so a short table fails with the number of the
            // missing line. Records after the sixteenth are not looked at.
            QVERIFY2(!c->Eof(), qPrintable(QString::number(n)));
            QCOMPARE(c->FieldByName("Num").AsInteger(), n);
        }
    }

    // The build program that made these tables refuses a faulty compound
    // list, says where the fault is, and leaves the tables it would replace
    // untouched.
    void faultyCompoundListsStopTheBuild_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a formula") << QByteArray("H2O\n# note\n\nh2o\n") << "compounds.txt:4: error: \"h2o\" is not a formula";
        QTest::newRow("blank inside") << QByteArray("C H4\n") << "compounds.txt:1: error: \"C H4\" is not a formula";
        QTest::newRow("duplicate") << QByteArray("NaCl\nH2O\nNaCl\n") << "compounds.txt:3: error: \"NaCl\" is a duplicate of line 1";
        // K, Na, Li, Cs, Rb, Mg, Ca, Sr and Ba make nine, one more than the eight slots of a
        // record.
        QTest::newRow("nine elements") << QByteArray("H2O\nKNaLiCsRbMgCaSrBa\n") << "compounds.txt:2: error: \"KNaLiCsRbMgCaSrBa\" has 9 distinct elements";
        // One character over the limit of 80.
        QTest::newRow("too long") << QByteArray(81, 'C') << "is longer than 80 characters";
        QTest::newRow("empty") << QByteArray("# nothing\n") << "holds no compound";
    }

    void faultyCompoundListsStopTheBuild()
    {
        QFETCH(QByteArray, list);
        QFETCH(QString, message);
        const QString tool = QDir(Dist).filePath(QStringLiteral("../tools/vx_makedb"));
        // Without the build program there is nothing to run, so the test counts as skipped and not
        // as failed.
        if (!QFile::exists(tool))
            QSKIP("vx_makedb is not next to the runnable folder");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString out = dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        QHash<QString, QByteArray> before;
        // The output folder starts with copies of the shipped tables, and their bytes are kept for
        // comparison after the failed run.
        for (const QString &f : {MendelevDBName, OurDBName, ConfigDBName}) {
            QVERIFY(QFile::copy(QDir(Dist).filePath(f), QDir(out).filePath(f)));
            before.insert(f, fileBytes(QDir(out).filePath(f)));
        }
        QFile listFile(dir.filePath(QStringLiteral("compounds.txt")));
        QVERIFY(listFile.open(QIODevice::WriteOnly));
        listFile.write(list);
        // Closing flushes the list to disk before the other process opens it.
        listFile.close();

        QProcess p;
        p.start(tool, {QStringLiteral("--elements"), QStringLiteral(VX_SOURCE_DIR "/data/elements.tsv"),
                       QStringLiteral("--compounds"), listFile.fileName(), QStringLiteral("--out"), out});
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // Checked before the exit code, which means something only if the program ended by itself.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        // Only part of the output is compared, since the rows give the end or the middle of a
        // message and not its start.
        QVERIFY2(err.contains(message), qPrintable(err));
        for (const QString &f : {MendelevDBName, OurDBName, ConfigDBName})
            QVERIFY2(fileBytes(QDir(out).filePath(f)) == before.value(f), qPrintable(f));
        // No half-made table or temporary folder is left behind.
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);
    }
    // A rebuild replaces the tables it made, but never the compounds or the
    // saved equation a user has changed since.
    void rebuildKeepsTheUsersTables()
    {
        const QString tool = QDir(Dist).filePath(QStringLiteral("../tools/vx_makedb"));
        if (!QFile::exists(tool))
            QSKIP("vx_makedb is not next to the runnable folder");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile listFile(dir.filePath(QStringLiteral("compounds.txt")));
        QVERIFY(listFile.open(QIODevice::WriteOnly));
        listFile.write("H2O\nNaCl\n");
        listFile.close();
        const QString out = dir.filePath(QStringLiteral("out"));
        // True only if the program finished within a minute, ended normally and returned 0. The
        // list and the output folder stay the same for every run.
        auto run = [&] {
            QProcess p;
            p.start(tool, {QStringLiteral("--elements"), QStringLiteral(VX_SOURCE_DIR "/data/elements.tsv"),
                           QStringLiteral("--compounds"), listFile.fileName(), QStringLiteral("--out"), out});
            return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        };
        // The first run starts without an output folder, so the program has to create it along
        // with the tables.
        QVERIFY(run());
        const QString config = QDir(out).filePath(ConfigDBName);
        const QString our = QDir(out).filePath(OurDBName);
        {
            // Plays the user's part by changing one saved record. The inner block destroys the
            // table object before the bytes are read below, so the file is no longer held open by
            // it.
            Table t;
            t.setDatabaseName(out);
            t.setTableName(ConfigDBName);
            t.Open();
            // Moves to the record with key 1; Edit, the assignment and Post then have to follow in
            // this order to change it.
            QVERIFY(t.FindKey({1}));
            t.Edit();
            t.FieldByName(QStringLiteral("Koeff")).setAsString(QStringLiteral("7"));
            t.Post();
        }
        const QByteArray userConfig = fileBytes(config);
        // With the compounds removed and the saved state changed, the next run has to make the one
        // again and leave the other alone.
        QVERIFY(QFile::remove(our));
        QVERIFY(run());
        QCOMPARE(fileBytes(config), userConfig);
        QVERIFY(QFile::exists(our));
        const QByteArray madeOur = fileBytes(our);
        // Nothing has changed since the last run, so a third one must leave both files with the
        // same bytes.
        QVERIFY(run());
        QCOMPARE(fileBytes(our), madeOur);
        QCOMPARE(fileBytes(config), userConfig);
    }
};

// Needs no window system, since the picker layout is checked by arithmetic alone.
QTEST_GUILESS_MAIN(TstShippedData)
#include "tst_shippeddata.moc"
