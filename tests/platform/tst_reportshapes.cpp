// Lines of the report engine on the pixels of devices of several
// resolutions: every line lies inside its shape's rectangle, so a frame of
// rows whose side lines reach through a one-unit closing band ends flush
// with the closing line, and no line is lost at any resolution.

#include "platform/report.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace vx;

namespace {

constexpr int RowHeight = 24;
constexpr int Rows = 2;
constexpr int FrameWidth = 40;

ReportShape *AddLine(ReportBand *band, ReportShape::Kind kind, int left, int width, int height)
{
    auto *s = band->Add<ReportShape>(QStringLiteral("line"));
    s->kind = kind;
    s->Left = left;
    s->Width = width;
    s->Height = height;
    return s;
}

bool Inked(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// The rows of column x that carry ink, first and last; -1 when none.
QPair<int, int> InkedRows(const QImage &image, int x)
{
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        if (Inked(image, x, y)) {
            if (first < 0)
                first = y;
            last = y;
        }
    return {first, last};
}

} // namespace

class TestReportShapes : public QObject {
    Q_OBJECT
private slots:
    void frameClosesFlush_data();
    void frameClosesFlush();
};

void TestReportShapes::frameClosesFlush_data()
{
    QTest::addColumn<int>("dpi");
    for (int dpi : {96, 100, 150, 300, 600, 1200})
        QTest::newRow(qPrintable(QString::number(dpi))) << dpi;
}

void TestReportShapes::frameClosesFlush()
{
    QFETCH(int, dpi);
    using K = ReportShape::Kind;
    Report report;
    int record = 0;
    ReportBand *row = report.AddBand(QStringLiteral("Row"), BandKind::Detail, RowHeight);
    AddLine(row, K::HorizontalLine, 0, FrameWidth, 1);
    AddLine(row, K::VerticalLine, 0, 1, RowHeight + 1);
    AddLine(row, K::LeftAndRight, 20, FrameWidth - 20, RowHeight + 1);
    ReportBand *closing = report.AddBand(QStringLiteral("Closing"), BandKind::Detail, 1);
    AddLine(closing, K::HorizontalLine, 0, FrameWidth, 1);
    closing->BeforePrint = [&record] { return record == Rows; };
    row->LinkBand = closing;
    report.First = [&record] { record = 1; };
    report.Next = [&record] { ++record; };
    report.Eof = [&record] { return record > Rows; };

    const qreal scale = dpi / 96.0;
    QImage page(int(std::ceil((FrameWidth + 10) * scale)), int(std::ceil((Rows * RowHeight + 10) * scale)),
                QImage::Format_RGB32);
    page.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    page.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        QCOMPARE(report.Render(painter), 1);
    }
    const int bandBottom = int(std::lround((Rows * RowHeight + 1) * scale)); // first pixel below the closing band
    const int rightEdge = int(std::lround(FrameWidth * scale));               // first pixel right of the frame

    // The left side, an inner side and the right side run from the top of
    // the first row to the last pixel of the closing band.
    for (int x : {0, int(std::lround(20 * scale)), rightEdge - 1}) {
        const auto [first, last] = InkedRows(page, x);
        QCOMPARE(first, 0);
        QCOMPARE(last, bandBottom - 1);
    }
    // Between the sides: the two row lines and the closing line, each at the
    // top of its band and the closing one filling its band's last pixel.
    const int mid = int(std::lround(10 * scale));
    const auto [first, last] = InkedRows(page, mid);
    QCOMPARE(first, 0);
    QCOMPARE(last, bandBottom - 1);
    QVERIFY(Inked(page, mid, int(std::lround(RowHeight * scale))));
    QVERIFY(!Inked(page, mid, int(std::lround(RowHeight * scale)) - 1));
    QVERIFY(!Inked(page, mid, int(std::lround(2 * RowHeight * scale)) - 1));
    // Nothing right of the frame.
    for (int y = 0; y < page.height(); ++y)
        QVERIFY2(!Inked(page, rightEdge, y), qPrintable(QString::number(y)));
}

QTEST_MAIN(TestReportShapes)
#include "tst_reportshapes.moc"
