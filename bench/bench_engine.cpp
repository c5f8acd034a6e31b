// Chemistry engine timings: parsing the starter compound list with molar
// masses (from an array, and from MENDELEV.DB through a table component),
// and one full balance solve of a sixteen-line equation; reading a settings
// file of many keys.

#include "engine/formula.h"
#include "engine/gauss.h"
#include "engine/mendun.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "platform/table.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>

using namespace vx;

namespace {

// starterSet falls back on this list only when data/compounds.txt gives no names at all. The label
// of BM_ParseStarterSet tells which of the two was used, so that timings of different lists aren't
// compared by mistake.
const char *const fallbackFormulas[] = {
    "H2O", "H2O2", "H2", "O2", "O3", "N2", "Cl2", "Br2", "I2", "C", "S", "P", "Fe", "Cu", "Zn", "Al",
    "HCl", "HBr", "HI", "HF", "HNO3", "HNO2", "H2SO4", "H2SO3", "H3PO4", "H2CO3", "HClO4", "HClO3",
    "CH3COOH", "HCOOH", "H2C2O4", "H3BO3", "NaOH", "KOH", "LiOH", "Ca(OH)2", "Ba(OH)2", "Mg(OH)2",
    "Al(OH)3", "Fe(OH)3", "Fe(OH)2", "Cu(OH)2", "Zn(OH)2", "NH3", "NH4OH", "NaCl", "KCl", "LiCl",
    "CaCl2", "MgCl2", "BaCl2", "AlCl3", "FeCl3", "FeCl2", "CuCl2", "ZnCl2", "NH4Cl", "NaBr", "KBr",
    "NaI", "KI", "AgNO3", "AgCl", "Na2SO4", "K2SO4", "MgSO4", "CaSO4", "BaSO4", "CuSO4", "ZnSO4",
    "FeSO4", "Fe2(SO4)3", "Al2(SO4)3", "(NH4)2SO4", "NaNO3", "KNO3", "Ca(NO3)2", "Mg(NO3)2",
    "Pb(NO3)2", "Cu(NO3)2", "NH4NO3", "Na2CO3", "K2CO3", "CaCO3", "MgCO3", "BaCO3", "NaHCO3",
    "KHCO3", "Na3PO4", "Na2HPO4", "NaH2PO4", "K3PO4", "KH2PO4", "(NH4)3PO4", "Ca3(PO4)2", "KMnO4",
    "K2Cr2O7", "K2CrO4", "KClO3", "NaClO", "Na2S2O3", "Na2S", "H2S", "Na2SiO3", "SiO2", "CO2", "CO",
    "NO", "NO2", "N2O", "SO2", "SO3", "P2O5", "CaO", "MgO", "Al2O3", "Fe2O3", "Fe3O4", "FeO", "CuO",
    "Cu2O", "ZnO", "MnO2", "Cr2O3", "TiO2", "PbO2", "Na2O2", "CuSO4*5H2O", "FeSO4*7H2O",
    "Na2CO3*10H2O", "Na2SO4*10H2O", "MgSO4*7H2O", "CaSO4*2H2O", "CaCl2*6H2O", "BaCl2*2H2O",
    "Na2B4O7*10H2O", "KAl(SO4)2*12H2O", "NH4Fe(SO4)2*12H2O", "(NH4)2Fe(SO4)2*6H2O", "K4[Fe(CN)6]",
    "K3[Fe(CN)6]", "K4[Fe(CN)6]*3H2O", "[Cu(NH3)4]SO4*H2O", "[Ag(NH3)2]Cl", "Na3[Co(NO2)6]",
    "CH4", "C2H6", "C3H8", "C2H4", "C2H2", "C6H6", "CH3OH", "C2H5OH", "C3H5(OH)3", "C6H12O6",
    "C12H22O11", "CH3COONa", "(CH3)2CO", "CO(NH2)2", "C6H5OH", "C6H5COOH", "C6H8O7", "C10H8"};

// A MENDELEV.DB of its own in a temporary folder: the shipped element list
// when the source tree has it, round masses otherwise.
class ElementFolder {
public:
    // Builds the table inside one transaction, points the engine's globals at it, then reads the
    // masses back from the table itself. The array and the table therefore hold the same values,
    // whichever source filled them.
    ElementFolder()
    {
        CreateMendelevDB(m_dir.path());
        Table t;
        t.setDatabaseName(m_dir.path());
        t.setTableName(MendelevDBName);
        t.Open();
        t.StartTransaction();
        QFile file(QStringLiteral(VX_SOURCE_DIR "/data/elements.tsv"));
        // Counts the records added, not the lines read: a file that is missing and a file with no
        // usable line both leave 0 and lead to the round masses below.
        int rows = 0;
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream in(&file);
            in.readLine(); // column names
            while (!in.atEnd()) {
                const QStringList f = in.readLine().split(QLatin1Char('\t'));
                // Fields up to f[6] are read below, so this test also keeps the indexing in range;
                // shorter lines, blank ones included, are passed over.
                if (f.size() < 8)
                    continue;
                add(t, f[0].toInt(), f[1], f[2].toDouble(), f[5].toInt(), f[6].toInt());
                ++rows;
            }
        }
        if (rows == 0) {
            static const char *const symbols[] = {"H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne",
                                                  "Na", "Mg", "Al", "Si", "P",  "S",  "Cl", "Ar", "K",  "Ca",
                                                  "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn"};
            // Mass is twice the atomic number, so hydrogen gets 2 and oxygen 16, and water comes
            // to 2 * 2 + 16 = 20. Elements above 30 get no record here, and their entries in
            // masses stay 0.
            for (int z = 1; z <= 30; ++z)
                add(t, z, QString::fromLatin1(symbols[z - 1]), 2.0 * z, 1, z);
        }
        t.Commit();
        // MendDBPath must name this folder before the benchmarks run, since the table benchmarks
        // open MENDELEV.DB through it. Clearing the picker makes element lookups use the table and
        // not a set of buttons.
        MendDBPath = m_dir.path();
        SetMendPicker(nullptr);
        ReleaseElementTable();

        // The masses by atomic number, read once.
        masses.fill(0.0);
        // The inserts have moved the table's position, so the walk has to go back to the first
        // record.
        t.First();
        for (; !t.Eof(); t.Next()) {
            const int z = t.FieldByName(MendelevDB::Number).AsInteger();
            // Number 0 is kept out because moleMass takes Elem 0 as an empty slot; numbers of 256
            // and above have no place in the array.
            if (z > 0 && z < int(masses.size()))
                masses[z] = t.FieldByName(MendelevDB::Mass).AsFloat();
        }
    }
    // Runs before m_dir is destroyed, so the element table is let go while its folder still
    // exists.
    ~ElementFolder()
    {
        ReleaseElementTable();
        MendDBPath.clear();
    }

    // Indexed directly by atomic number, with no shift by one; an entry without a record in the
    // table stays 0.
    std::array<double, 256> masses;

private:
    // Posts one record and leaves the commit to the constructor, which wraps all calls in a single
    // transaction. The symbol also serves for both name columns.
    static void add(Table &t, int z, const QString &symbol, double mass, int row, int col)
    {
        t.Insert();
        t.FieldByName(MendelevDB::Number).setAsInteger(z);
        t.FieldByName(MendelevDB::Element).setAsString(symbol);
        t.FieldByName(MendelevDB::Mass).setAsFloat(mass);
        t.FieldByName(MendelevDB::Row).setAsInteger(row);
        t.FieldByName(MendelevDB::Col).setAsInteger(col);
        t.FieldByName(MendelevDB::Left).setAsBoolean(true);
        t.FieldByName(MendelevDB::Name).setAsString(symbol);
        t.FieldByName(MendelevDB::Name2).setAsString(symbol);
        t.Post();
    }

    // Owns the folder on disk and removes it when the object goes, so MendDBPath is valid only as
    // long as this object lives.
    QTemporaryDir m_dir;
};

// Borrowed from main, which sets it before the benchmarks run and clears it after them. moleMass
// reads through it, so it can be called only in between.
ElementFolder *elements = nullptr;

// Takes one formula per line, trimmed, without blank lines and lines starting with #. The choice
// is all or nothing: a file holding only comments counts as no file, and the two lists are never
// mixed.
QStringList starterSet(bool *fromFile)
{
    QStringList names;
    QFile file(QStringLiteral(VX_SOURCE_DIR "/data/compounds.txt"));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
                names << line;
        }
    }
    *fromFile = !names.isEmpty();
    if (names.isEmpty())
        for (const char *f : fallbackFormulas)
            names << QString::fromLatin1(f);
    return names;
}

// Sums mass times count over the filled slots. With the round masses, slots {1, 2} and {8, 1} give
// 2 * 2 + 16 * 1 = 20.
double moleMass(const TComposition &c)
{
    double sum = 0.0;
    for (const auto &slot : c)
        if (slot.Elem > 0)
            sum += elements->masses[slot.Elem] * slot.Koeff;
    return sum;
}

void BM_ParseStarterSet(benchmark::State &state)
{
    bool fromFile = false;
    const QStringList names = starterSet(&fromFile);
    int rejected = 0;
    for (auto _ : state) {
        double total = 0.0;
        // Reset on every pass, so the label shows the rejections of one pass over the list and not
        // a total that grows with the iterations.
        rejected = 0;
        for (const QString &name : names) {
            TComposition c;
            if (ParseFormula(name, c))
                total += moleMass(c);
            else
                ++rejected;
        }
        // Without a use of the sum the compiler could drop the work being timed.
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * names.size());
    state.SetLabel(QStringLiteral("%1 formulas from %2, %3 rejected")
                       .arg(names.size())
                       .arg(fromFile ? QStringLiteral("compounds.txt") : QStringLiteral("built-in list"))
                       .arg(rejected)
                       .toStdString());
}
BENCHMARK(BM_ParseStarterSet)->Unit(benchmark::kMicrosecond);

// The same with each molar mass read from MENDELEV.DB through a table
// component, as the windows read it (one key search per element slot), all
// in one read transaction.
void BM_ParseStarterSetMassesFromTable(benchmark::State &state)
{
    bool fromFile = false;
    const QStringList names = starterSet(&fromFile);
    Table tm;
    tm.setDatabaseName(MendDBPath);
    tm.setTableName(MendelevDBName);
    tm.setReadOnly(true);
    tm.Open();
    // The two fields are looked up once, outside the timing; after each FindKey they read from the
    // record the table then stands on.
    Field &number = tm.FieldByName(MendelevDB::Number);
    Field &mass = tm.FieldByName(MendelevDB::Mass);
    for (auto _ : state) {
        // Made inside the loop, so opening and closing the transaction is part of every measured
        // pass.
        ReadTransaction read{&tm};
        double total = 0.0;
        for (const QString &name : names) {
            TComposition c;
            if (!ParseFormula(name, c))
                continue;
            // The order of the tests matters: an empty slot costs no search, and the mass is added
            // only if the record's number is the one asked for.
            for (const auto &slot : c)
                if (slot.Elem > 0 && tm.FindKey({slot.Elem}) && number.AsInteger() == slot.Elem)
                    total += mass.AsFloat() * slot.Koeff;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_ParseStarterSetMassesFromTable)->Unit(benchmark::kMicrosecond);

// Once the periodic-table picker exists, element lookups read its buttons
// instead of the table.
class SymbolButtons : public ElementButtonSource {
public:
    SymbolButtons()
    {
        Table t;
        t.setDatabaseName(MendDBPath);
        t.setTableName(MendelevDBName);
        t.setReadOnly(true);
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
            m_symbols << t.FieldByName(MendelevDB::Element).AsString();
    }
    int ElementCount() const override { return int(m_symbols.size()); }
    // Buttons are counted from 1 and the list from 0, so button 1 is the first record walked; i
    // must lie between 1 and ElementCount().
    QString ElementButtonCaption(int i) const override { return m_symbols.at(i - 1); }

private:
    QStringList m_symbols;
};

// Masses still come from the array, as in BM_ParseStarterSet, so the difference between the two
// lies in how the parser finds its elements.
void BM_ParseStarterSetWithPicker(benchmark::State &state)
{
    SymbolButtons buttons;
    SetMendPicker(&buttons);
    bool fromFile = false;
    const QStringList names = starterSet(&fromFile);
    for (auto _ : state) {
        double total = 0.0;
        for (const QString &name : names) {
            TComposition c;
            if (ParseFormula(name, c))
                total += moleMass(c);
        }
        benchmark::DoNotOptimize(total);
    }
    // The picker is a local object; it must be taken out before the function returns, or later
    // lookups would follow a dangling pointer.
    SetMendPicker(nullptr);
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_ParseStarterSetWithPicker)->Unit(benchmark::kMicrosecond);

void BM_ParseDeepNesting(benchmark::State &state)
{
    const int depth = int(state.range(0));
    // Depth 2 would give ((H2O)). The text is 2 * depth + 3 characters long, so 2,003 and 200,003
    // for the two arguments.
    const QString text = QString(depth, QLatin1Char('(')) + QStringLiteral("H2O") + QString(depth, QLatin1Char(')'));
    for (auto _ : state) {
        TComposition c;
        // The result isn't checked: the time counts whether the parser accepts the text or refuses
        // it.
        benchmark::DoNotOptimize(ParseFormula(text, c));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ParseDeepNesting)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Reading a settings file of many keys (a damaged or hostile vobrenix.ini)
// at start-up: the current layout's sections, each holding its share of
// the keys, about 10 bytes a key.
void BM_LoadSettingsManyKeys(benchmark::State &state)
{
    const int keys = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vobrenix.ini"));
    {
        // The file lives in a block of its own, so it is flushed and closed before LoadSettings
        // reads it.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the file");
            return;
        }
        const char *const sections[] = {"Path", "MainFont", "GraphFont", "PrintFont", "WWW"};
        QByteArray text;
        for (int s = 0; s < 5; ++s) {
            text += QByteArray("[") + sections[s] + "]\n";
            // Deals the keys out in turn: the first section gets k0, k5, k10, the second k1, k6,
            // k11. With 30,000 keys each section holds 6,000, and no key name occurs twice.
            for (int i = s; i < keys; i += 5)
                text += "k" + QByteArray::number(i) + "=" + QByteArray::number(i % 97) + "\n";
        }
        f.write(text);
        state.counters["bytes"] = double(text.size());
    }
    const QString oldIni = IniFileName;
    IniFileName = path;
    for (auto _ : state)
        LoadSettings();
    // The temporary folder goes at the end of the function, so the global must not keep pointing
    // into it.
    IniFileName = oldIni;
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_LoadSettingsManyKeys)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A large redox with hydrates and spectators: eight starting substances and
// eight products, all lines free.
const char *const reactionLines[16] = {
    // starting substances, lines 1-8
    "KMnO4", "FeSO4*7H2O", "H2SO4", "K2Cr2O7", "NaCl", "CaCO3", "Na2SO4*10H2O", "HNO3",
    // products, lines 9-16
    "K2SO4", "MnSO4", "Fe2(SO4)3", "Cr2(SO4)3", "H2O", "NaCl", "CaCO3", "NO"};

void BM_SolveSixteenLines(benchmark::State &state)
{
    std::array<TComposition, 16> comps;
    for (int i = 0; i < 16; ++i)
        if (!ParseFormula(QString::fromLatin1(reactionLines[i]), comps[i])) {
            state.SkipWithError("a line's formula does not parse");
            return;
        }
    BalanceMatrix solver;
    for (auto _ : state) {
        // The filling below counts columns up and adds with +=, so each pass has to start from an
        // empty matrix.
        solver.ClearMatrix();
        for (int line = 1; line <= 16; ++line) {
            ++solver.MatrixCols;
            solver.ColumnLine[solver.MatrixCols] = std::uint8_t(line);
            for (const auto &slot : comps[line - 1])
                if (IsBalanceElement(slot.Elem))
                    solver.ReactionMatrix[slot.Elem][solver.MatrixCols] += line <= 8 ? slot.Koeff : -slot.Koeff;
        }
        // Rows of elements that occur in none of the lines are dropped first; back substitution
        // then needs the matrix as elimination leaves it.
        solver.RemoveZeroRows();
        solver.EliminateMatrix();
        solver.BackSubstitute();
        benchmark::DoNotOptimize(solver.SolutionVector);
    }
    // Looks at the last pass only, which is enough because every pass solves the same equation.
    if (!solver.SolutionFound)
        state.SkipWithError("no solution");
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(solver.SolutionUnique ? "unique" : "several solutions");
}
BENCHMARK(BM_SolveSixteenLines)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    InitMendUn();
    InitCommon();
    // Comes after the two Init calls and sets the element path itself. It is declared after app
    // and so destroyed before it, once elements has been cleared.
    ElementFolder folder;
    elements = &folder;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    elements = nullptr;
    return 0;
}
