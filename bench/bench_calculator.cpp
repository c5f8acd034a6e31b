// What the user of the reaction calculator waits for, with an OUR.DB of
// 10,000 compounds: the start-up until the main window is ready, and one
// keystroke's re-solve with masses and balance.  A plain QMainWindow's
// start-up is measured in the same run for comparison.

#include "benchtables.h"
#include "calculator/formbalance.h"
#include "calculator/formjustone.h"
#include "calculator/formsolution.h"
#include "controls/compoundcombo.h"
#include "engine/compounds.h"
#include "engine/mendun.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "platform/table.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

QTemporaryDir *Folder = nullptr;
constexpr int CompoundCount = 10000;

using vx::bench::AddCompound;

void MakeTables(const QString &folder)
{
    vx::bench::MakeBaseTables(folder);
    vx::Table t;
    t.setDatabaseName(folder);
    t.setTableName(vx::OurDBName);
    t.Open();
    t.StartTransaction();
    AddCompound(t, "KMnO4", {{19, 1}, {25, 1}, {8, 4}});
    AddCompound(t, "HCl", {{1, 1}, {17, 1}});
    AddCompound(t, "KCl", {{19, 1}, {17, 1}});
    AddCompound(t, "MnCl2", {{25, 1}, {17, 2}});
    AddCompound(t, "Cl2", {{17, 2}});
    AddCompound(t, "H2O", {{1, 2}, {8, 1}});
    for (int i = 0; t.RecordCount() < CompoundCount; ++i)
        AddCompound(t, QStringLiteral("C%1H%2O%3N%4").arg(i % 40 + 1).arg(i % 83 + 2).arg(i % 7 + 1).arg(i / 3280 + 1),
                    {{6, double(i % 40 + 1)}, {1, double(i % 83 + 2)}, {8, double(i % 7 + 1)}, {7, double(i / 3280 + 1)}});
    t.Commit();
}

// What the program builds before the user can work.
std::unique_ptr<vx::TFormJustOne> StartWindows()
{
    if (!vx::FormBalance)
        vx::FormBalance = new vx::TFormBalance;
    if (!vx::FormSolution)
        vx::FormSolution = new vx::TFormSolution;
    auto w = std::make_unique<vx::TFormJustOne>();
    w->show();
    QCoreApplication::processEvents();
    return w;
}

void Choose(vx::TFormJustOne &w, int line, const QString &name)
{
    vx::TMendKeyComboBox *cb = w.CompoundBoxes[size_t(line)];
    cb->setCurrentIndex(cb->findText(name));
    Q_EMIT cb->changed();
}

void BM_StartupMainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        auto w = StartWindows();
        benchmark::DoNotOptimize(w.get());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupMainWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_KeystrokeResolve(benchmark::State &state)
{
    auto w = StartWindows();
    if (!w->AutoKoeff->isChecked())
        w->AutoKoeff->setChecked(true);
    Choose(*w, 1, "KMnO4");
    Choose(*w, 2, "HCl");
    Choose(*w, 9, "KCl");
    Choose(*w, 10, "MnCl2");
    Choose(*w, 11, "Cl2");
    Choose(*w, 12, "H2O");
    w->MassEdits[1]->setText("10");
    const QString texts[2] = {"2", "4"};
    int n = 0;
    for (auto _ : state) {
        // One keystroke in a coefficient: lock, re-solve, masses, balance.
        w->CoeffEdits[1]->setText(texts[n++ % 2]);
    }
    if (w->MassEdits[12]->text().isEmpty())
        state.SkipWithError("no masses computed");
}
BENCHMARK(BM_KeystrokeResolve)->Unit(benchmark::kMicrosecond);

// The part of the start-up spent walking OUR.DB for the names of the lists.
void BM_WalkCompoundNames(benchmark::State &state)
{
    vx::Table t;
    t.setDatabaseName(vx::DBPath);
    t.setTableName(vx::OurDBName);
    t.setReadOnly(true);
    t.Open();
    for (auto _ : state) {
        QStringList names;
        for (t.First(); !t.Eof(); t.Next())
            names.append(t.FieldByName("Name").AsString());
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_WalkCompoundNames)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PlainMainWindowStartup(benchmark::State &state)
{
    for (auto _ : state) {
        auto w = std::make_unique<QMainWindow>();
        w->resize(800, 380);
        w->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.get());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainMainWindowStartup)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    Folder = &folder;
    vx::InitMendUn();
    vx::InitCommon();
    MakeTables(folder.path());
    vx::DBPath = folder.path();
    vx::MendDBPath = folder.path();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete vx::FormBalance;
    delete vx::FormSolution;
    vx::ReleaseElementTable();
    return 0;
}
