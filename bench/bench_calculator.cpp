// What the user of the reaction calculator waits for, with the shipped
// OUR.DB and with OUR.DBs of 10,000, 50,000 and 200,000 compounds:
//   - the start-up, from the start of the process to the first painted main
//     window (the splash's 100 ms timer included), measured on a child
//     process that runs the program's own start-up, with Russian and with
//     English saved as the language; the child's peak resident memory at
//     that paint is the counter peak_rss_MiB; a plain QMainWindow started
//     the same way is measured for comparison;
//   - one keystroke's re-solve with masses and balance;
//   - the return from the database window: the lines saved, the lists,
//     the lines and the results made again from the tables;
//   - walking OUR.DB for the names of the lists.
// Run it from the build folder after a build (it needs dist/MENDELEV.DB and
// dist/OUR.DB); the ratios to compare are start-up at each size over the
// shipped one, English over Russian, and over the plain window.

#include "calculator/application.h"
#include "calculator/compoundwindows.h"
#include "calculator/formbalance.h"
#include "calculator/formjustone.h"
#include "calculator/formsolution.h"
#include "calculator/startup.h"
#include "controls/compoundcombo.h"
#include "engine/compounds.h"
#include "engine/mendun.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "platform/table.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// The sizes measured; 0 stands for the shipped OUR.DB as it is.
const int Sizes[] = {0, 10000, 50000, 200000};

QString DistFile(const QString &name)
{
    return QDir(QStringLiteral(VX_DIST_DIR)).filePath(name);
}

// Fills OUR.DB up to `count` compounds with made-up organic names of the
// formula grammar (unique, so the lists warn about nothing).
void FillCompounds(const QString &folder, int count)
{
    vx::Table t;
    t.setDatabaseName(folder);
    t.setTableName(vx::OurDBName);
    t.Open();
    int have = t.RecordCount();
    t.StartTransaction();
    for (int i = 0; have < count; ++i, ++have) {
        const int c = i % 60 + 1, h = (i / 60) % 90 + 1, n = i / 5400 + 1, o = i % 7 + 1;
        t.Insert();
        t.FieldByName(vx::OurDB::Name)
            .setAsString(QStringLiteral("C%1H%2N%3O%4").arg(c).arg(h).arg(n).arg(o));
        vx::TComposition comp;
        comp[0] = {6, double(c)};
        comp[1] = {1, double(h)};
        comp[2] = {7, double(n)};
        comp[3] = {8, double(o)};
        vx::SetRecordComposition(t, comp);
        t.Post();
    }
    t.Commit();
}

// The equation a user left at the last run: permanganate and hydrochloric
// acid, automatic coefficients on, 10 g of permanganate given; the
// language it was left in (1 Russian, 2 English).
void SaveEquation(const QString &folder, int language)
{
    vx::Table conf;
    conf.setDatabaseName(folder);
    conf.setTableName(vx::ConfigDBName);
    conf.Open();
    const std::map<int, QString> lines{{1, "KMnO4"}, {2, "HCl"}, {9, "KCl"}, {10, "MnCl2"}, {11, "Cl2"}, {12, "H2O"}};
    conf.StartTransaction();
    for (int i = 1; i <= 16; ++i) {
        if (!conf.FindKey({i}))
            conf.InsertRecord(i);
        conf.Edit();
        const auto it = lines.find(i);
        conf.FieldByName(vx::ConfigDB::Compound).setAsString(it == lines.end() ? QStringLiteral("  ") : it->second);
        conf.FieldByName(vx::ConfigDB::Mass).setAsString(i == 1 ? QStringLiteral("10") : QString());
        conf.FieldByName(vx::ConfigDB::LastLine).setAsInteger(1);
        conf.FieldByName(vx::ConfigDB::AutoKoeff).setAsBoolean(true);
        conf.Post();
    }
    if (!conf.FindKey({101}))
        conf.InsertRecord(101);
    conf.Edit();
    conf.FieldByName(vx::ConfigDB::Koeff).setAsInteger(language);
    conf.Post();
    conf.Commit();
}

// One folder per size and language, made on first use: the shipped MENDELEV.DB and
// OUR.DB (filled up to the size), and a CONFIG.DB with a saved equation.
class Folders {
public:
    QString get(int size, int language = 1)
    {
        auto &dir = m_dirs[{size, language}];
        if (dir)
            return dir->path();
        dir = std::make_unique<QTemporaryDir>();
        const QString f = dir->path();
        for (const QString &name : {vx::MendelevDBName, vx::OurDBName})
            if (!QFile::copy(DistFile(name), QDir(f).filePath(name)))
                return {};
        vx::CreateConfigDB(f);
        SaveEquation(f, language);
        if (size > 0)
            FillCompounds(f, size);
        return f;
    }

private:
    std::map<std::pair<int, int>, std::unique_ptr<QTemporaryDir>> m_dirs;
};
Folders *folders = nullptr;

int CompoundCount(const QString &folder)
{
    vx::Table t;
    t.setDatabaseName(folder);
    t.setTableName(vx::OurDBName);
    t.setReadOnly(true);
    t.Open();
    return t.RecordCount();
}

// ---- child process: the program's start-up up to the first paint --------

// Ends the process at the first paint of a window of the kind asked for.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(bool mainWindow) : m_mainWindow(mainWindow) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *w = qobject_cast<QWidget *>(watched);
            QWidget *top = w ? w->window() : nullptr;
            const bool hit = m_mainWindow ? qobject_cast<vx::TFormJustOne *>(top) != nullptr
                                          : qobject_cast<QMainWindow *>(top) != nullptr;
            if (hit) {
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                std::printf("painted %ld\n", usage.ru_maxrss);
                std::fflush(stdout);
                // Nothing is saved: every run starts from the same tables.
                std::_Exit(0);
            }
        }
        return false;
    }

private:
    bool m_mainWindow;
};

int RunChild(int argc, char **argv)
{
    const bool program = QByteArray(argv[2]) == "vobrenix";
    QDir::setCurrent(QString::fromLocal8Bit(argv[3]));
    vx::TApplication app(argc, argv);
    FirstPaint watch(program);
    app.installEventFilter(&watch);
    if (program)
        return vx::RunVobrenix(app, nullptr); // the single-instance check is left out
    QMainWindow w;
    w.resize(800, 380);
    w.show();
    return app.exec();
}

// Seconds from starting the child to its first painted window; its peak
// resident memory then in KiB.
double TimeChild(const QString &mode, const QString &folder, QString *error, long *peakKiB = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode, folder});
    QByteArray out;
    while (!out.contains("painted") && p.waitForReadyRead(30000))
        out += p.readAllStandardOutput();
    const double seconds = clock.nsecsElapsed() / 1e9;
    p.waitForFinished(10000);
    out += p.readAllStandardOutput();
    if (peakKiB) {
        const int at = out.indexOf("painted ");
        *peakKiB = at < 0 ? 0 : out.mid(at + 8).trimmed().split('\n').value(0).toLong();
    }
    if (!out.contains("painted"))
        *error = QStringLiteral("no first paint: ") + QString::fromLocal8Bit(p.readAllStandardError().left(300));
    return seconds;
}

// Arguments: the size, and the language saved at the last run.
void BM_StartupToFirstPaint(benchmark::State &state)
{
    const QString folder = folders->get(int(state.range(0)), int(state.range(1)));
    if (folder.isEmpty()) {
        state.SkipWithError("no dist/MENDELEV.DB or dist/OUR.DB: build first");
        return;
    }
    long peak = 0;
    for (auto _ : state) {
        QString error;
        long runPeak = 0;
        const double s = TimeChild(QStringLiteral("vobrenix"), folder, &error, &runPeak);
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        peak = std::max(peak, runPeak);
        state.SetIterationTime(s);
    }
    state.counters["compounds"] = CompoundCount(folder);
    state.counters["peak_rss_MiB"] = double(peak) / 1024.0;
}
BENCHMARK(BM_StartupToFirstPaint)
    ->ArgNames({"size", "language"})
    ->Args({Sizes[0], 1})->Args({Sizes[1], 1})->Args({Sizes[2], 1})->Args({Sizes[3], 1})
    ->Args({Sizes[0], 2})->Args({Sizes[2], 2})->Args({Sizes[3], 2})
    ->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_StartupBareWindowToFirstPaint(benchmark::State &state)
{
    for (auto _ : state) {
        QString error;
        const double s = TimeChild(QStringLiteral("bare"), QDir::tempPath(), &error);
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        state.SetIterationTime(s);
    }
}
BENCHMARK(BM_StartupBareWindowToFirstPaint)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// ---- in this process ---------------------------------------------------

std::unique_ptr<vx::TFormJustOne> StartWindows(const QString &folder)
{
    vx::DBPath = folder;
    if (!vx::FormBalance)
        vx::FormBalance = new vx::TFormBalance;
    if (!vx::FormSolution)
        vx::FormSolution = new vx::TFormSolution;
    auto w = std::make_unique<vx::TFormJustOne>();
    w->show();
    QCoreApplication::processEvents();
    return w;
}

void BM_KeystrokeResolve(benchmark::State &state)
{
    const QString folder = folders->get(int(state.range(0)));
    if (folder.isEmpty()) {
        state.SkipWithError("no dist/MENDELEV.DB or dist/OUR.DB: build first");
        return;
    }
    // The saved equation comes back with its given mass.
    auto w = StartWindows(folder);
    if (!w->AutoKoeff->isChecked())
        w->AutoKoeff->setChecked(true);
    const QString texts[2] = {"2", "4"};
    int n = 0;
    for (auto _ : state) {
        // One keystroke in a coefficient: re-solve, masses, balance.
        w->CoeffEdits[1]->setText(texts[n++ % 2]);
    }
    if (w->MassEdits[12]->text().isEmpty())
        state.SkipWithError("no masses computed");
    state.counters["compounds"] = CompoundCount(folder);
}
BENCHMARK(BM_KeystrokeResolve)->Arg(Sizes[0])->Arg(Sizes[1])->Arg(Sizes[2])->Unit(benchmark::kMicrosecond);

// The database item with a database window that changes nothing: what the
// user waits for after closing that window.
void BM_ReturnFromDatabaseWindow(benchmark::State &state)
{
    const QString folder = folders->get(int(state.range(0)));
    if (folder.isEmpty()) {
        state.SkipWithError("no dist/MENDELEV.DB or dist/OUR.DB: build first");
        return;
    }
    auto w = StartWindows(folder);
    vx::SetDatabaseWindow([](QWidget *) {});
    for (auto _ : state)
        w->N1Click();
    vx::RestoreCompoundWindows();
    if (w->CompoundItems().size() < 2 + CompoundCount(folder))
        state.SkipWithError("the lists were not rebuilt");
    state.counters["compounds"] = CompoundCount(folder);
}
BENCHMARK(BM_ReturnFromDatabaseWindow)
    ->Arg(Sizes[0])->Arg(Sizes[1])->Arg(Sizes[2])->Arg(Sizes[3])->Unit(benchmark::kMillisecond);

// The part of the start-up spent walking OUR.DB for the names of the lists.
void BM_WalkCompoundNames(benchmark::State &state)
{
    const QString folder = folders->get(int(state.range(0)));
    if (folder.isEmpty()) {
        state.SkipWithError("no dist/MENDELEV.DB or dist/OUR.DB: build first");
        return;
    }
    vx::Table t;
    t.setDatabaseName(folder);
    t.setTableName(vx::OurDBName);
    t.setReadOnly(true);
    t.Open();
    for (auto _ : state) {
        QStringList names;
        for (t.First(); !t.Eof(); t.Next())
            names.append(t.FieldByName(vx::OurDB::Name).AsString());
        benchmark::DoNotOptimize(names);
    }
    state.counters["compounds"] = t.RecordCount();
}
BENCHMARK(BM_WalkCompoundNames)->Arg(Sizes[0])->Arg(Sizes[1])->Arg(Sizes[2])->Arg(Sizes[3])->Unit(benchmark::kMillisecond);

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
    if (argc >= 4 && QByteArray(argv[1]) == "--child")
        return RunChild(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vx::InitMendUn();
    vx::InitCommon();
    Folders made;
    folders = &made;
    // Every folder holds the same MENDELEV.DB; the element lookups use the
    // first one.
    vx::MendDBPath = made.get(Sizes[0]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete vx::FormBalance;
    delete vx::FormSolution;
    vx::ReleaseElementTable();
    folders = nullptr;
    return 0;
}
