// What the user of the weighing sheet waits for, with an OUR.DB of 10,000
// compounds and sixteen full lines (some wrapping over several lines):
// preparing the report, printing it to a PDF file, and opening the preview
// window until its first page is drawn.  For comparison, in the same run: a
// plain QPainter table of sixteen rows printed to a PDF file, and a stock
// QPrintPreviewWidget over that table opened to its first page, each with
// short names and with the sheet's own compounds.

#include "common/fixture.h"
#include "controls/fontconvert.h"
#include "engine/compounds.h"
#include "engine/mendun.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "platform/printer.h"
#include "platform/table.h"
#include "reports/formpreview.h"
#include "reports/massplusdlg.h"
#include "reports/printform.h"

#include <QApplication>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <benchmark/benchmark.h>

namespace {

vx::test::Fixture *Folder = nullptr;
// The compounds of the sixteen saved lines, in line order.
QStringList LineCompounds;
constexpr int CompoundCount = 10000;

using vx::test::AddCompound;

void MakeTables(const QString &folder)
{
    QStringList names;
    {
        vx::Table t;
        t.setDatabaseName(folder);
        t.setTableName(vx::OurDBName);
        t.Open();
        t.StartTransaction();
        for (int i = 0; t.RecordCount() < CompoundCount; ++i) {
            QString name = QStringLiteral("C%1H%2O%3N%4").arg(i % 40 + 1).arg(i % 83 + 2).arg(i % 7 + 1).arg(i / 3280 + 1);
            if (i % 625 == 0) // every so often a long hydrate that wraps
                name += QStringLiteral("*Al2(SO4)3*18H2O+KAl(SO4)2*12H2O+Na2B4O7*10H2O");
            AddCompound(t, name, {{6, double(i % 40 + 1)}, {1, double(i % 83 + 2)}, {8, double(i % 7 + 1)}});
            if (i % 625 == 0)
                names << name;
        }
        t.Commit();
    }
    vx::Table c;
    c.setDatabaseName(folder);
    c.setTableName(vx::ConfigDBName);
    c.Open();
    for (int num = 1; num <= 16; ++num) {
        c.FindKey({num});
        c.Edit();
        c.FieldByName(vx::ConfigDB::Koeff).setAsString(QString::number(num));
        c.FieldByName(vx::ConfigDB::Compound).setAsString(names.at((num - 1) % names.size()));
        LineCompounds << names.at((num - 1) % names.size());
        c.FieldByName(vx::ConfigDB::Mass).setAsString(QString::number(num * 12.345678, 'f', 5));
        c.Post();
    }
}

void BM_PrepareReport16Lines(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(vx::PrintForm->QuickReport.Prepare());
}
BENCHMARK(BM_PrepareReport16Lines)->Unit(benchmark::kMillisecond);

void BM_PrintReportToPdf(benchmark::State &state)
{
    vx::SetPrinterToPdf(Folder->file(QStringLiteral("sheet.pdf")));
    for (auto _ : state)
        benchmark::DoNotOptimize(vx::PrintForm->QuickReport.Print());
}
BENCHMARK(BM_PrintReportToPdf)->Unit(benchmark::kMillisecond);

void BM_OpenPreviewToFirstPage(benchmark::State &state)
{
    for (auto _ : state) {
        vx::FormPreview->setWindowState(Qt::WindowMaximized);
        vx::FormPreview->show();
        vx::FormPreview->QRPreview1->updatePreview();
        vx::FormPreview->QRPreview1->setCurrentPage(1);
        // Drawing the view draws the first page.
        benchmark::DoNotOptimize(vx::FormPreview->QRPreview1->grab());
        state.PauseTiming();
        vx::FormPreview->hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPreviewToFirstPage)->Unit(benchmark::kMillisecond);

// ---- the anchors: a plain table drawn with QPainter ----------------------

// Sixteen rows of five cells in a frame, plain text in the print font, at
// the report's places (1/96 inch) scaled to the device; each cell one
// drawText.  The compound cells hold short names, or with `sheetNames` the
// sheet's own compounds word-wrapped in rows three lines high.
void PaintPlainTable(QPainter &p, bool sheetNames)
{
    const qreal sx = p.device()->logicalDpiX() / 96.0;
    const qreal sy = p.device()->logicalDpiY() / 96.0;
    p.setFont(vx::ToQFont(vx::PrintFont));
    p.setPen(Qt::black);
    const int columns[] = {0, 96, 421, 492, 561, 624};
    const int rowHeight = sheetNames ? 72 : 24;
    for (int row = 0; row < 16; ++row) {
        const qreal top = (44 + row * rowHeight) * sy;
        const QString name = sheetNames ? LineCompounds.value(row) : QStringLiteral("C%1H%2O3N1").arg(row + 1).arg(row + 2);
        const QString cells[] = {QString::number(row + 1), name, QStringLiteral("123.4567"),
                                 QString::number((row + 1) * 12.345678, 'f', 5),
                                 QString::number((row + 1) * 12.345678 + 10, 'f', 5)};
        for (int c = 0; c < 5; ++c) {
            const QRectF cell(columns[c] * sx, top, (columns[c + 1] - columns[c]) * sx, rowHeight * sy);
            p.drawText(cell, Qt::AlignCenter | Qt::TextWordWrap, cells[c]);
            p.drawLine(QLineF(cell.topLeft(), cell.bottomLeft()));
        }
        p.drawLine(QLineF(0, top, 624 * sx, top));
        p.drawLine(QLineF(624 * sx, top, 624 * sx, top + rowHeight * sy));
    }
    const qreal bottom = (44 + 16 * rowHeight) * sy;
    p.drawLine(QLineF(0, bottom, 624 * sx, bottom));
}

// Argument: 0 short names, 1 the sheet's own compounds.
void BM_AnchorPlainTableToPdf(benchmark::State &state)
{
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Folder->file(QStringLiteral("plain.pdf")));
        QPainter p;
        if (!p.begin(&printer)) {
            state.SkipWithError("no PDF printer");
            return;
        }
        PaintPlainTable(p, state.range(0) != 0);
        p.end();
    }
}
BENCHMARK(BM_AnchorPlainTableToPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AnchorPreviewWidgetToFirstPage(benchmark::State &state)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewWidget preview(&printer);
    const bool sheetNames = state.range(0) != 0;
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, &preview, [sheetNames](QPrinter *printer) {
        QPainter p(printer);
        PaintPlainTable(p, sheetNames);
    });
    preview.resize(vx::FormPreview->size());
    for (auto _ : state) {
        preview.setWindowState(Qt::WindowMaximized);
        preview.show();
        preview.updatePreview();
        preview.setCurrentPage(1);
        benchmark::DoNotOptimize(preview.grab());
        state.PauseTiming();
        preview.hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AnchorPreviewWidgetToFirstPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vx::InitMendUn();
    vx::InitCommon();
    // Small tables of round masses in a folder of their own; DBPath and
    // MendDBPath point there.
    vx::test::Fixture folder;
    Folder = &folder;
    MakeTables(folder.path());
    vx::SetPrinterToPdf(folder.file(QStringLiteral("sheet.pdf")));
    vx::FormPreview = new vx::TFormPreview;
    vx::PrintForm = new vx::TPrintForm;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete vx::FormPreview;
    delete vx::PrintForm;
    vx::ReleaseElementTable();
    return 0;
}
