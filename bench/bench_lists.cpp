// What the user of a compound list waits for, with the shipped 418 compounds
// and with lists of 10,000, 50,000 and 200,000:
//   - the list opened by its first letter (the list drops down and the first
//     name with that letter is selected) and by a click;
//   - the list opened by a click right after the list was rebuilt (the first
//     opening measures what the following ones reuse);
//   - the second letter's search in the open list;
//   - for comparison, a stock QComboBox over the same names opened the same
//     way, in the same run.
// Sixteen boxes share one list, as in the main window.  Run it from the build
// folder after a build (it reads the names of dist/OUR.DB).
//
//   bench_lists --rss N   prints the peak resident size of a process that
//                         builds sixteen boxes over N names and opens one.

#include "controls/compoundcombo.h"
#include "controls/compoundcombolist.h"
#include "engine/schema.h"
#include "platform/table.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QStringListModel>
#include <QTest>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

const int Sizes[] = {418, 10000, 50000, 200000};
const QString NewEntry = QStringLiteral("<Новое соединение>");

// The names of the shipped OUR.DB, then made-up organic names of the formula
// grammar up to `count`.
QStringList Names(int count)
{
    QStringList names;
    vx::Table t;
    t.setDatabaseName(QStringLiteral(VX_DIST_DIR));
    t.setTableName(vx::OurDBName);
    t.setReadOnly(true);
    if (QFile::exists(QDir(QStringLiteral(VX_DIST_DIR)).filePath(vx::OurDBName))) {
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
            names << t.FieldByName(QStringLiteral("Name")).AsString();
        // Fewer than the shipped names: the last ones, so that the names the
        // typed letter finds still stand far down the list.
        if (names.size() > count)
            names = names.mid(names.size() - count);
    }
    for (int i = 0; names.size() < count; ++i) {
        const int c = i % 60 + 1, h = (i / 60) % 90 + 1, n = i / 5400 + 1, o = i % 7 + 1;
        names << QStringLiteral("C%1H%2N%3O%4").arg(c).arg(h).arg(n).arg(o);
    }
    return names;
}

// A window with sixteen boxes over one list, as the main window has them.
struct Boxes {
    QWidget window;
    vx::CompoundList *list = nullptr;
    QList<vx::TMendKeyComboBox *> boxes;
    QStringList names;

    explicit Boxes(int count)
        : names(Names(count))
    {
        auto *grid = new QGridLayout(&window);
        list = new vx::CompoundList(&window);
        list->Fill(NewEntry, names);
        for (int i = 0; i < 16; ++i) {
            auto *box = new vx::TMendKeyComboBox(&window);
            box->setModel(list);
            box->setCurrentIndex(0);
            grid->addWidget(box, i % 8, i / 8);
            boxes << box;
        }
        window.resize(600, 380);
        window.show();
        QCoreApplication::processEvents();
    }
    vx::TMendKeyComboBox *first() const { return boxes.first(); }
};

std::map<int, std::unique_ptr<Boxes>> made;

Boxes *BoxesOf(int count)
{
    if (!made.count(count)) {
        made.clear(); // one size at a time
        made[count] = std::make_unique<Boxes>(count);
    }
    return made[count].get();
}

void Close(QComboBox *box)
{
    box->hidePopup();
    box->setCurrentIndex(0);
    QCoreApplication::processEvents();
}

// The letter typed: the names that start with it stand far down the list.
const QString FirstLetter = QStringLiteral("z");
const QString SecondLetter = QStringLiteral("n");

void ClickOpen(QComboBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
}

void TypeOpen(QComboBox *box)
{
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, FirstLetter, Qt::NoModifier);
}

// Times `open` on the first box, closing the list between the openings.
template <typename Open>
void TimeOpenings(benchmark::State &state, Open open, bool onFirstZ)
{
    Boxes *b = BoxesOf(int(state.range(0)));
    vx::TMendKeyComboBox *box = b->first();
    box->setFocus();
    for (auto _ : state) {
        open(box);
        state.PauseTiming();
        if (!box->view()->isVisible() || (onFirstZ && !box->currentText().startsWith(QLatin1Char('Z'))))
            state.SkipWithError("the list did not open (on the first Z name)");
        Close(box);
        state.ResumeTiming();
    }
    state.counters["items"] = box->count();
}

void BM_OpenListByFirstLetter(benchmark::State &state)
{
    TimeOpenings(state, TypeOpen, true);
}
BENCHMARK(BM_OpenListByFirstLetter)->Arg(Sizes[0])->Arg(Sizes[1])->Arg(Sizes[2])->Arg(Sizes[3])
    ->Unit(benchmark::kMillisecond);

void BM_OpenListByClick(benchmark::State &state)
{
    TimeOpenings(state, ClickOpen, false);
}
BENCHMARK(BM_OpenListByClick)->Arg(Sizes[0])->Arg(Sizes[1])->Arg(Sizes[2])->Arg(Sizes[3])
    ->Unit(benchmark::kMillisecond);

// The first opening after the list was filled anew (as on the return from
// the database window), in another box than the last one opened: by a click
// (second argument 0) or by the first letter (1).
void BM_OpenListAfterRebuild(benchmark::State &state)
{
    Boxes *b = BoxesOf(int(state.range(0)));
    const bool byLetter = state.range(1) != 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b->list->Fill(NewEntry, b->names);
        QCoreApplication::processEvents();
        vx::TMendKeyComboBox *box = b->boxes.at(++n % b->boxes.size());
        box->setFocus();
        state.ResumeTiming();
        if (byLetter)
            TypeOpen(box);
        else
            ClickOpen(box);
        state.PauseTiming();
        if (!box->view()->isVisible())
            state.SkipWithError("the list did not open");
        Close(box);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenListAfterRebuild)->ArgsProduct({{Sizes[0], Sizes[1], Sizes[2], Sizes[3]}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_SecondLetterSearch(benchmark::State &state)
{
    Boxes *b = BoxesOf(int(state.range(0)));
    vx::TMendKeyComboBox *box = b->first();
    box->setFocus();
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, FirstLetter, Qt::NoModifier);
    QWidget *list = box->view();
    for (auto _ : state) {
        QTest::sendKeyEvent(QTest::Click, list, Qt::Key_unknown, SecondLetter, Qt::NoModifier);
        state.PauseTiming();
        if (box->SearchText().size() != 2 || !box->currentText().startsWith(QStringLiteral("Zn")))
            state.SkipWithError("the second letter did not find the first Zn name");
        QTest::keyClick(list, Qt::Key_Backspace);
        state.ResumeTiming();
    }
    Close(box);
    state.counters["items"] = box->count();
}
BENCHMARK(BM_SecondLetterSearch)->Arg(Sizes[0])->Arg(Sizes[1])->Arg(Sizes[2])->Arg(Sizes[3])
    ->Unit(benchmark::kMicrosecond);

// ---- the anchor: a stock QComboBox over the same names -------------------

void BM_StockComboOpenByClick(benchmark::State &state)
{
    Boxes *b = BoxesOf(int(state.range(0)));
    QStringListModel model(b->list->stringList());
    QComboBox stock(&b->window);
    stock.setModel(&model);
    stock.move(400, 0);
    stock.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        ClickOpen(&stock);
        state.PauseTiming();
        if (!stock.view()->isVisible())
            state.SkipWithError("the stock list did not open");
        Close(&stock);
        state.ResumeTiming();
    }
    state.counters["items"] = stock.count();
}
BENCHMARK(BM_StockComboOpenByClick)->Arg(Sizes[0])->Arg(Sizes[1])->Arg(Sizes[2])->Arg(Sizes[3])
    ->Unit(benchmark::kMillisecond);

long PeakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int RunRss(int count)
{
    Boxes b(count);
    vx::TMendKeyComboBox *box = b.first();
    box->setFocus();
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, FirstLetter, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, box->view(), Qt::Key_unknown, SecondLetter, Qt::NoModifier);
    Close(box);
    ClickOpen(b.boxes.at(5));
    Close(b.boxes.at(5));
    std::printf("compounds %d, peak RSS %.1f MiB\n", count, PeakRssKiB() / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notes on every opened list drown the figures.
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(QLatin1String("This plugin does not support")))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QApplication app(argc, argv);
    if (argc >= 3 && QByteArray(argv[1]) == "--rss")
        return RunRss(QByteArray(argv[2]).toInt());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    made.clear();
    return 0;
}
