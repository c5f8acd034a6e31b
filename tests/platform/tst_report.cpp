// The banded report engine on a small report of its own: print flags per
// record, title bands once, the column header on every page, linked bands
// kept together, extra heights, the left margin and the page measures of
// the device; texts that shrink to fit their element, drawn and measured on
// the same device.

#include "platform/report.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace vx;

namespace {

// Records where it was printed: the band's name, the record, the offsets.
struct Mark {
    QString band;
    int record;
    int x;
    int y;
};

class Probe : public ReportElement {
public:
    Probe(QString name, QList<Mark> *marks, const int *record)
        : ReportElement(std::move(name)), m_marks(marks), m_record(record) {}
    int ExtraPrintHeight(const ReportContext &) const override { return m_extra ? m_extra(*m_record) : 0; }
    void Print(const ReportContext &, int ofsX, int ofsY) const override
    {
        *m_marks << Mark{name(), *m_record, ofsX, ofsY};
    }
    std::function<int(int)> m_extra;

private:
    QList<Mark> *m_marks;
    const int *m_record;
};

// A report over `count` records with a title, a column header and a detail
// band of `detailHeight` linked to a footer band of `linkHeight` that prints
// for every `linkEvery`-th record.
struct Fixture {
    Report report;
    QList<Mark> marks;
    int record = 0;
    int count = 0;

    Fixture(int records, int detailHeight, int linkHeight, int linkEvery)
    {
        count = records;
        ReportBand *title = report.AddBand(QStringLiteral("Title"), BandKind::Title, 50);
        title->Add<Probe>(QStringLiteral("Title"), &marks, &record);
        ReportBand *hidden = report.AddBand(QStringLiteral("Hidden"), BandKind::Title, 500);
        hidden->Add<Probe>(QStringLiteral("Hidden"), &marks, &record);
        hidden->BeforePrint = [] { return false; };
        ReportBand *header = report.AddBand(QStringLiteral("Header"), BandKind::ColumnHeader, 40);
        header->Add<Probe>(QStringLiteral("Header"), &marks, &record);
        ReportBand *detail = report.AddBand(QStringLiteral("Detail"), BandKind::Detail, detailHeight);
        detail->Add<Probe>(QStringLiteral("Detail"), &marks, &record);
        ReportBand *link = report.AddBand(QStringLiteral("Link"), BandKind::Detail, linkHeight);
        link->Add<Probe>(QStringLiteral("Link"), &marks, &record);
        link->BeforePrint = [this, linkEvery] { return record % linkEvery == 0; };
        detail->LinkBand = link;
        report.First = [this] { record = 1; };
        report.Next = [this] { ++record; };
        report.Eof = [this] { return record > count; };
    }
    // Pages as the marks show them: a new page starts at every header but
    // the one under the title.
    QList<QList<Mark>> pages() const
    {
        QList<QList<Mark>> result;
        for (const Mark &m : marks) {
            const bool afterTitle = !result.isEmpty() && result.last().last().band == QLatin1String("Title");
            if (result.isEmpty() || (m.band == QLatin1String("Header") && !afterTitle))
                result.append(QList<Mark>());
            result.last() << m;
        }
        return result;
    }
};

// A PDF page whose printable height is exactly `heightUnits` report units.
std::unique_ptr<QPdfWriter> Page(const QString &file, int heightUnits, int dpi = 96)
{
    auto pdf = std::make_unique<QPdfWriter>(file);
    pdf->setResolution(dpi);
    pdf->setPageSize(QPageSize(QSizeF(600.0 / 96 * 25.4, heightUnits / 96.0 * 25.4), QPageSize::Millimeter));
    pdf->setPageMargins(QMarginsF(0, 0, 0, 0));
    return pdf;
}

} // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void bandsInTheirOrder();
    void headerOnEveryPageAndLinkedBandsTogether();
    void extraHeightGrowsTheBand();
    void leftMarginAndPageWidth_data();
    void leftMarginAndPageWidth();
    void printFlagsPerRecord();
    void shrinkToFit_data();
    void shrinkToFit();
    void fitGroupsShareOneSizePerPage();

private:
    QTemporaryDir m_dir;
};

void TestReport::bandsInTheirOrder()
{
    Fixture f(3, 30, 5, 2);
    auto pdf = Page(m_dir.filePath("a.pdf"), 1000);
    QPainter p(pdf.get());
    QCOMPARE(f.report.Render(p), 1);
    QStringList order;
    for (const Mark &m : f.marks)
        order << QStringLiteral("%1%2@%3").arg(m.band).arg(m.band == "Detail" || m.band == "Link" ? QString::number(m.record) : QString()).arg(m.y);
    QCOMPARE(order, (QStringList{"Title@0", "Header@50", "Detail1@90", "Detail2@120", "Link2@150", "Detail3@155"}));
}

void TestReport::headerOnEveryPageAndLinkedBandsTogether()
{
    // 12 records of 100 units, every third with a linked band of 60, on
    // pages of 400 units: a detail whose linked band does not fit moves to
    // the next page together with it.
    Fixture f(12, 100, 60, 3);
    auto pdf = Page(m_dir.filePath("b.pdf"), 400);
    QPainter p(pdf.get());
    const int pages = f.report.Render(p);
    p.end();
    const auto split = f.pages();
    QCOMPARE(pages, int(split.size()));
    QCOMPARE(f.report.PageCount(), pages);
    QVERIFY(pages >= 4);
    int titles = 0;
    for (int i = 0; i < split.size(); ++i) {
        const QList<Mark> &page = split[i];
        QCOMPARE(page.first().band, i == 0 ? QString("Title") : QString("Header"));
        for (const Mark &m : page) {
            titles += m.band == QLatin1String("Title");
            QVERIFY2(m.band != QLatin1String("Hidden"), "a band whose flag is false printed");
            const int height = m.band == "Detail" ? 100 : m.band == "Link" ? 60 : m.band == "Title" ? 50 : 40;
            QVERIFY2(m.y + height <= 400, qPrintable(QString("%1 %2 at %3").arg(m.band).arg(m.record).arg(m.y)));
        }
        // A linked band follows its detail on the same page.
        for (int j = 0; j < page.size(); ++j)
            if (page[j].band == QLatin1String("Link")) {
                QVERIFY(j > 0);
                QCOMPARE(page[j - 1].band, QString("Detail"));
                QCOMPARE(page[j - 1].record, page[j].record);
            }
    }
    QCOMPARE(titles, 1);
    // Every record printed once.
    int details = 0;
    for (const Mark &m : f.marks)
        details += m.band == QLatin1String("Detail");
    QCOMPARE(details, 12);
    // Preparing alone gives the same number of pages and draws nothing.
    f.marks.clear();
    QCOMPARE(f.report.Prepare(pdf.get()), pages);
    QVERIFY(f.marks.isEmpty());
}

void TestReport::extraHeightGrowsTheBand()
{
    Fixture f(3, 30, 5, 100);
    auto *probe = static_cast<Probe *>(f.report.Band("Detail")->Elements().front().get());
    probe->m_extra = [](int record) { return record == 2 ? 44 : 0; };
    auto pdf = Page(m_dir.filePath("c.pdf"), 1000);
    QPainter p(pdf.get());
    f.report.Render(p);
    QList<int> ys;
    for (const Mark &m : f.marks)
        if (m.band == QLatin1String("Detail"))
            ys << m.y;
    QCOMPARE(ys, (QList<int>{90, 120, 194}));
    // An invisible element asks for nothing.
    probe->Visible = false;
    ReportContext c;
    QCOMPARE(f.report.Band("Detail")->ExtraHeight(c), 0);
}

void TestReport::leftMarginAndPageWidth_data()
{
    QTest::addColumn<int>("dpi");
    for (int dpi : {72, 96, 300, 1200})
        QTest::newRow(qPrintable(QString::number(dpi))) << dpi;
}

void TestReport::leftMarginAndPageWidth()
{
    QFETCH(int, dpi);
    Fixture f(1, 30, 5, 100);
    int seenWidth = -1;
    f.report.BeforePrint = [&](const ReportContext &c) {
        seenWidth = Report::PageWidth(c.device);
        f.report.setLeftMarginInches(10); // one inch
    };
    auto pdf = Page(m_dir.filePath("d.pdf"), 1000, dpi);
    QPainter p(pdf.get());
    f.report.Render(p);
    QVERIFY2(qAbs(seenWidth - 600) <= 1, qPrintable(QString::number(seenWidth)));
    QCOMPARE(f.report.PageWidth(), seenWidth);
    for (const Mark &m : f.marks)
        QCOMPARE(m.x, 96);
    QCOMPARE(f.report.LeftMarginInches(), 10);
    f.report.setLeftMarginMM(1);
    QCOMPARE(f.report.LeftMarginMM(), 1.0);
    QCOMPARE(f.report.LeftMarginInches(), 0);
}

void TestReport::printFlagsPerRecord()
{
    // The detail prints only for even records; its linked band still has its
    // turn for every record, and the after-print handler runs either way.
    Fixture f(6, 30, 5, 3);
    int afterDetail = 0;
    f.report.Band("Detail")->BeforePrint = [&f] { return f.record % 2 == 0; };
    f.report.Band("Detail")->AfterPrint = [&afterDetail] { ++afterDetail; };
    int calc = 0;
    f.report.CalcFields = [&calc] { ++calc; };
    auto pdf = Page(m_dir.filePath("e.pdf"), 1000);
    QPainter p(pdf.get());
    f.report.Render(p);
    QStringList printed;
    for (const Mark &m : f.marks)
        if (m.band == "Detail" || m.band == "Link")
            printed << m.band + QString::number(m.record);
    QCOMPARE(printed, (QStringList{"Detail2", "Link3", "Detail4", "Detail6", "Link6"}));
    QCOMPARE(afterDetail, 6);
    QCOMPARE(calc, 6);
}

void TestReport::shrinkToFit_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width"); // report units
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("shrinks");
    const int centre = Qt::AlignHCenter;
    for (int dpi : {96, 1200}) {
        const QString at = QStringLiteral(" at %1 dpi").arg(dpi);
        auto row = [&](const char *name, const char *text, int width, int alignment, bool shrinks) {
            QTest::newRow(qPrintable(QLatin1String(name) + at))
                << dpi << QString::fromLatin1(text) << width << alignment << shrinks;
        };
        row("short number keeps its size", "0.5", 69, centre, false);
        row("thousands", "11031.50670", 69, centre, true);
        row("twenty characters", "12345678901234567890", 69, centre, true);
        row("right-aligned", "9797.00670", 63, int(Qt::AlignRight), true);
        row("left-aligned", "123456.70000", 63, int(Qt::AlignLeft), true);
        row("wide cell", "11031.50670", 325, centre, false);
        row("empty", "", 69, centre, false);
    }
}

void TestReport::shrinkToFit()
{
    // The text is drawn on an image of the resolution; its ink must lie
    // between the margins inside the element, and a text that had to shrink
    // would not fit a quarter point larger (it shrank no more than it must).
    QFETCH(int, dpi);
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, alignment);
    QFETCH(bool, shrinks);
    const qreal scale = dpi / 96.0;

    ReportText t(QStringLiteral("T"));
    t.Caption = text;
    t.Left = 10;
    t.Width = width;
    t.Top = 5;
    t.Height = 20;
    t.Alignment = Qt::Alignment(alignment);
    t.Font = QFont(QStringLiteral("Arial"), 10, QFont::Bold);
    t.ShrinkToFit = true;

    QImage image(int((width + 20) * scale), int(30 * scale), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    ReportContext c;
    c.device = &image;
    c.painter = &painter;
    c.scaleX = c.scaleY = scale;
    const ReportTextLayout l = t.TextLayout(c, 0, 0);
    t.Print(c, 0, 0);
    painter.end();

    QCOMPARE(l.text, text);
    QCOMPARE(l.shrunk, shrinks);
    QCOMPARE(l.font == t.Font, !shrinks);
    const qreal margin = t.FitMargin * scale;
    const qreal innerLeft = l.cell.left() + margin;
    const qreal inner = l.cell.width() - 2 * margin;
    QVERIFY2(qAbs(innerLeft - (10 + t.FitMargin) * scale) <= 0.5 && qAbs(inner - (width - 2 * t.FitMargin) * scale) <= 1,
             qPrintable(QStringLiteral("%1 %2").arg(innerLeft).arg(inner)));
    // The width the text takes in a font: its advance or its ink, the wider.
    const auto taken = [&](const QFont &f) {
        const QFontMetricsF fm(f, &image);
        const QRectF ink = fm.boundingRect(text);
        return qMax(fm.horizontalAdvance(text), ink.right()) - qMin<qreal>(0, ink.left());
    };
    if (shrinks) {
        QVERIFY2(l.font.pointSizeF() < 10 && l.font.family() == t.Font.family() && l.font.bold(),
                 qPrintable(l.font.toString()));
        QVERIFY(taken(t.Font) > inner);
        QFont larger = l.font;
        larger.setPointSizeF(l.font.pointSizeF() + 0.25);
        QVERIFY2(taken(larger) > inner, qPrintable(l.font.toString()));
    }
    QVERIFY2(l.textRect.left() >= innerLeft - 0.01 && l.textRect.right() <= innerLeft + inner + 0.01,
             qPrintable(QStringLiteral("%1..%2 in %3..%4").arg(l.textRect.left()).arg(l.textRect.right())
                            .arg(innerLeft).arg(innerLeft + inner)));

    int inkLeft = image.width();
    int inkRight = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                inkLeft = qMin(inkLeft, x);
                inkRight = qMax(inkRight, x);
            }
    if (text.isEmpty()) {
        QCOMPARE(inkRight, -1);
        return;
    }
    QVERIFY(inkRight >= inkLeft);
    // One pixel of antialiasing either side.
    QVERIFY2(inkLeft >= std::floor(innerLeft) - 1 && inkRight <= std::ceil(innerLeft + inner) + 1,
             qPrintable(QStringLiteral("ink %1..%2, room %3..%4").arg(inkLeft).arg(inkRight).arg(innerLeft)
                            .arg(innerLeft + inner)));
    // The box the layout gives is where the ink is.
    QVERIFY2(inkLeft >= std::floor(l.textRect.left()) - 1 && inkRight <= std::ceil(l.textRect.right()) + 1,
             qPrintable(QStringLiteral("ink %1..%2, box %3..%4").arg(inkLeft).arg(inkRight).arg(l.textRect.left())
                            .arg(l.textRect.right())));
}

void TestReport::fitGroupsShareOneSizePerPage()
{
    // Six records, three to a page, each with a number in a fit group and
    // the same number in a text of no group beside it.  On the first page one
    // number is too wide: every number of the group prints in the size that
    // one needs, while beside it only the wide one shrinks.  On the second
    // page all fit, and the group prints at full size again.
    const QStringList numbers{"12", "123456789012", "7", "3", "45", "6"};
    Report report;
    int record = 0;
    ReportBand *detail = report.AddBand(QStringLiteral("Detail"), BandKind::Detail, 70);
    const auto add = [&](const char *name, int left, const QString &group) {
        auto *t = detail->Add<ReportText>(QLatin1String(name));
        t->source = ReportText::Source::Data;
        t->Data = [&numbers, &record] { return numbers.at(record - 1); };
        t->Left = left;
        t->Width = 60;
        t->Height = 20;
        t->Alignment = Qt::AlignHCenter;
        t->Font = QFont(QStringLiteral("Liberation Sans"), 10, QFont::Bold);
        t->ShrinkToFit = true;
        t->FitGroup = group;
    };
    add("Grouped", 0, QStringLiteral("Numbers"));
    add("Alone", 300, QString());
    report.First = [&record] { record = 1; };
    report.Next = [&record] { ++record; };
    report.Eof = [&record, &numbers] { return record > numbers.size(); };
    const QString file = m_dir.filePath(QStringLiteral("groups.pdf"));
    {
        auto pdf = Page(file, 220, 300);
        QPainter p(pdf.get());
        QCOMPARE(report.Render(p), 2);
    }

    // The words of each page with their heights, as pdftotext -bbox gives
    // them, left (grouped) and right (alone) of the page's middle.
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    QVERIFY(tool.waitForFinished(30000) && tool.exitCode() == 0);
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        "<page|<word xMin=\"(-?[\\d.]+)\" yMin=\"(-?[\\d.]+)\" xMax=\"-?[\\d.]+\" yMax=\"(-?[\\d.]+)\">([^<]*)</word>"));
    struct Seen {
        int page;
        bool grouped;
        QString text;
        double height;
    };
    QList<Seen> seen;
    int page = 0;
    for (auto it = word.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == QLatin1String("<page")) {
            ++page;
            continue;
        }
        seen << Seen{page, m.captured(1).toDouble() < 150 * 0.75, m.captured(4),
                     m.captured(3).toDouble() - m.captured(2).toDouble()};
    }
    QVERIFY2(seen.size() == 12, qPrintable(out));
    const auto height = [&](int onPage, bool grouped, const QString &text) {
        for (const Seen &s : seen)
            if (s.page == onPage && s.grouped == grouped && s.text == text)
                return s.height;
        return -1.0;
    };
    const double full = height(1, false, QStringLiteral("12"));
    const double wide = height(1, false, QStringLiteral("123456789012"));
    QVERIFY2(full > 0 && wide > 0 && wide < full - 0.5, qPrintable(QStringLiteral("%1 %2").arg(full).arg(wide)));
    for (const QString &n : {QStringLiteral("12"), QStringLiteral("123456789012"), QStringLiteral("7")})
        QVERIFY2(qAbs(height(1, true, n) - wide) < 0.01, qPrintable(n + QStringLiteral(" %1").arg(height(1, true, n))));
    QVERIFY(qAbs(height(1, false, QStringLiteral("7")) - full) < 0.01);
    for (const QString &n : {QStringLiteral("3"), QStringLiteral("45"), QStringLiteral("6")})
        QVERIFY2(qAbs(height(2, true, n) - full) < 0.01, qPrintable(n + QStringLiteral(" %1").arg(height(2, true, n))));
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
