// The printable chemical-text control: its word wrap as a plain function,
// ScaleFont, and wrapping, alignment and drawing on devices of several
// resolutions measured with the same metrics.

#include "controls/chemtext.h"
#include "controls/qrchemtext.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace vx;

namespace {

// Ten units per character: the cases below read as character counts.
qreal TenEach(const QString &s)
{
    return 10.0 * s.size();
}

ReportContext ContextFor(QPaintDevice *device, QPainter *painter = nullptr)
{
    ReportContext c;
    c.device = device;
    c.painter = painter;
    c.scaleX = device->logicalDpiX() / 96.0;
    c.scaleY = device->logicalDpiY() / 96.0;
    return c;
}

QImage PageImage(int dpi)
{
    QImage img(int(4.0 * dpi), int(1.0 * dpi), QImage::Format_RGB32);
    img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    img.fill(Qt::white);
    return img;
}

} // namespace

class TestQRChemText : public QObject {
    Q_OBJECT
private slots:
    void wrap_data();
    void wrap();
    void breakCharacters();
    void scaleFont();
    void sameMetricsOnEveryDevice_data();
    void sameMetricsOnEveryDevice();
    void alignment();
    void paintOnTheScreen();
};

void TestQRChemText::wrap_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("width"); // in characters
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty") << "" << 10 << QStringList{};
    QTest::newRow("fits") << "2H2 + O2" << 10 << QStringList{"2H2 + O2"};
    QTest::newRow("cut after the last blank") << "2H2 + O2" << 7 << QStringList{"2H2 + ", "O2"};
    QTest::newRow("unbreakable, fit 4: exact cut") << "ABCDEFGH" << 4 << QStringList{"ABCD", "EFGH"};
    QTest::newRow("unbreakable, fit 3: one character") << "ABCD" << 3 << QStringList{"A", "BCD"};
    QTest::newRow("unbreakable, fit 2: one character") << "ABC" << 2 << QStringList{"A", "BC"};
    QTest::newRow("break too early keeps what fits") << "A+BCDEFGH" << 8 << QStringList{"A+BCDEFG", "H"};
    QTest::newRow("remainder of blanks ends") << "ABCD   " << 4 << QStringList{"ABCD"};
    QTest::newRow("leading blank kept when it fits") << " H2" << 5 << QStringList{" H2"};
    QTest::newRow("blanks after a cut dropped") << "NaCl   KCl" << 6 << QStringList{"NaCl  ", "KCl"};
    QTest::newRow("hydrate dot breaks") << "CuSO4*5H2O" << 7 << QStringList{"CuSO4*", "5H2O"};
    QTest::newRow("comma does not break") << "1,2,3,4,5" << 6 << QStringList{"1,2,3,", "4,5"};
    QTest::newRow("narrower than a character") << "AB" << 0 << QStringList{"A", "B"};
}

void TestQRChemText::wrap()
{
    QFETCH(QString, caption);
    QFETCH(int, width);
    QFETCH(QStringList, lines);
    QCOMPARE(ChemWrap(caption, width * 10.0, TenEach), lines);
}

void TestQRChemText::breakCharacters()
{
    for (QChar c : QStringLiteral("\t %&*+-\\|"))
        QVERIFY2(IsChemBreakChar(c), qPrintable(QString(c)));
    for (QChar c : QStringLiteral(",.()[]A1#"))
        QVERIFY2(!IsChemBreakChar(c), qPrintable(QString(c)));
}

void TestQRChemText::scaleFont()
{
    TQRChemText t(QStringLiteral("QRChemText1"));
    QCOMPARE(t.GetScaleFont(), 1.0f);
    t.SetScaleFont(0);
    t.SetScaleFont(-1);
    t.SetScaleFont(std::numeric_limits<float>::quiet_NaN());
    QCOMPARE(t.GetScaleFont(), 1.0f);
    t.SetScaleFont(1.5f);
    QCOMPARE(t.GetScaleFont(), 1.5f);
    t.SetScaleFont(0);
    QCOMPARE(t.GetScaleFont(), 1.5f);
    t.Font.setPointSize(10);
    QCOMPARE(t.PrintFont().pointSize(), 15);
    t.Font.setPointSize(11); // 16.5 goes to the even 16
    QCOMPARE(t.PrintFont().pointSize(), 16);
    t.Font.setPointSize(13); // 19.5 goes to the even 20
    QCOMPARE(t.PrintFont().pointSize(), 20);
}

void TestQRChemText::sameMetricsOnEveryDevice_data()
{
    QTest::addColumn<int>("dpi");
    for (int dpi : {72, 96, 150, 300, 600, 1200})
        QTest::newRow(qPrintable(QString::number(dpi))) << dpi;
}

void TestQRChemText::sameMetricsOnEveryDevice()
{
    // An 80-character compound with brackets and hydrate dots, in the
    // control's size on the report.
    QFETCH(int, dpi);
    TQRChemText t(QStringLiteral("QRChemText1"));
    t.Caption = QStringLiteral("K4[Fe(CN)6]*H2O+Cu(NH3)4SO4*H2O+Al2(SO4)3*18H2O+KAl(SO4)2*12H2O+Na2B4O7*10H2O+N2");
    QCOMPARE(t.Caption.size(), 80);
    t.Width = 321;
    t.Height = 22;
    t.Alignment = Qt::AlignHCenter;
    t.Transparent = true;
    t.Font = QFont(QStringLiteral("Liberation Sans"));
    t.Font.setPointSize(10);
    t.Font.setBold(true);

    QImage img = PageImage(dpi);
    QPainter p(&img);
    const ReportContext c = ContextFor(&img, &p);
    const QStringList lines = t.WrappedLines(c);
    QVERIFY(lines.size() >= 2);
    QCOMPARE(lines.join(QString()).remove(' '), QString(t.Caption).remove(' '));
    QCOMPARE(t.ExtraPrintHeight(c), int(lines.size() - 1) * t.Height);
    // Every line, measured with the font printed on this device, fits the
    // control, so drawing leaves out no glyph.
    p.setFont(t.PrintFont());
    const int width = c.ToDeviceX(t.Width);
    for (const QString &line : lines) {
        const qreal drawn = DrawChemText(p, QRectF(0, 0, width, 100), line, true);
        QVERIFY2(drawn <= width + 1e-6, qPrintable(QString("%1 > %2: %3").arg(drawn).arg(width).arg(line)));
        QVERIFY2(ChemTextWidthF(t.PrintFont(), &img, line) <= width + 1e-6, qPrintable(line));
    }
}

void TestQRChemText::alignment()
{
    // Right-aligned text ends at the right edge; one wider than the control
    // starts left of its left edge.  Centred text is centred.
    QImage img = PageImage(96);
    QPainter p(&img);
    const ReportContext c = ContextFor(&img, &p);
    auto leftmostInk = [&img](int fromX) {
        for (int x = fromX; x < img.width(); ++x)
            for (int y = 0; y < 40; ++y)
                if (qGray(img.pixel(x, y)) < 128)
                    return x;
        return -1;
    };
    TQRChemText t(QStringLiteral("t"));
    t.Font = QFont(QStringLiteral("Liberation Sans"));
    t.Font.setPointSize(10);
    t.Left = 100;
    t.Width = 200;
    t.Height = 22;
    t.Transparent = true;
    t.Caption = QStringLiteral("H2O");
    const int w = ChemTextWidth(t.Font, &img, t.Caption);

    t.Alignment = Qt::AlignRight;
    t.Print(c, 0, 0);
    QVERIFY(qAbs(leftmostInk(0) - (300 - w)) <= 2);

    img.fill(Qt::white);
    t.Alignment = Qt::AlignHCenter;
    t.Print(c, 0, 0);
    QVERIFY(qAbs(leftmostInk(0) - (100 + (200 - w) / 2)) <= 2);

    // Wider than the control, unbreakable, and its width fits no single
    // character: it starts left of the control.
    img.fill(Qt::white);
    t.Width = 4;
    t.Alignment = Qt::AlignRight;
    t.Caption = QStringLiteral("W");
    t.Print(c, 0, 0);
    const int ink = leftmostInk(0);
    QVERIFY2(ink >= 0 && ink < 100, qPrintable(QString::number(ink)));
}

void TestQRChemText::paintOnTheScreen()
{
    // On the screen the caption shows on one line, cut at the last whole
    // glyph that fits the control.
    QImage img(200, 30, QImage::Format_RGB32);
    img.fill(Qt::gray);
    TQRChemText t(QStringLiteral("t"));
    t.Font = QFont(QStringLiteral("Liberation Sans"));
    t.Font.setPointSize(10);
    t.Width = 60;
    t.Height = 22;
    t.Color = Qt::white;
    t.Caption = QStringLiteral("CuSO4*5H2O CuSO4*5H2O");
    QPainter p(&img);
    t.Paint(p);
    p.end();
    int right = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 100)
                right = x;
    QVERIFY2(right >= 0 && right < 60, qPrintable(QString::number(right)));
    // The background is filled within the control only.
    QCOMPARE(QColor(img.pixel(59, 21)), QColor(Qt::white));
    QCOMPARE(QColor(img.pixel(61, 5)), QColor(Qt::gray));
}

QTEST_MAIN(TestQRChemText)
#include "tst_qrchemtext.moc"
