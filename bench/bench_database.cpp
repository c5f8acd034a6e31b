// What the user of the compound database waits for, with an OUR.DB of 418
// (the shipped size), 10,000, 50,000 and 200,000 compounds: the database
// window opening until its grid shows, moving to the next record with a
// post, inserting a record, and the main window's return from the database
// window (lists re-read, recomputed).  The anchor for the insert is a stock
// QSqlTableModel in a QTableView inserting into the same file in the same
// run.

#include "calculator/compoundwindows.h"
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

#include <QDir>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// OUR.DB of a fixture folder filled with generated hydrated salts.
void FillCompounds(int count)
{
    vx::Table t;
    t.setDatabaseName(vx::DBPath);
    t.setTableName(vx::OurDBName);
    t.Open();
    t.StartTransaction();
    for (int i = 0; i < count; ++i) {
        t.Insert();
        t.FieldByName(vx::OurDB::Name)
            .setAsString(QStringLiteral("Fe%1(SO4)%2*%3H2O").arg(i % 97 + 1).arg(i / 97 + 1).arg(i % 13));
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

// One table folder per size, made on first use; DBPath points at the one
// asked for last.
void UseCompounds(int count)
{
    static std::map<int, std::unique_ptr<vx::test::Fixture>> folders;
    auto &f = folders[count];
    if (!f) {
        f = std::make_unique<vx::test::Fixture>();
        FillCompounds(count);
    }
    vx::DBPath = f->path();
    vx::MendDBPath = f->path();
}

void Sizes(benchmark::internal::Benchmark *b)
{
    for (int n : {418, 10000, 50000, 200000})
        b->Arg(n);
}

void BM_OpenDatabaseWindow(benchmark::State &state)
{
    UseCompounds(int(state.range(0)));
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
BENCHMARK(BM_OpenDatabaseWindow)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_NextRecordWithPost(benchmark::State &state)
{
    const int count = int(state.range(0));
    UseCompounds(count);
    vx::TBaseDlg dlg;
    dlg.show();
    QCoreApplication::processEvents();
    int row = 0;
    for (auto _ : state) {
        // A changed count, then the next row of the grid: the change is posted.
        dlg.Table1->Edit();
        dlg.Table1->FieldByName(vx::OurDB::K(4)).setAsFloat(double(row % 5 + 1));
        const QModelIndex next = dlg.GridModel->index(++row % count, 0);
        dlg.DBGrid1->setCurrentIndex(next);
        dlg.DBGrid1->viewport()->repaint();
    }
}
BENCHMARK(BM_NextRecordWithPost)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// Insert, a name typed into the new row, and the next Insert, which posts
// it: the grid places the new record among the others.
void BM_InsertRecord(benchmark::State &state)
{
    UseCompounds(int(state.range(0)));
    vx::TBaseDlg dlg;
    dlg.show();
    QCoreApplication::processEvents();
    // Names stay unique over every run the library makes of this function.
    static int n = 0;
    dlg.InsBtnClick();
    for (auto _ : state) {
        dlg.GridModel->setData(dlg.GridModel->index(dlg.GridModel->CurrentRow(), 0),
                               QStringLiteral("C%1H%2").arg(n % 50 + 1).arg(n + 1), Qt::EditRole);
        ++n;
        dlg.InsBtnClick();
        dlg.DBGrid1->viewport()->repaint();
    }
    dlg.Table1->Cancel();
}
BENCHMARK(BM_InsertRecord)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// The anchor: a stock QSqlTableModel sorted by name in a QTableView, one
// record inserted and submitted per iteration (the model then reads its
// rows again, as it does after every submit).
void BM_InsertRecordQSqlTableModel(benchmark::State &state)
{
    UseCompounds(int(state.range(0)));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("anchor"));
        db.setDatabaseName(QDir(vx::DBPath).filePath(vx::OurDBName));
        db.open();
        QSqlTableModel model(nullptr, db);
        model.setTable(db.tables().value(0));
        model.setEditStrategy(QSqlTableModel::OnManualSubmit);
        model.setSort(model.fieldIndex(vx::OurDB::Name), Qt::AscendingOrder);
        model.select();
        QTableView view;
        view.setModel(&model);
        view.resize(596, 300);
        view.show();
        QCoreApplication::processEvents();
        static int n = 0;
        for (auto _ : state) {
            QSqlRecord r = model.record();
            r.setValue(vx::OurDB::Name, QStringLiteral("B%1H%2").arg(n % 50 + 1).arg(n + 1));
            r.remove(r.indexOf(vx::OurDB::ID));
            ++n;
            model.insertRecord(-1, r);
            model.submitAll();
            view.viewport()->repaint();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("anchor"));
}
BENCHMARK(BM_InsertRecordQSqlTableModel)->Apply(Sizes)->Unit(benchmark::kMillisecond);

void BM_MainWindowReturn(benchmark::State &state)
{
    UseCompounds(int(state.range(0)));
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
    vx::RestoreCompoundWindows();
}
BENCHMARK(BM_MainWindowReturn)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vx::InitMendUn();
    vx::InitCommon();
    // Small tables of round masses in folders of their own, one per size;
    // each benchmark points DBPath at the size it measures.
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
