// Clipboard export timings for a full sheet of sixteen lines with every
// option on: reading the lines with their molar masses, building each of the
// three exports, and the WordBasic interpreter's run of the table export.

#include "common/fixture.h"
#include "engine/mendun.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "platform/table.h"
#include "platform/wordbasic.h"
#include "reports/exportsheet.h"
#include "reports/textexports.h"
#include "reports/wordexport.h"
#include "reports/wordlink.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace vx;

namespace {

const char *const Names[16] = {
    "CuSO4*5H2O", "K4[Fe(CN)6]*3H2O", "(NH4)2Fe(SO4)2*6H2O", "KAl(SO4)2*12H2O", "Na2B4O7*10H2O", "H2SO4",
    "C12H22O11", "Ca3(PO4)2", "BaSO4", "Fe2(SO4)3", "Na3[Co(NO2)6]", "[Cu(NH3)4]SO4*H2O", "C6H5COOH",
    "Al2(SO4)3", "MgSO4*7H2O", "H2O"};

vx::test::Fixture *Folder = nullptr;

// Sixteen compounds in OUR.DB and the sixteen lines in CONFIG.DB.
void MakeTables(const QString &folder)
{
    Table compounds;
    compounds.setDatabaseName(folder);
    compounds.setTableName(OurDBName);
    compounds.Open();
    Table conf;
    conf.setDatabaseName(folder);
    conf.setTableName(ConfigDBName);
    conf.Open();
    DBPath = folder;
    MendDBPath = folder;
    for (int i = 0; i < 16; ++i) {
        // Four elements each, as in the hydrates of the list.
        test::AddCompound(compounds, QString::fromLatin1(Names[i]), {{29, 1}, {16, 1}, {8, 9}, {1, 10 + i}});
        if (!conf.FindKey({i + 1}))
            conf.InsertRecord(i + 1);
        conf.Edit();
        conf.FieldByName(ConfigDB::Koeff).setAsString(QString::number(i + 1));
        conf.FieldByName(ConfigDB::Compound).setAsString(QString::fromLatin1(Names[i]));
        conf.FieldByName(ConfigDB::Mass).setAsString(QString::number(12.345 * (i + 1), 'f', 4));
        conf.Post();
    }
}

ExportSheet FullSheet()
{
    ExportSheet s;
    s.Options[ReportOption::NPlus] = true;
    s.Options[ReportOption::NNullKoeff] = true;
    s.Captions = *ReportCaptionsFor(1);
    s.DishWeight = 0.22587;
    s.DateTime = QStringLiteral("27.12.2026 17:00:00");
    s.Font = TFont(QStringLiteral("Arial Cyr"), 10, fsBold, clBlack);
    for (int i = 0; i < 16; ++i)
        s.Rows.push_back({i + 1, QString::number(i + 1), QString::fromLatin1(Names[i]),
                          QString::number(12.345 * (i + 1), 'f', 4), 100.0 + i});
    return s;
}

struct Tables {
    Table conf, compounds, elements;
    Tables()
    {
        for (Table *t : {&conf, &compounds, &elements})
            t->setDatabaseName(Folder->path());
        conf.setTableName(ConfigDBName);
        compounds.setTableName(OurDBName);
        compounds.setReadOnly(true);
        elements.setTableName(MendelevDBName);
        elements.setReadOnly(true);
        conf.Open();
        compounds.Open();
        elements.Open();
    }
};

void BM_ReadSixteenLines(benchmark::State &state)
{
    Tables t;
    ExportSheet s = FullSheet();
    for (auto _ : state) {
        auto rows = ReadSheetRows(t.conf, t.compounds, t.elements, s.Options);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_ReadSixteenLines)->Unit(benchmark::kMicrosecond);

void BM_PlainTextExport(benchmark::State &state)
{
    const ExportSheet s = FullSheet();
    for (auto _ : state) {
        QString text = PlainTextExport(s);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_PlainTextExport)->Unit(benchmark::kMicrosecond);

void BM_TabTextExport(benchmark::State &state)
{
    const ExportSheet s = FullSheet();
    for (auto _ : state) {
        QString text = TabTextExport(s);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_TabTextExport)->Unit(benchmark::kMicrosecond);

void BM_WordTableCommands(benchmark::State &state)
{
    const ExportSheet s = FullSheet();
    for (auto _ : state) {
        QStringList commands = WordTableCommands(s);
        benchmark::DoNotOptimize(commands);
    }
    state.counters["commands"] = double(WordTableCommands(s).size());
}
BENCHMARK(BM_WordTableCommands)->Unit(benchmark::kMicrosecond);

// The commands sent through the link in their batches to the interpreter,
// which builds the table and makes the RTF, HTML and plain text of the cut;
// with `clipboard` also handing them to the clipboard.
void BM_InterpreterRunsTableExport(benchmark::State &state)
{
    const bool clipboard = state.range(0) != 0;
    wordbasic::WordBasicServer().SetUseSystemClipboard(clipboard);
    const QStringList commands = WordTableCommands(FullSheet());
    for (auto _ : state) {
        ClearWordCommands();
        for (const QString &c : commands)
            AddWordCommand(c);
        if (!SendWordCommands())
            state.SkipWithError("the send failed");
    }
    state.counters["rtf_bytes"] = double(wordbasic::WordBasicServer().LastCut().rtf.size());
    wordbasic::WordBasicServer().SetUseSystemClipboard(true);
}
BENCHMARK(BM_InterpreterRunsTableExport)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InitMendUn();
    InitCommon();
    InitWordDde();
    // Small tables of round masses in a folder of their own.
    test::Fixture folder;
    Folder = &folder;
    MakeTables(folder.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReleaseElementTable();
    return 0;
}
