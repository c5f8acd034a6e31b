// Chemical text: which characters are lowered, where glyphs go, and that the
// measured width matches what is drawn on devices of different resolution.
#include "controls/chemtext.h"
#include "controls/chemtextlabel.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QtTest>

#include <algorithm>

using namespace vx;

namespace {

QImage MakeImage(int width, int height, int dpi)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    return image;
}

QFont TestFont(int points)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(points);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

bool Inked(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// Leftmost and rightmost inked column, (-1, -1) when there is no ink.
QPair<int, int> InkColumns(const QImage &image)
{
    int left = -1, right = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (Inked(image, x, y)) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
        }
    }
    return {left, right};
}

// Draws the text with DrawChemText into a fresh image of the resolution.
QImage Drawn(const QString &text, int points, int dpi, const QRectF &rect, qreal *end = nullptr)
{
    QImage image = MakeImage(1200, 300, dpi);
    QPainter p(&image);
    p.setFont(TestFont(points));
    p.setPen(Qt::black);
    const qreal e = DrawChemText(p, rect, text, true);
    if (end)
        *end = e;
    return image;
}

// The measure every glyph had before the advances were kept: a fresh metrics
// object per text, each character shaped by itself, with the margin, the gap
// after an index run and the gaps around a middle dot.  Returns the final
// pen position; `xs` receives each glyph's left edge.
qreal ReferenceWidth(const QFont &font, const QPaintDevice *device, const QString &text, QVector<qreal> *xs = nullptr)
{
    const QFontMetricsF fm = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    const qreal gap = ChemMetrics(font, device).gap;
    qreal x = gap;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!IsIndexChar(c) && i > 0 && IsIndexChar(text.at(i - 1)))
            x += gap;
        QString glyph(c);
        if (c == u'*') {
            x += gap;
            glyph = QString(QChar(MiddleDot));
        }
        if (xs)
            xs->append(x);
        x += fm.horizontalAdvance(glyph);
        if (glyph.at(0) == QChar(MiddleDot))
            x += gap;
    }
    return x;
}

QFont Font(const QString &family, qreal points, bool bold = false, bool italic = false)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// How the text was drawn before whole runs were drawn at once: one drawText
// per glyph at the place the layout gives, lowered glyphs by the lowering
// offset, nothing from the first glyph that does not fit.
void DrawGlyphByGlyph(QPainter &painter, const QRectF &rect, const QString &text)
{
    const QFont font = painter.font();
    const ChemTextMetrics m = ChemMetrics(font, painter.device());
    const QVector<ChemGlyph> glyphs = ChemTextLayout(font, painter.device(), text);
    for (const ChemGlyph &g : glyphs) {
        if (g.x + g.width > rect.width() + 1e-6)
            break;
        const qreal y = rect.top() + m.ascent + (g.lowered ? m.lowering : 0);
        painter.drawText(QPointF(rect.left() + g.x, y), g.glyph);
    }
}

// Pixels in which the two images differ; `largest` receives the largest
// difference of a colour channel.
int DifferingPixels(const QImage &a, const QImage &b, int *largest)
{
    int count = 0;
    *largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (la[x] == lb[x])
                continue;
            ++count;
            *largest = std::max({*largest, qAbs(qRed(la[x]) - qRed(lb[x])), qAbs(qGreen(la[x]) - qGreen(lb[x])),
                             qAbs(qBlue(la[x]) - qBlue(lb[x]))});
        }
    }
    return count;
}

} // namespace

class TstChemText : public QObject {
    Q_OBJECT

private slots:
    void loweringRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mask"); // v = lowered, _ = baseline
        QTest::newRow("empty") << "" << "";
        QTest::newRow("water") << "H2O" << "_v_";
        QTest::newRow("bracket index") << "(NH4)2SO4" << "___v_v__v";
        QTest::newRow("iron sulfate") << "Fe2(SO4)3" << "__v___v_v";
        QTest::newRow("leading count") << "2H2O" << "__v_";
        QTest::newRow("after blank") << "K 2" << "___";
        QTest::newRow("after tab") << "K\t2" << "___";
        QTest::newRow("hydrate") << "Na2CO3*10H2O" << "__v__v____v_";
        QTest::newRow("number") << "0.5" << "___";
        QTest::newRow("fraction index") << "C2.5H" << "_vvv_";
        QTest::newRow("comma never starts") << "Cu,5" << "____";
        QTest::newRow("comma continues") << "H2,5O" << "_vvv_";
        QTest::newRow("operators") << "A+2-3%4&5|6\\7" << "_____________";
        QTest::newRow("after middle dot") << QString(QChar(MiddleDot)) + "2" << "_v";
        QTest::newRow("cyrillic letter") << QStringLiteral("Ж2") << "_v";
    }

    void loweringRule()
    {
        QFETCH(QString, text);
        QFETCH(QString, mask);
        const QVector<bool> lowered = ChemLoweredMask(text);
        QString got;
        for (bool l : lowered)
            got += l ? QLatin1Char('v') : QLatin1Char('_');
        QCOMPARE(got, mask);
    }

    // Width = margin + glyph advances + the gaps after index runs and around
    // middle dots, all scaled to the device.
    void widthCountsGaps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("gaps");
        QTest::addColumn<int>("dpi");
        const QList<int> dpis{96, 192};
        for (int dpi : dpis) {
            const QByteArray d = QByteArray::number(dpi);
            QTest::newRow("empty@" + d) << "" << 0 << dpi;
            QTest::newRow("H2O@" + d) << "H2O" << 1 << dpi;
            QTest::newRow("2H2O@" + d) << "2H2O" << 2 << dpi;
            QTest::newRow("0.5@" + d) << "0.5" << 0 << dpi;
            QTest::newRow("C2.5H@" + d) << "C2.5H" << 1 << dpi;
            QTest::newRow("CuSO4*5H2O@" + d) << "CuSO4*5H2O" << 5 << dpi;
            QTest::newRow("own dot@" + d) << QString(QChar(MiddleDot)) + "2" << 1 << dpi;
        }
    }

    void widthCountsGaps()
    {
        QFETCH(QString, text);
        QFETCH(int, gaps);
        QFETCH(int, dpi);
        const QImage image = MakeImage(10, 10, dpi);
        const QFont font = TestFont(12);
        const QFontMetricsF fm(font, &image);
        qreal advances = 0;
        for (QChar c : text)
            advances += fm.horizontalAdvance(c == u'*' ? QString(QChar(MiddleDot)) : QString(c));
        const qreal pixel = dpi / 96.0;
        QCOMPARE(ChemTextWidthF(font, &image, text), pixel * (1 + gaps) + advances);
    }

    // The kept advances give every width and every glyph place the
    // one-character-at-a-time measure gives, to the bit, for fonts, sizes
    // and resolutions taken in turn (so the tables of one never answer for
    // another).
    void keptAdvancesMeasureAsEachGlyphAlone_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<int>("dpi"); // 0: no device (the screen)
        const QList<QFont> fonts{
            Font(QStringLiteral("DejaVu Sans"), 10), Font(QStringLiteral("DejaVu Sans"), 12, true),
            Font(QStringLiteral("DejaVu Serif"), 9, false, true), Font(QStringLiteral("Liberation Sans"), 8),
            Font(QStringLiteral("Liberation Serif"), 14), Font(QStringLiteral("Liberation Mono"), 11),
            Font(QStringLiteral("DejaVu Sans"), 10.5), Font(QStringLiteral("DejaVu Sans"), 72)};
        QFont spaced = Font(QStringLiteral("DejaVu Sans"), 10);
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        QFont pixels(QStringLiteral("Liberation Sans"));
        pixels.setPixelSize(13);
        for (const QFont &font : fonts + QList<QFont>{spaced, pixels}) {
            for (int dpi : {0, 72, 96, 120, 144, 300, 600, 1200}) {
                QTest::addRow("%s %gpt %dpx %s@%d", qPrintable(font.family()), font.pointSizeF(), font.pixelSize(),
                              font.bold() ? "bold" : (font.italic() ? "italic" : "plain"), dpi)
                    << font << dpi;
            }
        }
    }

    void keptAdvancesMeasureAsEachGlyphAlone()
    {
        QFETCH(QFont, font);
        QFETCH(int, dpi);
        const QStringList names{QString(), QStringLiteral("H2O"), QStringLiteral("CuSO4*5H2O"),
                                QStringLiteral("(NH4)2SO4"), QStringLiteral("Na2CO3*10H2O"),
                                QStringLiteral("KAl(SO4)2*12H2O"), QStringLiteral("C2.5H 0.5 2H2O"),
                                QStringLiteral("Серная кислота H2SO4"), QStringLiteral("Fe2(SO4)3\t|%&+-"),
                                QString(QChar(MiddleDot)) + QStringLiteral("2 µ ß Ω é ű"),
                                QStringLiteral("C1234567890H1234567890O123"), QStringLiteral("WWW iii ...")};
        const QImage image = MakeImage(10, 10, dpi ? dpi : 96);
        const QPaintDevice *device = dpi ? &image : nullptr;
        const ChemTextMeasure measure(font, device);
        for (const QString &name : names) {
            QVector<qreal> xs;
            const qreal expected = ReferenceWidth(font, device, name, &xs);
            QCOMPARE(measure.Width(name), expected);
            QCOMPARE(ChemTextWidthF(font, device, name), expected);
            qreal end = 0;
            const QVector<ChemGlyph> glyphs = ChemTextLayout(font, device, name, &end);
            QCOMPARE(end, expected);
            QCOMPARE(glyphs.size(), xs.size());
            for (qsizetype i = 0; i < glyphs.size(); ++i)
                QCOMPARE(glyphs.at(i).x, xs.at(i));
        }
        // The same font one point larger is measured afresh.
        QFont larger = font;
        if (larger.pointSizeF() > 0)
            larger.setPointSizeF(larger.pointSizeF() + 1);
        else
            larger.setPixelSize(larger.pixelSize() + 1);
        for (const QString &name : names)
            QCOMPARE(ChemTextWidthF(larger, device, name), ReferenceWidth(larger, device, name));
    }

    // On the devices the report is printed to, too.
    void keptAdvancesOnPdf()
    {
        QTemporaryDir dir;
        for (int dpi : {300, 1200}) {
            QPdfWriter pdf(dir.filePath(QStringLiteral("x.pdf")));
            pdf.setResolution(dpi);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            for (const QFont &font : {Font(QStringLiteral("DejaVu Sans"), 10), Font(QStringLiteral("Liberation Serif"), 12)}) {
                for (const QString &name : {QStringLiteral("CuSO4*5H2O"), QStringLiteral("KAl(SO4)2*12H2O"),
                                            QStringLiteral("Вода H2O")})
                    QCOMPARE(ChemTextWidthF(font, &pdf, name), ReferenceWidth(font, &pdf, name));
            }
        }
    }

    void layoutOfHydrate()
    {
        const QImage image = MakeImage(10, 10, 96);
        const QFont font = TestFont(12);
        const QFontMetricsF fm(font, &image);
        const QString text = QStringLiteral("CuSO4*5H2O");
        const QVector<ChemGlyph> glyphs = ChemTextLayout(font, &image, text);
        QCOMPARE(glyphs.size(), text.size());
        QCOMPARE(glyphs.at(0).x, 1.0);
        QCOMPARE(glyphs.at(5).glyph, QString(QChar(MiddleDot)));
        // After the lowered 4: one pixel gap, one before the dot.
        QCOMPARE(glyphs.at(5).x, glyphs.at(4).x + glyphs.at(4).width + 2);
        // One pixel after the dot; 5 stays on the baseline.
        QCOMPARE(glyphs.at(6).x, glyphs.at(5).x + glyphs.at(5).width + 1);
        QVERIFY(!glyphs.at(6).lowered);
        QVERIFY(glyphs.at(4).lowered);
        QVERIFY(glyphs.at(8).lowered);
        QCOMPARE(glyphs.at(9).x, glyphs.at(8).x + glyphs.at(8).width + 1);
    }

    void loweringOffset_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<qreal>("offset");
        QTest::newRow("12pt screen") << 12 << 96 << 4.0;
        QTest::newRow("8pt screen") << 8 << 96 << 2.0;
        QTest::newRow("12pt 192dpi") << 12 << 192 << 8.0;
        QTest::newRow("10pt 300dpi") << 10 << 300 << 3 * 300 / 96.0;
    }

    void loweringOffset()
    {
        QFETCH(int, points);
        QFETCH(int, dpi);
        QFETCH(qreal, offset);
        const QImage image = MakeImage(10, 10, dpi);
        QCOMPARE(ChemMetrics(TestFont(points), &image).lowering, offset);

        // A lowered digit's ink starts `offset` lower than the same digit on
        // the baseline.
        auto inkTop = [](const QImage &img) {
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (Inked(img, x, y))
                        return y;
            return -1;
        };
        const QRectF rect(10, 10, 400, 100);
        const QImage base = Drawn(QStringLiteral("2"), points, dpi, rect);
        const QImage low = Drawn(QStringLiteral("H2"), points, dpi, rect);
        // Blank out the H: keep only the columns of the digit.
        const QVector<ChemGlyph> g = ChemTextLayout(TestFont(points), &low, QStringLiteral("H2"));
        QImage digit = low.copy();
        QPainter p(&digit);
        p.fillRect(QRectF(0, 0, rect.left() + g.at(1).x - 0.5, digit.height()), Qt::white);
        p.end();
        QVERIFY(inkTop(base) > 0);
        QCOMPARE(inkTop(digit) - inkTop(base), qRound(offset));
    }

    // The measured width covers exactly what is drawn, glyphs never overlap
    // and none is dropped, at screen and at higher resolutions.
    void drawnMatchesMeasured_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("dpi");
        const QStringList texts{QStringLiteral("CuSO4*5H2O"), QStringLiteral("(NH4)2SO4"),
                                QStringLiteral("Fe2(SO4)3"), QStringLiteral("Na2CO3*10H2O"),
                                QStringLiteral("C2.5H")};
        for (int dpi : {96, 192, 300}) {
            for (const QString &t : texts)
                QTest::newRow(qPrintable(t + "@" + QString::number(dpi))) << t << dpi;
        }
    }

    void drawnMatchesMeasured()
    {
        QFETCH(QString, text);
        QFETCH(int, dpi);
        const QRectF rect(10, 10, 1000, 200);
        qreal end = 0;
        const QImage whole = Drawn(text, 12, dpi, rect, &end);
        const QFont font = TestFont(12);
        QCOMPARE(end, ChemTextWidthF(font, &whole, text));

        // Ink lies within the measured width.
        const QPair<int, int> ink = InkColumns(whole);
        QVERIFY(ink.first >= rect.left());
        QVERIFY2(ink.second < rect.left() + ChemTextWidth(font, &whole, text),
                 qPrintable(QStringLiteral("ink to %1, width %2").arg(ink.second).arg(rect.left() + end)));

        // Each glyph alone, at the place the layout gives it: together they
        // make up the whole drawing (none dropped, none moved), and each
        // one's ink ends before the next one's begins.
        const QVector<ChemGlyph> glyphs = ChemTextLayout(font, &whole, text);
        const ChemTextMetrics m = ChemMetrics(font, &whole);
        QImage sum = MakeImage(whole.width(), whole.height(), dpi);
        int previousRight = -1;
        for (const ChemGlyph &g : glyphs) {
            QImage single = MakeImage(whole.width(), whole.height(), dpi);
            QPainter p(&single);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QPointF(rect.left() + g.x, rect.top() + m.ascent + (g.lowered ? m.lowering : 0)), g.glyph);
            p.end();
            const QPair<int, int> cols = InkColumns(single);
            QVERIFY2(cols.first >= 0, qPrintable(QStringLiteral("glyph %1 has no ink").arg(g.glyph)));
            QVERIFY2(cols.first > previousRight,
                     qPrintable(QStringLiteral("glyph %1 at %2 overlaps the previous one ending at %3")
                                    .arg(g.glyph).arg(cols.first).arg(previousRight)));
            previousRight = cols.second;
            QPainter s(&sum);
            s.setCompositionMode(QPainter::CompositionMode_Darken);
            s.drawImage(0, 0, single);
        }
        QCOMPARE(sum, whole);
    }

    // Drawn on an image of twice the resolution, the text is twice as wide.
    void scalesWithDevice()
    {
        const QString text = QStringLiteral("CuSO4*5H2O");
        const QRectF rect(0, 0, 1000, 200);
        qreal end96 = 0, end192 = 0;
        const QImage a = Drawn(text, 12, 96, rect, &end96);
        const QImage b = Drawn(text, 12, 192, rect, &end192);
        const QPair<int, int> inkA = InkColumns(a);
        const QPair<int, int> inkB = InkColumns(b);
        QVERIFY(qAbs(end192 / end96 - 2.0) < 0.08);
        const qreal spanA = inkA.second - inkA.first + 1;
        const qreal spanB = inkB.second - inkB.first + 1;
        QVERIFY2(qAbs(spanB / spanA - 2.0) < 0.1, qPrintable(QStringLiteral("%1 vs %2").arg(spanA).arg(spanB)));
    }

    // A text wider than the rectangle is drawn up to the last glyph that ends
    // inside it; no glyph is cut and none after it drawn.
    void cutAtWholeGlyph_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("96") << 96;
        QTest::newRow("192") << 192;
    }

    void cutAtWholeGlyph()
    {
        QFETCH(int, dpi);
        const QString text = QStringLiteral("CuSO4*5H2O");
        const QFont font = TestFont(12);
        const QImage probe = MakeImage(10, 10, dpi);
        const QVector<ChemGlyph> glyphs = ChemTextLayout(font, &probe, text);
        for (int k = 1; k < glyphs.size(); ++k) {
            // A rectangle ending half-way through glyph k.
            const ChemGlyph &g = glyphs.at(k);
            const QRectF rect(10, 10, g.x + g.width / 2, 200);
            const QImage cut = Drawn(text, 12, dpi, rect);
            const QImage prefix = Drawn(text.left(k), 12, dpi, QRectF(10, 10, 1000, 200));
            QVERIFY2(cut == prefix, qPrintable(QStringLiteral("cut inside glyph %1").arg(k)));
            QVERIFY(InkColumns(cut).second < rect.right());
        }
        // A rectangle exactly as wide as the text keeps every glyph.
        const qreal width = ChemTextWidthF(font, &probe, text);
        QCOMPARE(Drawn(text, 12, dpi, QRectF(10, 10, width, 200)),
                 Drawn(text, 12, dpi, QRectF(10, 10, 1000, 200)));
    }

    void drawnAsGlyphByGlyph_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<int>("dpi");
        QFont unhinted = Font(QStringLiteral("DejaVu Sans"), 10);
        unhinted.setHintingPreference(QFont::PreferNoHinting);
        QFont sharp = Font(QStringLiteral("Liberation Sans"), 11);
        sharp.setStyleStrategy(QFont::NoAntialias);
        QFont pixels(QStringLiteral("DejaVu Serif"));
        pixels.setPixelSize(15);
        const QList<QFont> fonts{Font(QStringLiteral("DejaVu Sans"), 10), Font(QStringLiteral("DejaVu Sans"), 12, true),
                                 Font(QStringLiteral("DejaVu Serif"), 9, false, true), Font(QStringLiteral("Liberation Serif"), 14),
                                 Font(QStringLiteral("Liberation Mono"), 8), Font(QStringLiteral("DejaVu Sans"), 10.5),
                                 unhinted, sharp, pixels};
        for (const QFont &font : fonts)
            for (int dpi : {96, 300, 1200})
                QTest::addRow("%s %gpt %dpx %s%s@%d", qPrintable(font.family()), font.pointSizeF(), font.pixelSize(),
                              font.bold() ? "bold" : (font.italic() ? "italic" : "plain"),
                              font.styleStrategy() & QFont::NoAntialias ? " sharp" : "", dpi)
                    << font << dpi;
    }

    // Drawing whole runs at once puts every glyph where drawing it by itself
    // put it: the images are the same to the pixel, also where a rectangle
    // too narrow leaves the end out and where a font lacks a character.
    void drawnAsGlyphByGlyph()
    {
        QFETCH(QFont, font);
        QFETCH(int, dpi);
        const QStringList names{QStringLiteral("H2O"), QStringLiteral("CuSO4*5H2O"), QStringLiteral("(NH4)2SO4"),
                                QStringLiteral("Na2CO3*10H2O"), QStringLiteral("KAl(SO4)2*12H2O"),
                                QStringLiteral("Al2(SO4)3*18H2O+KAl(SO4)2*12H2O+Na2B4O7*10H2O"),
                                QStringLiteral("C2.5H 0.5 2H2O"), QStringLiteral("Серная кислота H2SO4"),
                                QStringLiteral("Fe2(SO4)3\t|%&+-"), QString(QChar(MiddleDot)) + QStringLiteral("2 µ ß Ω é"),
                                QStringLiteral("C1234567890H1234567890O123"), QStringLiteral("WAV iii fi fl ..."),
                                QStringLiteral("\u4E2D\u6587 CH4 \u2192 CO2")};
        const qreal scale = dpi / 96.0;
        const int width = qCeil(700 * scale);
        const QImage probe = MakeImage(1, 1, dpi);
        const qreal line = ChemTextHeight(font, &probe) + 2 * scale;
        const auto draw = [&](bool glyphByGlyph, qreal right) {
            QImage image = MakeImage(width, qCeil(line * names.size() + 10), dpi);
            QPainter p(&image);
            p.setFont(font);
            p.setPen(QColor(0x20, 0x30, 0x90));
            for (qsizetype i = 0; i < names.size(); ++i) {
                const QRectF rect(3.25 * scale, i * line + 0.5, right, line);
                if (glyphByGlyph)
                    DrawGlyphByGlyph(p, rect, names.at(i));
                else
                    DrawChemText(p, rect, names.at(i), true);
            }
            return image;
        };
        for (const qreal right : {qreal(width), 90 * scale}) {
            int largest = 0;
            const QImage expected = draw(true, right);
            const QImage drawn = draw(false, right);
            const int differing = DifferingPixels(expected, drawn, &largest);
            if (differing) {
                const QString stem = QDir::temp().filePath(QStringLiteral("chemtext_runs_%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
                expected.save(stem + QStringLiteral("_expected.png"));
                drawn.save(stem + QStringLiteral("_drawn.png"));
            }
            // At 1200 dpi the glyphs are larger than the glyph cache holds and
            // are filled as outlines, a run's outlines together: where two
            // glyphs touch, shared edge pixels are covered once instead of
            // blended twice, and unhinted outlines may sit a fraction of a
            // device pixel off.  Both leave edge pixels a little lighter or
            // darker; a glyph a whole device pixel out of place changes the
            // edge pixels of its strokes by nearly full ink.
            const bool outlines = dpi >= 1200;
            QVERIFY2(outlines ? largest <= 64 : differing == 0,
                     qPrintable(QStringLiteral("%1 pixels differ from glyph by glyph (by up to %2), right %3")
                                    .arg(differing).arg(largest).arg(right)));
        }
    }

    void pictures()
    {
        for (int dpi : {96, 192}) {
            QImage image = MakeImage(dpi * 3, dpi, dpi);
            QPainter p(&image);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPointSize(12);
            p.setFont(font);
            p.setPen(Qt::black);
            p.setBrush(QColor(0xE0, 0xF0, 0xFF));
            const qreal line = ChemTextHeight(font, &image) + 2;
            const QStringList texts{QStringLiteral("CuSO4*5H2O"), QStringLiteral("(NH4)2SO4"),
                                    QStringLiteral("2H2O C2.5H 0.5")};
            for (int i = 0; i < texts.size(); ++i)
                DrawChemText(p, QRectF(0, i * line, ChemTextWidthF(font, &image, texts.at(i)), line - 2),
                             texts.at(i), false);
            p.end();
            QVERIFY(image.save(QDir::temp().filePath(QStringLiteral("h4_chemtext_%1.png").arg(dpi))));
        }
    }

    // The label asks for room for the whole text; shown at that size it
    // draws every glyph.
    void labelShowsWholeText()
    {
        const QString text = QStringLiteral("KAl(SO4)2*12H2O");
        ChemTextLabel label(text);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(14);
        font.setStyleStrategy(QFont::NoAntialias);
        label.setFont(font);
        label.setFrameShape(QFrame::Box);
        label.resize(label.sizeHint());
        label.show();
        const QImage shot = label.grab().toImage();
        QVERIFY(shot.save(QDir::temp().filePath(QStringLiteral("h4_chemtextlabel.png"))));
        QCOMPARE(label.sizeHint().width(), ChemTextWidth(font, &label, text) + 2);
        // Every glyph fits: the last one (O) has ink right of where the one
        // before it ends.
        const QVector<ChemGlyph> glyphs = ChemTextLayout(font, &label, text);
        const ChemGlyph &last = glyphs.last();
        bool ink = false;
        for (int x = qCeil(last.x + 1); x < label.width() - 1 && !ink; ++x)
            for (int y = 1; y < label.height() - 1 && !ink; ++y)
                ink = Inked(shot, x, y);
        QVERIFY(ink);
        // One character less, and the label grows no more.
        label.setText(text.left(text.size() - 1));
        QVERIFY(label.sizeHint().width() < ChemTextWidth(font, &label, text) + 2);
    }

    void backgroundFill()
    {
        const QRect rect(5, 5, 60, 30);
        for (bool transparent : {false, true}) {
            QImage image = MakeImage(100, 60, 96);
            QPainter p(&image);
            p.setFont(TestFont(10));
            p.setBrush(QColor(Qt::yellow));
            p.setPen(Qt::black);
            DrawChemText(p, rect, QString(), transparent);
            p.end();
            const QRgb expected = transparent ? QColor(Qt::white).rgb() : QColor(Qt::yellow).rgb();
            QCOMPARE(image.pixel(rect.center()), expected);
            QCOMPARE(image.pixel(rect.topLeft()), expected);
            QCOMPARE(image.pixel(90, 50), QColor(Qt::white).rgb());
        }
        // An empty text measures the left margin.
        const QImage image = MakeImage(10, 10, 96);
        QCOMPARE(ChemTextWidthF(TestFont(10), &image, QString()), 1.0);
        QCOMPARE(ChemTextWidth(TestFont(10), &image, QString()), 1);
    }
};

QTEST_MAIN(TstChemText)
#include "tst_chemtext.moc"
