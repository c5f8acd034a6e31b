#include "controls/chemtext.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QtMath>

#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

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

// Raised whenever the installed fonts change: a font of the same description
// may then resolve to other glyphs.
std::atomic<int> FontGeneration{0};

void ClearTablesOfThread();

// Ties the kept advances to the running application: its font changes make
// them stale, and they go with it (fonts must not outlive it).
void WatchFontDatabase()
{
    static QPointer<QGuiApplication> watched;
    if (!qGuiApp || watched == qGuiApp || QThread::currentThread() != qGuiApp->thread())
        return;
    watched = qGuiApp;
    ++FontGeneration; // fonts resolve afresh in a new application
    QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] { ++FontGeneration; });
    qAddPostRoutine(ClearTablesOfThread);
}

} // namespace

struct ChemTextMeasure::Table {
    Table(const QFont &font, const QPaintDevice *device)
        : fm(MetricsOf(font, device)), unshaped(MetricsOf(ChemTextDrawingFont(font), device)),
          metrics(ChemMetrics(font, device)), generation(FontGeneration.load())
    {
        latin.fill(std::numeric_limits<qreal>::quiet_NaN());
    }

    qreal Advance(char16_t c)
    {
        if (c < latin.size()) {
            qreal &w = latin[c];
            if (std::isnan(w))
                w = fm.horizontalAdvance(QString(QChar(c)));
            return w;
        }
        auto it = other.constFind(c);
        if (it == other.constEnd())
            it = other.insert(c, fm.horizontalAdvance(QString(QChar(c))));
        return it.value();
    }

    // Whether a run of glyphs drawn in one string of the drawing font
    // places each glyph where it stands drawn by itself: every prefix of the
    // string advances by the sum of its glyphs' own advances.
    bool DrawsAsOne(const QString &run)
    {
        auto it = runs.constFind(run);
        if (it == runs.constEnd())
            it = runs.insert(run, AdvancesGlyphByGlyph(run));
        return it.value();
    }

    bool AdvancesGlyphByGlyph(const QString &run)
    {
        qreal sum = 0;
        for (qsizetype n = 1; n <= run.size(); ++n) {
            sum += Advance(run.at(n - 1).unicode());
            if (qAbs(unshaped.horizontalAdvance(run.left(n)) - sum) > 1e-6)
                return false;
        }
        return true;
    }

    QFontMetricsF fm;
    QFontMetricsF unshaped;
    ChemTextMetrics metrics;
    QHash<QString, bool> runs;
    std::array<qreal, 256> latin;
    QHash<char16_t, qreal> other;
    int generation;
};

namespace {

// The advance tables of the thread, by font and resolution.
class AdvanceTables {
    using Map = QHash<QString, std::shared_ptr<ChemTextMeasure::Table>>;

public:
    std::shared_ptr<ChemTextMeasure::Table> Get(const QFont &font, const QPaintDevice *device)
    {
        WatchFontDatabase();
        const int generation = FontGeneration.load();
        if (generation != m_generation) {
            Clear(); // a measure still holding its table keeps it
            m_generation = generation;
        }
        const DeviceDpi dpi = DpiOf(device);
        // Texts come in long series of one font on one device: the table of
        // the last call answers them without building a key.
        if (m_last && m_lastScreen == !device && m_lastDpi.x == dpi.x && m_lastDpi.y == dpi.y && m_lastFont == font
            && m_lastFont.resolveMask() == font.resolveMask())
            return m_last;
        const QString key = font.key() + QStringLiteral("@%1x%2%3").arg(dpi.x).arg(dpi.y).arg(device ? "" : "s");
        if (auto it = m_tables.constFind(key); it != m_tables.constEnd())
            return Remember(font, dpi, !device, it.value());
        // Fonts and resolutions in use are few; the tables nobody holds go
        // when too many have gathered.
        if (m_tables.size() >= MaxTables)
            m_tables.removeIf([](Map::iterator it) { return it.value().use_count() == 1; });
        auto table = std::make_shared<ChemTextMeasure::Table>(font, device);
        m_tables.insert(key, table);
        return Remember(font, dpi, !device, table);
    }

    void Clear()
    {
        m_tables.clear();
        m_last.reset();
    }

private:
    std::shared_ptr<ChemTextMeasure::Table> Remember(const QFont &font, const DeviceDpi &dpi, bool screen,
                                                     std::shared_ptr<ChemTextMeasure::Table> table)
    {
        m_lastFont = font;
        m_lastDpi = dpi;
        m_lastScreen = screen;
        m_last = table;
        return table;
    }

    static constexpr qsizetype MaxTables = 32;
    QFont m_lastFont;
    DeviceDpi m_lastDpi;
    bool m_lastScreen = false;
    std::shared_ptr<ChemTextMeasure::Table> m_last;
    Map m_tables;
    int m_generation = 0;
};

thread_local AdvanceTables Tables;

void ClearTablesOfThread()
{
    Tables.Clear();
}

} // namespace

QFont ChemTextDrawingFont(const QFont &font)
{
    QFont drawing = font;
    drawing.setKerning(false);
    drawing.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return drawing;
}

bool IsIndexChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || u == u',' || u == u'.';
}

bool IsOpenerChar(QChar c)
{
    switch (c.unicode()) {
    case u'\t':
    case u' ':
    case u'%':
    case u'&':
    case u'*':
    case u'+':
    case u',':
    case u'-':
    case u'.':
    case u'\\':
    case u'|': return true;
    default: return c.unicode() >= u'0' && c.unicode() <= u'9';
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

ChemTextMeasure::ChemTextMeasure(const QFont &font, const QPaintDevice *device) : m_table(Tables.Get(font, device)) {}

const ChemTextMetrics &ChemTextMeasure::Metrics() const
{
    return m_table->metrics;
}

bool ChemTextMeasure::Current() const
{
    return m_table->generation == FontGeneration.load();
}

bool ChemTextMeasure::DrawsAsOne(const QString &run) const
{
    return m_table->DrawsAsOne(run);
}

qreal ChemTextMeasure::Advance(QChar glyph) const
{
    return m_table->Advance(glyph.unicode());
}

namespace {

// The pen walk of the rules: the left margin, a gap after every index run,
// a gap before and after each middle dot, each glyph advancing by itself.
// `onGlyph(position, glyph, x, width)` sees every glyph; returns the final
// pen position.
template <typename OnGlyph> qreal WalkPen(QStringView text, const ChemTextMeasure &measure, OnGlyph &&onGlyph)
{
    const qreal gap = measure.Metrics().gap;
    qreal x = gap; // left margin
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!IsIndexChar(c) && i > 0 && IsIndexChar(text.at(i - 1)))
            x += gap;
        QChar glyph = c;
        if (c == u'*') {
            x += gap;
            glyph = QChar(MiddleDot);
        }
        const qreal width = measure.Advance(glyph);
        onGlyph(i, glyph, x, width);
        x += width;
        if (glyph == QChar(MiddleDot))
            x += gap;
    }
    return x;
}

} // namespace

qreal ChemTextMeasure::Width(QStringView text) const
{
    return WalkPen(text, *this, [](qsizetype, QChar, qreal, qreal) {});
}

QVector<ChemGlyph> ChemTextLayout(const QFont &font, const QPaintDevice *device, const QString &text, qreal *penEnd)
{
    const QVector<bool> lowered = ChemLoweredMask(text);
    QVector<ChemGlyph> glyphs;
    glyphs.reserve(text.size());
    const qreal end = WalkPen(text, ChemTextMeasure(font, device), [&](qsizetype i, QChar glyph, qreal x, qreal width) {
        ChemGlyph g;
        g.position = int(i);
        g.glyph = QString(glyph);
        g.x = x;
        g.width = width;
        g.lowered = lowered.at(i);
        glyphs.append(g);
    });
    if (penEnd)
        *penEnd = end;
    return glyphs;
}

qreal ChemTextWidthF(const QFont &font, const QPaintDevice *device, const QString &text)
{
    return ChemTextMeasure(font, device).Width(text);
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
    const ChemTextMetrics m = ChemTextMeasure(font, device).Metrics();
    return m.height + m.lowering;
}

qreal DrawChemText(QPainter &painter, const QRectF &rect, const QString &text, bool transparent)
{
    if (!transparent && painter.brush().style() != Qt::NoBrush)
        painter.fillRect(rect, painter.brush());
    const QFont font = painter.font();
    const QPaintDevice *device = painter.device();
    const ChemTextMeasure measure(font, device);
    const ChemTextMetrics &m = measure.Metrics();
    const QVector<bool> lowered = ChemLoweredMask(text);
    const qreal right = rect.right() - rect.left();
    // Tolerance for the sums of fractional advances.
    constexpr qreal Epsilon = 1e-6;
    // Glyphs that follow each other without a gap on the same line go out
    // in one string of the font with kerning and shaping off, each where it
    // would stand drawn by itself; a run the font spaces otherwise even so
    // is drawn glyph by glyph.
    const QFont drawing = ChemTextDrawingFont(font);
    const bool switched = !(drawing == font);
    if (switched)
        painter.setFont(drawing);
    QString run;
    QPointF runAt;
    qreal runEnd = 0;
    bool runLowered = false;
    const auto flush = [&] {
        if (run.isEmpty())
            return;
        if (run.size() == 1 || measure.DrawsAsOne(run)) {
            painter.drawText(runAt, run);
        } else {
            qreal x = runAt.x();
            for (QChar c : run) {
                painter.drawText(QPointF(x, runAt.y()), QString(c));
                x += measure.Advance(c);
            }
        }
        run.clear();
    };
    bool fits = true;
    const qreal end = WalkPen(text, measure, [&](qsizetype i, QChar glyph, qreal x, qreal width) {
        fits = fits && x + width <= right + Epsilon;
        if (!fits)
            return;
        const bool low = lowered.at(i);
        if (!run.isEmpty() && (low != runLowered || x != runEnd))
            flush();
        if (run.isEmpty()) {
            runAt = QPointF(rect.left() + x, rect.top() + m.ascent + (low ? m.lowering : 0));
            runLowered = low;
        }
        run.append(glyph);
        runEnd = x + width;
    });
    flush();
    if (switched)
        painter.setFont(font);
    return end;
}

} // namespace vx
