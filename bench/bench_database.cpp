// What the user of the compound database waits for, with an OUR.DB of
// 50,000 compounds: the database window opening until its grid shows,
// moving to the next record with a post, inserting a record, and the main
// window's return from the database window (lists re-read, recomputed).

#include "calculator/formbalance.h"
#include "calculator/formjustone.h"
#include "calculator/formsolution.h"
#include "database/basedlg.h"
#include "database/compoundgrid.h"
#include "database/dbedit.h"
#include "engine/compounds.h"
#include "engine/mendun.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "platform/messagebox.h"
#include "platform/table.h"
#include "common/fixture.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int CompoundCount = 50000;

// OUR.DB of the fixture folder filled with generated hydrated salts.
void FillCompounds()
{
    vx::Table t;
    t.setDatabaseName(vx::DBPath);
    t.setTableName(vx::OurDBName);
    t.Open();
    t.StartTransaction();
    for (int i = 0; i < CompoundCount; ++i) {
        t.Insert();
        t.FieldByName("Name").setAsString(QStringLiteral("Fe%1(SO4)%2*%3H2O").arg(i % 97 + 1).arg(i / 97 + 1).arg(i % 13));
        vx::TComposition c;
        c[0] = {26, double(i % 97 + 1)};
        c[1] = {16, double(i / 97 + 1)};
        c[2] = {8, 4.0 * (i / 97 + 1) + i % 13};
        c[3] = {1, 2.0 * (i % 13) + 1};
        vx::SetRecordComposition(t, c);
        t.Post();
    }
    t.Commit();
}

void BM_OpenDatabaseWindow(benchmark::State &state)
{
    for (auto _ : state) {
        auto dlg = std::make_unique<vx::TBaseDlg>();
        dlg->show();
        QCoreApplication::processEvents();
        dlg->DBGrid1->viewport()->repaint();
        benchmark::DoNotOptimize(dlg.get());
        state.PauseTiming();
        dlg.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDatabaseWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_NextRecordWithPost(benchmark::State &state)
{
    vx::TBaseDlg dlg;
    dlg.show();
    QCoreApplication::processEvents();
    int row = 0;
    for (auto _ : state) {
        // A changed count, then the next row of the grid: the change is posted.
        dlg.Table1->Edit();
        dlg.Table1->FieldByName("K4").setAsFloat(double(row % 5 + 1));
        const QModelIndex next = dlg.GridModel->index(++row % CompoundCount, 0);
        dlg.DBGrid1->setCurrentIndex(next);
        dlg.DBGrid1->viewport()->repaint();
    }
}
BENCHMARK(BM_NextRecordWithPost)->Unit(benchmark::kMillisecond);

void BM_InsertRecord(benchmark::State &state)
{
    vx::TBaseDlg dlg;
    dlg.show();
    QCoreApplication::processEvents();
    // Names stay unique over every run the library makes of this function.
    static int n = 0;
    for (auto _ : state) {
        dlg.InsBtnClick();
        dlg.GridModel->setData(dlg.GridModel->index(dlg.GridModel->CurrentRow(), 0),
                               QStringLiteral("C%1H%2").arg(n % 50 + 1).arg(n + 1), Qt::EditRole);
        ++n;
        dlg.OKBtnClick();
        dlg.DBGrid1->viewport()->repaint();
    }
}
BENCHMARK(BM_InsertRecord)->Unit(benchmark::kMillisecond);

void BM_MainWindowReturn(benchmark::State &state)
{
    if (!vx::FormBalance)
        vx::FormBalance = new vx::TFormBalance;
    if (!vx::FormSolution)
        vx::FormSolution = new vx::TFormSolution;
    // The database window itself is left out: what the main window does
    // around it is measured.
    vx::SetDatabaseWindow([](QWidget *) {});
    auto w = std::make_unique<vx::TFormJustOne>();
    w->show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        w->N1Click();
    vx::SetDatabaseWindow({});
}
BENCHMARK(BM_MainWindowReturn)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vx::InitMendUn();
    vx::InitCommon();
    // Small tables of round masses in a folder of their own; DBPath points there.
    vx::test::Fixture fixture;
    FillCompounds();
    // A box must never wait for an answer here.
    vx::SetMessageBoxHook([](const vx::MessageRequest &) { return int(vx::mrOk); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete vx::FormBalance;
    delete vx::FormSolution;
    vx::ReleaseElementTable();
    return 0;
}
