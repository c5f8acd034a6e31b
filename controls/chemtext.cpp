#include "controls/chemtext.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QtMath>

namespace vx {

namespace {

// Resolution the one-pixel gaps and the lowering offset are given for.
constexpr qreal ScreenDpi = 96.0;

struct DeviceDpi {
    qreal x = ScreenDpi;
    qreal y = ScreenDpi;
};

DeviceDpi DpiOf(const QPaintDevice *device)
{
    DeviceDpi dpi;
    if (device) {
        dpi.x = device->logicalDpiX();
        dpi.y = device->logicalDpiY();
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        dpi.x = screen->logicalDotsPerInchX();
        dpi.y = screen->logicalDotsPerInchY();
    }
    if (dpi.x <= 0)
        dpi.x = ScreenDpi;
    if (dpi.y <= 0)
        dpi.y = ScreenDpi;
    return dpi;
}

QFontMetricsF MetricsOf(const QFont &font, const QPaintDevice *device)
{
    return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

// Whole points of the font, as a font dialog shows them.
int PointSize(const QFont &font, const DeviceDpi &dpi)
{
    if (font.pointSizeF() > 0)
        return qRound(font.pointSizeF());
    if (font.pixelSize() > 0)
        return qRound(font.pixelSize() * 72.0 / dpi.y);
    return 0;
}

} // namespace

bool IsIndexChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || u == u',' || u == u'.';
}

bool IsOpenerChar(QChar c)
{
    switch (c.unicode()) {
    case u'\t': case u' ': case u'%': case u'&': case u'*': case u'+':
    case u',': case u'-': case u'.': case u'\\': case u'|':
        return true;
    default:
        return c.unicode() >= u'0' && c.unicode() <= u'9';
    }
}

QVector<bool> ChemLoweredMask(const QString &text)
{
    QVector<bool> lowered(text.size(), false);
    bool baseline = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (IsIndexChar(c)) {
            if (baseline && !(c == u',' || c == u'.' || i == 0 || IsOpenerChar(text.at(i - 1))))
                baseline = false;
        } else {
            baseline = true;
        }
        lowered[i] = !baseline;
    }
    return lowered;
}

ChemTextMetrics ChemMetrics(const QFont &font, const QPaintDevice *device)
{
    const DeviceDpi dpi = DpiOf(device);
    const QFontMetricsF fm = MetricsOf(font, device);
    ChemTextMetrics m;
    m.gap = dpi.x / ScreenDpi;
    m.lowering = (PointSize(font, dpi) / 3) * dpi.y / ScreenDpi;
    m.ascent = fm.ascent();
    m.height = fm.height();
    return m;
}

QVector<ChemGlyph> ChemTextLayout(const QFont &font, const QPaintDevice *device,
                                  const QString &text, qreal *penEnd)
{
    const QFontMetricsF fm = MetricsOf(font, device);
    const ChemTextMetrics m = ChemMetrics(font, device);
    const QVector<bool> lowered = ChemLoweredMask(text);
    QVector<ChemGlyph> glyphs;
    glyphs.reserve(text.size());
    qreal x = m.gap; // left margin
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!IsIndexChar(c) && i > 0 && IsIndexChar(text.at(i - 1)))
            x += m.gap;
        ChemGlyph g;
        g.position = int(i);
        g.lowered = lowered.at(i);
        if (c == u'*') {
            x += m.gap;
            g.glyph = QString(QChar(MiddleDot));
        } else {
            g.glyph = QString(c);
        }
        g.x = x;
        g.width = fm.horizontalAdvance(g.glyph);
        x += g.width;
        if (g.glyph.at(0) == QChar(MiddleDot))
            x += m.gap;
        glyphs.append(g);
    }
    if (penEnd)
        *penEnd = x;
    return glyphs;
}

qreal ChemTextWidthF(const QFont &font, const QPaintDevice *device, const QString &text)
{
    qreal end = 0;
    ChemTextLayout(font, device, text, &end);
    return end;
}

int ChemTextWidth(const QFont &font, const QPaintDevice *device, const QString &text)
{
    return qCeil(ChemTextWidthF(font, device, text) - 1e-6);
}

int ChemTextWidth(const QPainter &painter, const QString &text)
{
    return ChemTextWidth(painter.font(), painter.device(), text);
}

qreal ChemTextHeight(const QFont &font, const QPaintDevice *device)
{
    const ChemTextMetrics m = ChemMetrics(font, device);
    return m.height + m.lowering;
}

qreal DrawChemText(QPainter &painter, const QRectF &rect, const QString &text, bool transparent)
{
    if (!transparent && painter.brush().style() != Qt::NoBrush)
        painter.fillRect(rect, painter.brush());
    const QFont font = painter.font();
    const QPaintDevice *device = painter.device();
    const ChemTextMetrics m = ChemMetrics(font, device);
    qreal end = 0;
    const QVector<ChemGlyph> glyphs = ChemTextLayout(font, device, text, &end);
    const qreal right = rect.right() - rect.left();
    // Tolerance for the sums of fractional advances.
    constexpr qreal Epsilon = 1e-6;
    for (const ChemGlyph &g : glyphs) {
        if (g.x + g.width > right + Epsilon)
            break;
        const qreal y = rect.top() + m.ascent + (g.lowered ? m.lowering : 0);
        painter.drawText(QPointF(rect.left() + g.x, y), g.glyph);
    }
    return end;
}

} // namespace vx
