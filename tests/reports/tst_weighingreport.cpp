// The weighing report: its row, separator, closing and dish-weight rules and
// its placement on the page as plain functions; then the report printed to a
// PDF file and its text read back, in both languages; the numbers and titles
// of the table inside their cells.

#include "common/grab.h"
#include "controls/qrchemtext.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "platform/palettecolors.h"
#include "platform/table.h"
#include "platform/printer.h"
#include "reportfixture.h"
#include "reports/printform.h"
#include "reports/reportcaptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace vx;
using namespace vx::test;

class TestWeighingReport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rowRule_data();
    void rowRule();
    void closingAndSeparator();
    void plusMass_data();
    void plusMass();
    void moleMassText_data();
    void moleMassText();
    void placement_data();
    void placement();

    void pdfInBothLanguages_data();
    void pdfInBothLanguages();
    void ghostLinesAndSeparator();
    void wrappedRowsGrowWithTheirLines();
    void headerOnEveryPage();
    void badLines();
    void pageWidthFromThePrinter();
    void fontsAndDishColumnLayout();
    void cellTextsStayInsideTheirCells_data();
    void cellTextsStayInsideTheirCells();
    void columnsPrintInOneSize_data();
    void columnsPrintInOneSize();
    void rowsHoldTheirIndices_data();
    void rowsHoldTheirIndices();
    void titleBlockStacksClear_data();
    void titleBlockStacksClear();
    void separatorIsOneSolidBar_data();
    void separatorIsOneSolidBar();

private:
    std::unique_ptr<ReportFixture> m_fx;
    ReportOptions m_options;
    QString printPdf(const QString &name);
};

void TestWeighingReport::init()
{
    InitCommon();
    m_fx = std::make_unique<ReportFixture>();
    m_options = ReportOptions{};
    SetReportOptionsSource([this] { return m_options; });
    DishWeight = 0;
}

void TestWeighingReport::cleanup()
{
    SetReportOptionsSource({});
    delete PrintForm;
    PrintForm = nullptr;
    m_fx.reset();
    Language = LanguageRussian;
}

QString TestWeighingReport::printPdf(const QString &name)
{
    const QString file = m_fx->file(name);
    SetPrinterToPdf(file);
    if (!PrintForm)
        PrintForm = new TPrintForm;
    PrintForm->QuickReport.Print();
    // Kept for looking at when pictures are asked for.
    if (!GrabDir().isEmpty()) {
        const QString kept = QDir(GrabDir()).filePath(QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('_')
                                                      + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')) + QLatin1Char('_') + name);
        QFile::remove(kept);
        QFile::copy(file, kept);
    }
    return file;
}

void TestWeighingReport::rowRule_data()
{
    QTest::addColumn<int>("num");
    QTest::addColumn<QString>("koeff");
    QTest::addColumn<QString>("compound");
    QTest::addColumn<QString>("mass");
    QTest::addColumn<QString>("set");   // options switched: k = NNullKoeff on, m = NNullMass off, i = NIsh off, p = NProd off
    QTest::addColumn<bool>("prints");

    QTest::newRow("full line") << 1 << "2" << "H2" << "4" << "" << true;
    QTest::newRow("unused line of two blanks") << 3 << "" << "  " << "" << "k" << false;
    QTest::newRow("blank compound, coefficient and mass") << 3 << "1" << " " << "5" << "" << false;
    QTest::newRow("empty compound") << 2 << "1" << "" << "5" << "k" << false;
    QTest::newRow("no coefficient") << 1 << "" << "H2" << "4" << "" << false;
    QTest::newRow("no coefficient, null coefficients on") << 1 << "" << "H2" << "4" << "k" << true;
    QTest::newRow("a blank coefficient is not empty") << 1 << " " << "H2" << "4" << "" << true;
    QTest::newRow("no mass, null masses on") << 1 << "2" << "H2" << "" << "" << true;
    QTest::newRow("no mass, null masses off") << 1 << "2" << "H2" << "" << "m" << false;
    QTest::newRow("starting substance, side off") << 8 << "2" << "H2" << "4" << "i" << false;
    QTest::newRow("product, starting side off") << 9 << "2" << "H2O" << "36" << "i" << true;
    QTest::newRow("product, side off") << 16 << "2" << "H2O" << "36" << "p" << false;
    QTest::newRow("record 104 never") << 104 << "" << "+++++--+-+--+" << "0" << "k" << false;
    QTest::newRow("record 17") << 17 << "1" << "H2" << "1" << "" << false;
}

void TestWeighingReport::rowRule()
{
    QFETCH(int, num);
    QFETCH(QString, koeff);
    QFETCH(QString, compound);
    QFETCH(QString, mass);
    QFETCH(QString, set);
    QFETCH(bool, prints);
    ReportOptions o;
    o[ReportOption::NNullKoeff] = set.contains('k');
    o[ReportOption::NNullMass] = !set.contains('m');
    o[ReportOption::NIsh] = !set.contains('i');
    o[ReportOption::NProd] = !set.contains('p');
    QCOMPARE(RowPrints({num, koeff, compound, mass}, o), prints);
}

void TestWeighingReport::closingAndSeparator()
{
    ReportOptions o;
    for (int num : {1, 8, 9, 15, 16, 100, 104}) {
        QCOMPARE(ClosingLinePrints(num), num == 16);
        QCOMPARE(SeparatorPrints(num, o), num == 8);
    }
    o[ReportOption::NProd] = false;
    QVERIFY(!SeparatorPrints(8, o));
    o[ReportOption::NProd] = true;
    o[ReportOption::NIsh] = false;
    QVERIFY(!SeparatorPrints(8, o));
}

void TestWeighingReport::plusMass_data()
{
    QTest::addColumn<QString>("mass");
    QTest::addColumn<double>("dish");
    QTest::addColumn<QString>("cell");
    QTest::newRow("dish 0 repeats the mass") << "10" << 0.0 << "10.00000";
    QTest::newRow("comma") << "2,5" << 0.25 << "2.75000";
    QTest::newRow("not a number") << "abc" << 1.0 << "";
    QTest::newRow("empty") << "" << 1.0 << "";
    QTest::newRow("trailing blank is no number") << "2.5 " << 1.0 << "";
    QTest::newRow("negative dish") << "3" << -1.5 << "1.50000";
    // A mass of twenty characters: the cell keeps every digit.
    QTest::newRow("long mass never cut") << "12345678901234.56789" << 1.0 << "12345678901235.56836";
}

void TestWeighingReport::plusMass()
{
    QFETCH(QString, mass);
    QFETCH(double, dish);
    QFETCH(QString, cell);
    const QString got = PlusMassText(mass, dish);
    if (cell.size() > 15) {
        // Beyond double precision only the integer part is certain.
        QCOMPARE(got.section('.', 0, 0), cell.section('.', 0, 0));
        QCOMPARE(got.section('.', 1).size(), 5);
    } else {
        QCOMPARE(got, cell);
    }
}

void TestWeighingReport::moleMassText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("whole") << 18.0 << "18";
    QTest::newRow("four decimals") << 249.68512 << "249.6851";
    QTest::newRow("trailing zeros") << 58.44 << "58.44";
}

void TestWeighingReport::moleMassText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(MoleMassText(value), text);
}

void TestWeighingReport::placement_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("placement");
    QTest::addColumn<bool>("mm");
    QTest::addColumn<int>("tenths");
    const int L = int(Placement::Left), C = int(Placement::Center), R = int(Placement::Right);
    // A4 printable width at 96 units per inch, about 756.
    QTest::newRow("centre 561") << 756 << 561 << C << false << 10;   // 195 * 5 / 96 = 10.16
    QTest::newRow("centre 624") << 756 << 624 << C << false << 7;    // 132 * 5 / 96 = 6.875
    QTest::newRow("right 561") << 756 << 561 << R << false << 19;    // 20.31 -> 20, less one
    QTest::newRow("right 624") << 756 << 624 << R << false << 13;    // 13.75 -> 14, less one
    QTest::newRow("left") << 756 << 561 << L << true << 0;
    QTest::newRow("too narrow: at most table + 2") << 563 << 561 << C << true << 0;
    QTest::newRow("just wide enough") << 564 << 561 << C << false << 0;
    QTest::newRow("right, slightly wider: negative becomes 0") << 565 << 561 << R << false << 0;
    QTest::newRow("too narrow with dish column") << 626 << 624 << R << true << 0;
    QTest::newRow("half to even, centre") << 561 + 48 << 561 << C << false << 2; // 2.5 -> 2
    QTest::newRow("half to even, right") << 561 + 144 << 561 << R << false << 14; // 15 - 1
    QTest::newRow("landscape") << 1084 << 624 << C << false << 24; // 460 * 5 / 96 = 23.96
}

void TestWeighingReport::placement()
{
    QFETCH(int, page);
    QFETCH(int, table);
    QFETCH(int, placement);
    QFETCH(bool, mm);
    QFETCH(int, tenths);
    const LeftMargin m = PlaceTable(page, table, Placement(placement));
    QCOMPARE(m.millimetre, mm);
    if (!mm)
        QCOMPARE(m.tenths, tenths);
}

void TestWeighingReport::pdfInBothLanguages_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("Russian") << 1;
    QTest::newRow("English") << 2;
}

void TestWeighingReport::pdfInBothLanguages()
{
    QFETCH(int, language);
    Language = language;
    m_fx->setLines({{1, "2", "H2", "4"}, {2, "1", "O2", "32"}, {9, "2", "H2O", "36"}, {10, "1", "CuSO4*5H2O", "250"}});
    const QString file = printPdf(QStringLiteral("sheet.pdf"));
    QVERIFY(QFileInfo(file).size() > 0);
    const QString text = PdfText(file);
    QVERIFY2(!text.isEmpty(), "pdftotext gave nothing");
    const ReportCaptions c = *ReportCaptionsFor(language);
    QString missing;
    QVERIFY2(InOrder(text, {c.DateText.trimmed(), c.ReportTitle, c.ProgramLine, c.QRLabel1, c.QRLabel6,
                            c.QRLabel7, c.QRLabel5, c.QRLabel2, c.QRLabel3, c.QRLabel8, "2", "H", "2", "4", "1", "O", "32", "32",
                            "2", "H", "O", "18", "36", "1", "CuSO", "250", "250"},
                     &missing),
             qPrintable(missing + "\n" + text));
    QVERIFY2(!text.contains(c.QRL7_d), qPrintable(text));
    // What the exports copy is what the sheet prints.
    const ReportCaptions printed = PrintForm->Captions();
    QCOMPARE(printed.ReportTitle, c.ReportTitle);
    QCOMPARE(printed.DateText, c.DateText);
    QCOMPARE(printed.QRLabel8, c.QRLabel8);
    QCOMPARE(printed.QRL7_d, c.QRL7_d);
    QCOMPARE(PdfPages(file), 1);
}

void TestWeighingReport::ghostLinesAndSeparator()
{
    // Unused lines (two blanks) print no row even with both null options;
    // the separator follows line 8 and the closing line follows 16.
    m_options[ReportOption::NNullKoeff] = true;
    m_options[ReportOption::NNullMass] = true;
    m_fx->setLines({{1, "1", "NaCl", "58"}, {9, "1", "H2O", "18"}});
    PrintForm = new TPrintForm;
    QStringList printed;
    for (const char *name : {"Detail", "QRBand1", "QRBand2"}) {
        ReportBand *b = PrintForm->QuickReport.Band(QLatin1String(name));
        auto before = b->BeforePrint;
        b->BeforePrint = [&printed, before, name] {
            const bool p = before();
            if (p)
                printed << QStringLiteral("%1:%2").arg(QLatin1String(name)).arg(PrintForm->CurrentLine().Num);
            return p;
        };
    }
    PrintForm->QuickReport.Prepare();
    QCOMPARE(printed, (QStringList{"Detail:1", "QRBand2:8", "Detail:9", "QRBand1:16"}));

    // Products off: the table ends with the closing line after the last
    // starting substance, and no separator.
    printed.clear();
    m_options[ReportOption::NProd] = false;
    PrintForm->QuickReport.Prepare();
    QCOMPARE(printed, (QStringList{"Detail:1", "QRBand1:16"}));
}

void TestWeighingReport::wrappedRowsGrowWithTheirLines()
{
    // A compound that wraps makes its row taller; the frame's vertical
    // lines span the row as it prints, on every device.
    const QString longName =
        QStringLiteral("K4[Fe(CN)6]*H2O+Cu(NH3)4SO4*H2O+Al2(SO4)3*18H2O+KAl(SO4)2*12H2O+Na2B4O7*10H2O+N2");
    m_fx->setLines({{1, "1", "H2", "2"}, {2, "1", qPrintable(longName), "5"}});
    PrintForm = new TPrintForm;
    ReportBand *detail = PrintForm->QuickReport.Band(QStringLiteral("Detail"));
    QList<QPair<int, int>> rows; // band height as printed, vertical line height
    auto after = detail->AfterPrint;
    detail->AfterPrint = [&] {
        const ReportContext *c = PrintForm->QuickReport.CurrentContext();
        QVERIFY(c);
        if (RowPrints(PrintForm->CurrentLine(), PrintForm->Options()))
            rows << qMakePair(detail->Height + detail->ExtraHeight(*c), PrintForm->QuickReport.Find("QRShape7")->Height);
        after();
    };
    for (int dpi : {96, 300, 1200}) {
        rows.clear();
        QPdfWriter pdf(m_fx->file(QStringLiteral("w%1.pdf").arg(dpi)));
        pdf.setResolution(dpi);
        QPainter painter(&pdf);
        PrintForm->QuickReport.Render(painter);
        painter.end();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0], qMakePair(24, 25));
        QVERIFY2(rows[1].first >= 24 + 22, qPrintable(QString::number(rows[1].first)));
        QCOMPARE(rows[1].second, rows[1].first + 1);
        // At rest between runs.
        QCOMPARE(PrintForm->QuickReport.Find("QRShape7")->Height, 10);
    }
    // Every character of the long name reaches the sheet.
    const QString text = PdfText(printPdf(QStringLiteral("long.pdf")));
    QString squeezed = text;
    squeezed.remove(QRegularExpression(QStringLiteral("\\s")));
    for (const QString &piece : {QStringLiteral("K4[Fe(CN)6]"), QStringLiteral("Na2B4O7"), QStringLiteral("KAl(SO4)2")})
        QVERIFY2(squeezed.contains(piece), qPrintable(piece + "\n" + text));
}

void TestWeighingReport::headerOnEveryPage()
{
    // Sixteen long compounds on landscape pages: more than one page, the
    // column titles at the top of each, the title block only on the first.
    m_fx->setSixteenLines("Al2(SO4)3*18H2O+KAl(SO4)2*12H2O+Na2B4O7*10H2O+K4[Fe(CN)6]*3H2O+Cu(NH3)4SO4*H2O");
    Printer().setPageOrientation(QPageLayout::Landscape);
    const QString file = printPdf(QStringLiteral("pages.pdf"));
    Printer().setPageOrientation(QPageLayout::Portrait);
    const int pages = PdfPages(file);
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
    QCOMPARE(PrintForm->QuickReport.PageCount(), pages);
    const QString text = PdfText(file);
    QCOMPARE(int(text.count(QStringLiteral("Химическое соединение"))), pages);
    QCOMPARE(int(text.count(QStringLiteral("Расчет навесок"))), 1);
    // A row and its closing line stay together: every row prints whole.
    QCOMPARE(int(text.count(QStringLiteral("Na2B4O7")) + text.count(QStringLiteral("Na2 B4 O7"))), 16);
}

void TestWeighingReport::badLines()
{
    // Missing line records, masses that are no number or carry a comma, an
    // 80-character compound that is not in the database: the sheet prints
    // what it can, with molar mass 0 and an empty dish cell where it must.
    m_fx->setLines({{1, "2", "H2", "4,5"}, {2, "1", "O2", "abc"},
                    {3, "1", "Xx2(YyZz)3*QqRr4[TtUu(VvWw)6]*10H2O+Xx2(YyZz)3*QqRr4[TtUu(VvWw)6]*10H2O", "1"}});
    {
        auto t = m_fx->open(ConfigDBName);
        for (int num : {5, 6, 12})
            if (t->FindKey({num}))
                t->Delete();
    }
    m_options[ReportOption::NPlus] = true;
    DishWeight = 1;
    const QString text = PdfText(printPdf(QStringLiteral("bad.pdf")));
    QString missing;
    QVERIFY2(InOrder(text, {"4,5", "5.50000", "32", "abc", "0", "1", "2.00000"}, &missing),
             qPrintable(missing + "\n" + text));
}

void TestWeighingReport::pageWidthFromThePrinter()
{
    // The page width is read in 1/96 inch from the device itself, whatever
    // its resolution: the left margin comes out the same.
    m_fx->setLines({{1, "2", "H2", "4"}});
    PrintForm = new TPrintForm;
    QList<int> widths;
    QList<int> margins;
    for (int dpi : {72, 96, 300, 600, 1200}) {
        QPdfWriter pdf(m_fx->file(QStringLiteral("m%1.pdf").arg(dpi)));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(dpi);
        PrintForm->QuickReport.Prepare(&pdf);
        widths << PrintForm->QuickReport.PageWidth();
        margins << PrintForm->QuickReport.LeftMarginInches();
    }
    for (int w : widths)
        QVERIFY2(qAbs(w - 794) <= 1, qPrintable(QString::number(w))); // 210 mm
    for (int m : margins)
        QCOMPARE(m, margins.first());
    QCOMPARE(margins.first(), int(RoundHalfEven((794 - 561) * 5.0 / 96)));
}

void TestWeighingReport::fontsAndDishColumnLayout()
{
    PrintFont = TFont(QStringLiteral("Arial Cyr"), 10, fsBold, clNavy);
    PrintForm = new TPrintForm;
    Report &r = PrintForm->QuickReport;
    QCOMPARE(r.Find("QRSysData1")->Font.pointSize(), 16);
    QCOMPARE(r.Find("QRLabel1")->Font.pointSize(), 10);
    QCOMPARE(r.FindAs<ReportShape>("QRShape10")->PenColor, ToQColor(clNavy));
    QCOMPARE(r.Find("QRDBText4")->FontColor, ToQColor(clNavy));
    PrintFont.Size = 12;
    PrintForm->SetPrintFonts();
    QCOMPARE(r.Find("QRSysData1")->Font.pointSize(), 19);

    DishWeight = 0.5;
    PrintForm->SetPlusColumn(true);
    for (const char *name : {"QRS1_d", "QRS2_d", "QRS5_d", "QRS8_d", "QRS9_d", "QRL7_d", "QRL8_d", "QRDBT2_d"})
        QVERIFY2(r.Find(QLatin1String(name))->Visible, name);
    QCOMPARE(r.FindAs<ReportText>("QRL8_d")->Caption, QStringLiteral("0.50000"));
    QCOMPARE(r.Find("QRDateTime")->Left, 624 - 369);
    QCOMPARE(r.Find("QRLabel4")->Width, 624);
    QCOMPARE(r.Find("QRShape10")->Width, 623);
    PrintForm->SetPlusColumn(false);
    QVERIFY(!r.Find("QRDBT2_d")->Visible);
    QCOMPARE(r.Find("QRDateTime")->Left, 561 - 369);
    QCOMPARE(r.Find("QRShape10")->Width, 560);
    InitCommon();
}

namespace {

// The words of a PDF page as pdftotext -bbox gives them, in points.
struct PdfWord {
    QString text;
    double xMin;
    double xMax;
    double yMin = 0;
    double yMax = 0;
};

QList<PdfWord> PdfWords(const QString &pdfFile)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfFile, QStringLiteral("-")});
    QList<PdfWord> words;
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return words;
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    for (auto it = word.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        words << PdfWord{m.captured(5), m.captured(1).toDouble(), m.captured(3).toDouble(), m.captured(2).toDouble(),
                         m.captured(4).toDouble()};
    }
    return words;
}

// Where the band's texts reach past their own cell or onto one of the
// band's vertical frame lines; empty when none does.
QString TextsOutOfTheirCells(const ReportBand &band, const ReportContext &c)
{
    QList<QPair<qreal, qreal>> lines; // x from, x to on the device
    for (const auto &e : band.Elements()) {
        const auto *shape = dynamic_cast<const ReportShape *>(e.get());
        if (!shape || !shape->Visible)
            continue;
        const qreal half = c.PenWidth(shape->PenWidth) / 2.0;
        QList<int> xs;
        if (shape->kind == ReportShape::Kind::VerticalLine || shape->kind == ReportShape::Kind::LeftAndRight)
            xs << shape->Left;
        if (shape->kind == ReportShape::Kind::LeftAndRight)
            xs << shape->Left + shape->Width;
        for (int x : xs)
            lines << qMakePair(c.ToDeviceX(x) - half, c.ToDeviceX(x) + half);
    }
    QStringList faults;
    for (const auto &e : band.Elements()) {
        const auto *text = dynamic_cast<const ReportText *>(e.get());
        if (!text || !text->Visible)
            continue;
        const ReportTextLayout l = text->TextLayout(c, 0, 0);
        if (l.text.isEmpty())
            continue;
        const QRectF r = l.textRect;
        const QString where = QStringLiteral("%1 \"%2\" at %3..%4").arg(text->name(), l.text).arg(r.left()).arg(r.right());
        if (r.left() < l.cell.left() || r.right() > l.cell.left() + l.cell.width() || r.top() < 0
            || r.bottom() > c.ToDeviceY(band.Height))
            faults << where + QStringLiteral(" leaves its cell");
        for (const auto &[from, to] : lines)
            if (r.left() < to && r.right() > from)
                faults << where + QStringLiteral(" touches the line at %1").arg((from + to) / 2);
    }
    return faults.join(QLatin1Char('\n'));
}

} // namespace

void TestWeighingReport::cellTextsStayInsideTheirCells_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("dishColumn");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("mass");
    for (int dpi : {96, 1200})
        for (bool dish : {false, true})
            for (const char *mass : {"0.5", "1000", "11031.50670", "123456.7", "1234567890.123456789"})
                QTest::newRow(qPrintable(QStringLiteral("%1 dpi, %2, %3").arg(dpi).arg(dish ? "dish" : "plain",
                                                                                      QLatin1String(mass))))
                    << dpi << dish << 2 << QString::fromLatin1(mass);
    QTest::newRow("96 dpi, dish, Russian titles") << 96 << true << 1 << QStringLiteral("9797.00670");
    QTest::newRow("1200 dpi, dish, Russian titles") << 1200 << true << 1 << QStringLiteral("9797.00670");
}

void TestWeighingReport::cellTextsStayInsideTheirCells()
{
    // Large masses, a large molar mass and a long coefficient in the print
    // font: every title and number of the table is laid out inside its cell,
    // clear of the frame lines, and the PDF holds each number whole between
    // the lines of its column.
    QFETCH(int, dpi);
    QFETCH(bool, dishColumn);
    QFETCH(int, language);
    QFETCH(QString, mass);
    Language = language;
    m_options[ReportOption::NPlus] = dishColumn;
    DishWeight = 12.5;
    m_fx->addCompound(QStringLiteral("Hx"), {{1, 12345.6789}});
    m_fx->setLines({{1, "1234567890", "Hx", qPrintable(mass)}, {9, "1", "H2O", "18"}});
    PrintForm = new TPrintForm;
    Report &r = PrintForm->QuickReport;

    QStringList faults;
    int detailRows = 0;
    for (const char *name : {"PageHeader", "Detail"}) {
        ReportBand *band = r.Band(QLatin1String(name));
        auto after = band->AfterPrint;
        band->AfterPrint = [&faults, &detailRows, band, after, name, &r] {
            const ReportContext *c = r.CurrentContext();
            if (c && (band->name() != QLatin1String("Detail") || RowPrints(PrintForm->CurrentLine(), PrintForm->Options()))) {
                detailRows += band->name() == QLatin1String("Detail");
                const QString f = TextsOutOfTheirCells(*band, *c);
                if (!f.isEmpty())
                    faults << QLatin1String(name) + QStringLiteral(": ") + f;
            }
            after();
        };
    }
    const QString file = m_fx->file(QStringLiteral("cells.pdf"));
    {
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(dpi);
        QPainter painter(&pdf);
        r.Render(painter);
    }
    QCOMPARE(detailRows, 2);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

    // On the sheet: the page has no margins, so report unit u lies at
    // (left margin + u) * 0.75 pt; each number must sit between its
    // column's lines (1 unit wide, centred on the edge).
    const int ofsX = int(std::lround(r.LeftMarginMM() / 25.4 * 96));
    const auto pt = [ofsX](int units) { return (ofsX + units) * 0.75; };
    const QList<PdfWord> words = PdfWords(file);
    QVERIFY2(!words.isEmpty(), "pdftotext -bbox gave nothing");
    struct Cell {
        QString text;
        int from;
        int to;
    };
    QList<Cell> cells{{QStringLiteral("1234567890"), 0, 96},
                      {QStringLiteral("12345.6789"), 421, 492},
                      {mass, 492, 561}};
    if (dishColumn)
        cells.append({PlusMassText(mass, DishWeight), 561, 624});
    const QStringList titles = language == LanguageEnglish
        ? QStringList{"Equation", "coefficient", "Mole", "mass", "Compound", "weight", "Weight", "+", "12.50000"}
        : QStringList{"Коэффициент", "в", "уравнении", "Молярная", "масса", "Масса", "реагента", "+", "12.50000"};
    for (const Cell &cell : cells) {
        QString seen;
        bool inside = false;
        for (const PdfWord &w : words)
            if (w.text == cell.text) {
                seen += QStringLiteral(" %1..%2").arg(w.xMin).arg(w.xMax);
                inside = inside || (w.xMin > pt(cell.from) + 0.375 && w.xMax < pt(cell.to) - 0.375);
            }
        QVERIFY2(inside, qPrintable(QStringLiteral("\"%1\" between %2 and %3 pt; found at%4")
                                        .arg(cell.text).arg(pt(cell.from)).arg(pt(cell.to)).arg(seen)));
    }
    // The titles read whole too.
    QStringList texts;
    for (const PdfWord &w : words)
        texts << w.text;
    for (const QString &title : titles)
        if (dishColumn || (title != QLatin1String("+") && title != QLatin1String("12.50000")
                           && title != QLatin1String("Weight")))
            QVERIFY2(texts.contains(title), qPrintable(title + QStringLiteral(" in ") + texts.join(QLatin1Char(' '))));
}

namespace {

// Where report unit `units` of the table lies on the printed page, in points
// from the paper's left edge.
qreal TablePoint(const Report &r, qreal units)
{
    const QRectF paint = Printer().pageLayout().paintRect(QPageLayout::Point);
    const int ofsX = int(std::lround(r.LeftMarginMM() / 25.4 * 96));
    return paint.left() + (ofsX + units) * 0.75;
}

// The first page of a PDF file as pdftoppm draws it in grey at `dpi`; a null
// image when the tool fails.
QImage PdfPageImage(const QString &pdfFile, int dpi)
{
    const QString prefix = pdfFile + QStringLiteral(".%1").arg(dpi);
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdfFile, prefix});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QImage();
    return QImage(prefix + QStringLiteral(".png"));
}

bool Ink(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 160;
}

// The runs of ink down the pixel column x: the table's horizontal lines
// where x lies clear of any text.
QList<QPair<int, int>> InkRuns(const QImage &image, int x)
{
    QList<QPair<int, int>> runs;
    for (int y = 0; y < image.height(); ++y) {
        if (!Ink(image, x, y))
            continue;
        int end = y;
        while (end + 1 < image.height() && Ink(image, x, end + 1))
            ++end;
        runs << qMakePair(y, end);
        y = end;
    }
    return runs;
}

} // namespace

void TestWeighingReport::columnsPrintInOneSize_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("Russian") << 1;
    QTest::newRow("English") << 2;
}

void TestWeighingReport::columnsPrintInOneSize()
{
    // At 16 pt most numbers and titles are too wide for their cells and print
    // smaller: all the numbers of one column print in one size down the page
    // and all the titles of the column header in one size across it, so the
    // digits line up and the sheet reads alike.
    QFETCH(int, language);
    Language = language;
    PrintFont.Size = 16;
    m_options[ReportOption::NPlus] = true;
    DishWeight = 12.5;
    m_fx->addCompound(QStringLiteral("Hx"), {{1, 12345.6789}});
    m_fx->setLines({{1, "1", "NaCl", "1845.6"}, {2, "1234567890", "Hx", "3406.24100"},
                    {9, "2", "H2O", "11031.50670"}, {10, "1", "O2", "5"}});
    const QString file = printPdf(QStringLiteral("sizes.pdf"));
    const Report &r = PrintForm->QuickReport;
    const QList<PdfWord> words = PdfWords(file);
    QVERIFY2(!words.isEmpty(), "pdftotext -bbox gave nothing");

    const ReportCaptions c = *ReportCaptionsFor(language);
    double headerTop = -1, rowsTop = -1;
    for (const PdfWord &w : words) {
        if (headerTop < 0 && w.text == c.QRLabel1)
            headerTop = w.yMin;
        if (rowsTop < 0 && w.text == QLatin1String("NaCl"))
            rowsTop = w.yMin;
    }
    QVERIFY(headerTop > 0 && rowsTop > headerTop);

    struct Column {
        const char *name;
        int from;
        int to;
        QList<PdfWord> words;
    };
    QList<Column> columns{{"coefficient", 0, 96, {}}, {"molar mass", 421, 492, {}}, {"mass", 492, 561, {}},
                          {"mass and dish", 561, 624, {}}};
    QList<PdfWord> titles;
    for (const PdfWord &w : words) {
        if (w.yMin >= headerTop - 1 && w.yMax <= rowsTop) {
            titles << w;
            continue;
        }
        if (w.yMin < rowsTop)
            continue;
        const double mid = (w.xMin + w.xMax) / 2;
        for (Column &col : columns)
            if (mid > TablePoint(r, col.from) && mid < TablePoint(r, col.to))
                col.words << w;
    }
    const auto oneHeight = [](const QList<PdfWord> &list) {
        QString heights;
        double low = 1e9, high = 0;
        for (const PdfWord &w : list) {
            low = qMin(low, w.yMax - w.yMin);
            high = qMax(high, w.yMax - w.yMin);
            heights += QStringLiteral(" %1 %2").arg(w.text).arg(w.yMax - w.yMin);
        }
        return high - low < 0.01 ? QString() : heights;
    };
    for (const Column &col : columns) {
        QCOMPARE(col.words.size(), 4);
        const QString seen = oneHeight(col.words);
        QVERIFY2(seen.isEmpty(), qPrintable(QLatin1String(col.name) + QStringLiteral(":") + seen));
    }
    QVERIFY2(titles.size() >= 10, qPrintable(QString::number(titles.size())));
    const QString seen = oneHeight(titles);
    QVERIFY2(seen.isEmpty(), qPrintable(QStringLiteral("titles:") + seen));
}

void TestWeighingReport::rowsHoldTheirIndices_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("designRows");
    QTest::newRow("10 pt keeps the rows") << 10 << 2 << true;
    QTest::newRow("12 pt keeps the rows") << 12 << 1 << true;
    QTest::newRow("16 pt, Russian") << 16 << 1 << false;
    QTest::newRow("16 pt, English") << 16 << 2 << false;
    QTest::newRow("22 pt") << 22 << 2 << false;
}

void TestWeighingReport::rowsHoldTheirIndices()
{
    // The lowered indices of the compounds stay clear of the line under
    // their row, the closing line of the table included: a row grows to hold
    // its text in the print font, and keeps its design height of 24 units
    // while the font fits it.  On the printed sheet drawn at 300 dpi, no text
    // of any cell touches a line of the table from above or below.
    QFETCH(int, size);
    QFETCH(int, language);
    QFETCH(bool, designRows);
    Language = language;
    PrintFont.Size = size;
    // The date and the title, which reach past the table at large sizes, are
    // left out.
    m_options[ReportOption::NTimeDate] = size < 20;
    m_options[ReportOption::NHeader] = size < 20;
    m_fx->addFormula(QStringLiteral("MnCl2"));
    m_fx->addFormula(QStringLiteral("Cl2"));
    m_fx->setLines({{1, "1", "MnCl2", "12.5"}, {2, "1", "Cl2", "7.1"}, {9, "1", "H2O", "1.8"}});
    const QString file = printPdf(QStringLiteral("indices.pdf"));
    constexpr int dpi = 300;
    const QImage page = PdfPageImage(file, dpi);
    QVERIFY2(!page.isNull(), "pdftoppm gave nothing");
    const Report &r = PrintForm->QuickReport;
    const auto px = [&](qreal units) { return int(std::lround(TablePoint(r, units) * dpi / 72)); };

    // Down the table's left side, between its edge and the margin that keeps
    // the texts off it: the top line, the line under the titles, the line
    // under the first row, the thick line (which the line above the product
    // row joins) and the closing line.
    const QList<QPair<int, int>> lines = InkRuns(page, px(1.5));
    QString runs;
    for (const auto &[from, to] : lines)
        runs += QStringLiteral(" %1..%2").arg(from).arg(to);
    QVERIFY2(lines.size() == 5, qPrintable(runs));

    const QList<QPair<int, int>> columns{{0, 96}, {96, 421}, {421, 492}, {492, 561}};
    QStringList touched;
    for (const auto &[from, to] : lines)
        for (int y : {from - 2, from - 1, to + 1, to + 2})
            for (const auto &[left, right] : columns)
                for (int x = px(left) + 4; x < px(right) - 4; ++x)
                    if (Ink(page, x, y)) {
                        touched << QStringLiteral("the line at %1..%2 at x %3, y %4").arg(from).arg(to).arg(x).arg(y);
                        x = px(right);
                    }
    QVERIFY2(touched.isEmpty(), qPrintable(touched.join(QLatin1Char('\n')) + QStringLiteral("\nlines:") + runs));

    // The first row's height, from the line above it to the line under it.
    const qreal row = (lines[2].first - lines[1].first) * 96.0 / dpi;
    if (designRows)
        QVERIFY2(qAbs(row - 24) <= 0.5, qPrintable(QString::number(row)));
    else
        QVERIFY2(row > 24.5, qPrintable(QString::number(row)));
}

void TestWeighingReport::titleBlockStacksClear_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("dishColumn");
    QTest::addColumn<bool>("designBands");
    for (int language : {1, 2}) {
        const char *name = language == 1 ? "Russian" : "English";
        QTest::newRow(qPrintable(QStringLiteral("10 pt, %1").arg(QLatin1String(name)))) << 10 << language << false << true;
        QTest::newRow(qPrintable(QStringLiteral("12 pt, %1").arg(QLatin1String(name)))) << 12 << language << true << true;
        QTest::newRow(qPrintable(QStringLiteral("16 pt, %1").arg(QLatin1String(name)))) << 16 << language << false << false;
        QTest::newRow(qPrintable(QStringLiteral("20 pt, %1, dish").arg(QLatin1String(name)))) << 20 << language << true << false;
        QTest::newRow(qPrintable(QStringLiteral("22 pt, %1").arg(QLatin1String(name)))) << 22 << language << false << false;
    }
}

void TestWeighingReport::titleBlockStacksClear()
{
    // The date line, the title, the program line and the column titles
    // stand one under the other on the printed sheet, each clear of the
    // next, whatever the print font: a band grows with its texts, and keeps
    // its design height while the font fits it.  The date line ends at the
    // table's right edge and never starts left of the table.
    QFETCH(int, size);
    QFETCH(int, language);
    QFETCH(bool, dishColumn);
    QFETCH(bool, designBands);
    Language = language;
    PrintFont.Size = size;
    m_options[ReportOption::NPlus] = dishColumn;
    m_fx->setLines({{1, "1", "NaCl", "58"}, {9, "1", "H2O", "18"}});
    const QString file = printPdf(QStringLiteral("title.pdf"));
    const Report &r = PrintForm->QuickReport;
    const QList<PdfWord> words = PdfWords(file);
    QVERIFY2(!words.isEmpty(), "pdftotext -bbox gave nothing");

    // The words of each text; what is left above the first row is the date
    // and time after the date label.
    const ReportCaptions c = *ReportCaptionsFor(language);
    const auto split = [](const QString &text) { return text.split(QLatin1Char(' '), Qt::SkipEmptyParts); };
    const QStringList titleWords = split(c.ReportTitle);
    const QStringList programWords = split(c.ProgramLine);
    QStringList headerWords;
    for (const QString &t : {c.QRLabel1, c.QRLabel2, c.QRLabel5, c.QRLabel6, c.QRLabel3, c.QRLabel7, c.QRLabel8, c.QRL7_d})
        headerWords << split(t);
    headerWords << r.FindAs<ReportText>(QStringLiteral("QRL8_d"))->Caption;
    double rowsTop = -1;
    for (const PdfWord &w : words)
        if (w.text == QLatin1String("NaCl"))
            rowsTop = w.yMin;
    QVERIFY(rowsTop > 0);
    struct Box {
        const char *name;
        QRectF box;
        QStringList texts;
    };
    Box date{"date line", {}, {}}, title{"title", {}, {}}, program{"program line", {}, {}}, header{"column titles", {}, {}};
    for (const PdfWord &w : words) {
        if (w.yMin >= rowsTop - 0.5)
            continue;
        Box &b = titleWords.contains(w.text)     ? title
                 : programWords.contains(w.text) ? program
                 : headerWords.contains(w.text)  ? header
                                                 : date;
        const QRectF wr(QPointF(w.xMin, w.yMin), QPointF(w.xMax, w.yMax));
        b.box = b.box.isNull() ? wr : b.box.united(wr);
        b.texts << w.text;
    }
    const auto describe = [](const Box &b) {
        return QStringLiteral("%1 [%2] at x %3..%4, y %5..%6")
            .arg(QLatin1String(b.name), b.texts.join(QLatin1Char(' ')))
            .arg(b.box.left())
            .arg(b.box.right())
            .arg(b.box.top())
            .arg(b.box.bottom());
    };
    const QString all = describe(date) + u'\n' + describe(title) + u'\n' + describe(program) + u'\n' + describe(header);
    QVERIFY2(date.texts.size() >= split(c.DateText).size() + 1, qPrintable(all));
    QCOMPARE(title.texts, titleWords);
    QCOMPARE(program.texts, programWords);
    // One under the other, the bottom of each above the top of the next
    // (the boxes are the fonts' full line heights, descenders included).
    // The program line starts a unit inside the title's design height, and
    // keeps that place while the title's font fits the title.
    const QList<const Box *> stack{&date, &title, &program, &header};
    for (int i = 1; i < stack.size(); ++i)
        QVERIFY2(stack[i - 1]->box.bottom() <= stack[i]->box.top() + (stack[i] == &program ? 0.75 : 0.05),
                 qPrintable(QStringLiteral("%1 runs into %2\n").arg(QLatin1String(stack[i - 1]->name),
                                                                    QLatin1String(stack[i]->name)) + all));
    // The date within the table's width, ending at its right edge.
    const int width = TableWidth(dishColumn);
    QVERIFY2(date.box.left() >= TablePoint(r, 0) - 0.05,
             qPrintable(QStringLiteral("the table starts at %1\n").arg(TablePoint(r, 0)) + all));
    QVERIFY2(qAbs(date.box.right() - TablePoint(r, width)) <= 1.5,
             qPrintable(QStringLiteral("the table ends at %1\n").arg(TablePoint(r, width)) + all));

    const int dateBand = r.Band(QStringLiteral("DateBand"))->Height;
    const int titleBand = r.Band(QStringLiteral("Title"))->Height;
    if (designBands) {
        QCOMPARE(dateBand, 24);
        QCOMPARE(titleBand, 54);
        QCOMPARE(r.Find(QStringLiteral("QRLabel4"))->Top, 28);
    } else {
        QVERIFY2(dateBand > 24 && titleBand > 54, qPrintable(QStringLiteral("%1 %2").arg(dateBand).arg(titleBand)));
    }
}

void TestWeighingReport::separatorIsOneSolidBar_data()
{
    QTest::addColumn<int>("dpi");
    for (int dpi : {72, 96, 150, 200, 300, 400})
        QTest::newRow(qPrintable(QString::number(dpi))) << dpi;
}

void TestWeighingReport::separatorIsOneSolidBar()
{
    // The thick line between starting substances and products is one solid
    // bar across the table: drawn from the printed sheet at several
    // resolutions, every pixel inside it is black, with no lighter seam.
    QFETCH(int, dpi);
    m_options[ReportOption::NPlus] = true;
    m_fx->setLines({{1, "1", "H2", "2"}, {9, "1", "H2O", "18"}});
    const QString file = printPdf(QStringLiteral("bar.pdf"));
    const QImage page = PdfPageImage(file, dpi);
    QVERIFY2(!page.isNull(), "pdftoppm gave nothing");
    const Report &r = PrintForm->QuickReport;
    const auto px = [&](qreal units) { return int(std::lround(TablePoint(r, units) * dpi / 72)); };
    // The bar is the tallest run of ink down the table's left side.
    QPair<int, int> bar{0, -1};
    for (const auto &run : InkRuns(page, px(1.5)))
        if (run.second - run.first > bar.second - bar.first)
            bar = run;
    QVERIFY2(bar.second - bar.first + 1 >= 6 * 0.75 * dpi / 72 - 1, qPrintable(QString::number(bar.second - bar.first)));
    QStringList seams;
    for (int y = bar.first + 1; y < bar.second; ++y) {
        int lightest = 0;
        for (int x = px(2); x < px(622); ++x)
            lightest = qMax(lightest, qGray(page.pixel(x, y)));
        if (lightest > 40)
            seams << QStringLiteral("row %1 of %2..%3: grey %4").arg(y).arg(bar.first).arg(bar.second).arg(lightest);
    }
    QVERIFY2(seams.isEmpty(), qPrintable(seams.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestWeighingReport)
#include "tst_weighingreport.moc"
