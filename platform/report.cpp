/*
 * Lays out a report made of bands and paints it page by page, or just counts its pages when there
 * is no painter. Prepare, Render and Print lead to Report::Run, which prints the titles, the
 * column headers and then the linked detail bands for each record. Elements are placed in report
 * units; the ReportContext that Run keeps on its stack carries the scales to device pixels, the
 * painter and the fit groups. Texts of a fit group wait until the page is complete, because their
 * common size depends on the whole group, so Run must flush them before it turns a page.
 */
#include "platform/report.h"

#include "platform/printer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace vx {

int ReportContext::ToDeviceX(qreal units) const
{
    return int(std::lround(units * scaleX));
}

int ReportContext::ToDeviceY(qreal units) const
{
    return int(std::lround(units * scaleY));
}

// Uses the smaller scale, and at least 1, since a pen of width 0 would ignore the scale
// altogether.
int ReportContext::PenWidth(int units) const
{
    return qMax(1, int(std::lround(units * qMin(scaleX, scaleY))));
}

// Converts edges, not sizes, so that neighbours meet without a gap. At scale 1.5, an element from
// 1 to 2 covers pixels 2 up to 3, and the next, from 2 to 3, covers 3 up to 5.
QRect ReportElement::DeviceRect(const ReportContext &context, int ofsX, int ofsY) const
{
    const int left = context.ToDeviceX(ofsX + Left);
    const int top = context.ToDeviceY(ofsY + Top);
    const int right = context.ToDeviceX(ofsX + Left + Width);
    const int bottom = context.ToDeviceY(ofsY + Top + Height);
    // QRect counts its corner points as inside, hence the -1; its width() is then right - left.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QString ReportText::PrintedText(const ReportContext &context) const
{
    switch (source) {
    case Source::Caption: return Caption;
    case Source::Data: return Data ? Data() : QString();
    // printTime is taken once per run, so the pages agree on it.
    case Source::DateTime: return Caption + QLocale().toString(context.printTime, QLocale::ShortFormat);
    case Source::ReportTitle: return context.reportTitle;
    }
    return QString();
}

namespace {

// The span the text takes from its pen position: its advance, widened to
// where its glyphs' ink reaches.
QRectF TextBox(const QFontMetricsF &fm, const QString &text)
{
    // The ink rectangle is relative to the pen position. With an advance of 50 and ink from -2 to
    // 53 the box starts at -2 and is 55 wide; ink from 1 to 48 leaves it at 0 and 50.
    const QRectF ink = fm.boundingRect(text);
    const qreal left = qMin<qreal>(0, ink.left());
    const qreal right = qMax(fm.horizontalAdvance(text), ink.right());
    return QRectF(left, -fm.ascent(), right - left, fm.height());
}

// The device's resolution counts: a size in points takes more pixels on a finer device.
QFontMetricsF MetricsOn(const QFont &font, const QPaintDevice *device)
{
    return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

// A font's size in its own unit: points, or pixels for a font sized so.
qreal FontSize(const QFont &font)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
}

// Keeps the font's own unit. Pixel sizes are whole numbers, so the fraction is cut off, with 1 as
// the lowest.
QFont SizedFont(const QFont &font, qreal size)
{
    QFont f = font;
    if (font.pointSizeF() > 0)
        f.setPointSizeF(size);
    else
        f.setPixelSize(qMax(1, int(size)));
    return f;
}

} // namespace

// Returns the font unchanged when the text is empty or fits. When even size 1 is too wide, size 1
// is returned and the text still overflows.
QFont FontToFitWidth(const QFont &font, const QPaintDevice *device, const QString &text, qreal width)
{
    const auto fits = [&](const QFont &f) { return TextBox(MetricsOn(f, device), text).width() <= width; };
    if (text.isEmpty() || fits(font))
        return font;
    // Widths grow with the size, though hinting makes the steps uneven: the
    // bisection keeps `lo` a size that fits and narrows down to the largest.
    qreal lo = 1;
    qreal hi = FontSize(font);
    if (!fits(SizedFont(font, lo)))
        return SizedFont(font, lo);
    // Each turn halves the interval: from 1 to 12 it takes 11 turns to come below 0.01. The count
    // of 24 bounds the work for huge sizes.
    for (int i = 0; i < 24 && hi - lo > 0.01; ++i) {
        const qreal mid = (lo + hi) / 2;
        if (fits(SizedFont(font, mid)))
            lo = mid;
        else
            hi = mid;
    }
    // lo was measured to fit, which cannot be said of hi or of the last mid.
    return SizedFont(font, lo);
}

// Gives the layout of this text by itself, before a fit group may lower its size.
ReportTextLayout ReportText::TextLayout(const ReportContext &context, int ofsX, int ofsY) const
{
    return LayoutIn(context, DeviceRect(context, ofsX, ofsY), PrintedText(context));
}

// A font passed in is used as it is, without fitting; Flush hands over the group's size this way.
// Positions come out in device pixels.
ReportTextLayout ReportText::LayoutIn(const ReportContext &context, const QRect &cell, const QString &text,
                                      const QFont *font) const
{
    ReportTextLayout l;
    l.text = text;
    l.font = Font;
    l.cell = cell;
    auto *device = context.device;
    // The baseline comes from the unshrunk Font, so a shrunken text stays on one line with its
    // full-size neighbours. With cell top 100, height 20, ascent 9 and descent 3 it lies at 117
    // for bottom, 113 for centre and 109 for top.
    const QFontMetricsF own = MetricsOn(Font, device);
    const qreal top = l.cell.top();
    const qreal height = l.cell.height();
    if (Alignment & Qt::AlignBottom)
        l.baseline = top + height - own.descent();
    else if (Alignment & Qt::AlignVCenter)
        l.baseline = top + (height - own.height()) / 2 + own.ascent();
    else
        l.baseline = top + own.ascent();

    qreal left = l.cell.left();
    // Not QRect::right(), which is one pixel less.
    qreal right = l.cell.left() + l.cell.width();
    if (ShrinkToFit) {
        const qreal margin = FitMargin * context.scaleX;
        left += margin;
        right -= margin;
    }
    if (font)
        l.font = *font;
    else if (ShrinkToFit)
        l.font = FontToFitWidth(Font, device, l.text, right - left);
    l.shrunk = l.font != Font;
    const QRectF box = TextBox(MetricsOn(l.font, device), l.text);
    qreal x = left; // where the box starts
    if (Alignment & Qt::AlignRight)
        x = right - box.width();
    else if (Alignment & Qt::AlignHCenter)
        x = (left + right - box.width()) / 2;
    l.textRect = QRectF(x, l.baseline + box.top(), box.width(), box.height());
    // drawText starts at the pen position, not at the box: with box.left() at -2 the pen goes 2 to
    // the right of x, and the ink begins at x.
    l.penX = x - box.left();
    return l;
}

namespace {

// Texts set the font and pen they draw with and leave them set: most texts
// of a page share both, and a recorded page (the preview) then holds one
// change of font and pen where the next text needs another, not two around
// every text.
void UseFontAndPen(QPainter &painter, const QFont &font, const QColor &color)
{
    if (!(painter.font() == font))
        painter.setFont(font);
    if (painter.pen() != QPen(color))
        painter.setPen(color);
}

} // namespace

void ReportText::Draw(QPainter &painter, const ReportTextLayout &layout) const
{
    UseFontAndPen(painter, layout.font, FontColor);
    painter.drawText(QPointF(layout.penX, layout.baseline), layout.text);
}

void ReportText::Print(const ReportContext &context, int ofsX, int ofsY) const
{
    QPainter *p = context.painter;
    if (!p)
        return;
    const QRect r = DeviceRect(context, ofsX, ofsY);
    if (ShrinkToFit) {
        // Filled now even if the text is deferred, so the background lies beneath it.
        if (!Transparent)
            p->fillRect(r, Color);
        const ReportTextLayout l = LayoutIn(context, r, PrintedText(context));
        // The layout keeps the cell in device pixels, as the band's offset is no longer known when
        // the page is flushed.
        if (!FitGroup.isEmpty() && context.fitGroups)
            context.fitGroups->Defer(*this, l);
        else
            Draw(*p, l);
        return;
    }
    if (!Transparent)
        p->fillRect(r, Color);
    UseFontAndPen(*p, Font, FontColor);
    // No vertical flag means top, matching the last branch in LayoutIn.
    Qt::Alignment flags = Alignment;
    if (!(flags & Qt::AlignVertical_Mask))
        flags |= Qt::AlignTop;
    p->drawText(r, int(flags) | Qt::TextSingleLine | Qt::TextDontClip, PrintedText(context));
}

// Keeps a pointer to the text, which must live until Flush, but a copy of the string, since Data
// may answer differently for the next record.
void ReportFitGroups::Defer(const ReportText &text, const ReportTextLayout &layout)
{
    if (!layout.text.isEmpty())
        m_waiting.push_back({&text, layout});
}

void ReportFitGroups::Flush(const ReportContext &context)
{
    // The size of each group: the smallest in which one of its texts fits by
    // itself, lowered again should another text not fit it (widths do not
    // grow evenly with the size), until all of them fit.
    QHash<QString, qreal> sizes;
    for (const Waiting &w : m_waiting) {
        const qreal size = FontSize(w.layout.font);
        const auto it = sizes.constFind(w.text->FitGroup);
        sizes.insert(w.text->FitGroup, it == sizes.cend() ? size : qMin(*it, size));
    }
    // Lowering a size can affect texts already checked in this pass, so passes repeat until one
    // changes nothing. Sizes only go down, which ends the loop.
    for (bool lowered = true; lowered;) {
        lowered = false;
        for (const Waiting &w : m_waiting) {
            qreal &size = sizes[w.text->FitGroup];
            // At its own fitted size a text is known to fit; only one pushed below that needs
            // measuring again.
            if (size >= FontSize(w.layout.font))
                continue;
            // The same room LayoutIn leaves: the cell's width less the margin on both sides.
            const qreal room = w.layout.cell.width() - 2 * w.text->FitMargin * context.scaleX;
            const qreal fits =
                FontSize(FontToFitWidth(SizedFont(w.text->Font, size), context.device, w.layout.text, room));
            if (fits < size) {
                size = fits;
                lowered = true;
            }
        }
    }
    if (context.painter)
        for (const Waiting &w : m_waiting) {
            const qreal size = sizes.value(w.text->FitGroup);
            const QFont font = size < FontSize(w.layout.font) ? SizedFont(w.text->Font, size) : w.layout.font;
            // Laid out again because a centred or right-aligned text starts elsewhere at another
            // size.
            w.text->Draw(*context.painter, w.text->LayoutIn(context, w.layout.cell, w.layout.text, &font));
        }
    // The next page starts afresh, so a group may have another size there.
    m_waiting.clear();
}

void ReportShape::Print(const ReportContext &context, int ofsX, int ofsY) const
{
    QPainter *p = context.painter;
    if (!p)
        return;
    const int left = context.ToDeviceX(ofsX + Left);
    const int top = context.ToDeviceY(ofsY + Top);
    const int right = context.ToDeviceX(ofsX + Left + Width);
    const int bottom = context.ToDeviceY(ofsY + Top + Height);
    // Every line lies inside the shape's rectangle, as thick as the pen on
    // the same unit grid the bands are placed on: a line along the top edge
    // fills the first pen width of a band, and a vertical line as high as a
    // row and its closing band ends where the closing line ends instead of
    // reaching past it.
    const int thickX = qMax(1, context.ToDeviceX(ofsX + Left + PenWidth) - left);
    const int thickY = qMax(1, context.ToDeviceY(ofsY + Top + PenWidth) - top);
    // A shape of height or width 0 still has room for its line.
    const int height = qMax(thickY, bottom - top);
    const int width = qMax(thickX, right - left);
    // Stroked rather than filled: a line thinner than a pixel at a small
    // zoom still leaves one pixel on the screen.
    p->save();
    // Takes the centre line of the stroke: at y 10 with thickness 3 it runs along 11.5 and covers
    // 10 to 13. The flat cap ends it exactly at its end points, where the default square cap would
    // reach half a thickness further.
    const auto line = [&](qreal x1, qreal y1, qreal x2, qreal y2, int thick) {
        QPen pen(PenColor);
        pen.setWidth(thick);
        pen.setCapStyle(Qt::FlatCap);
        p->setPen(pen);
        p->drawLine(QLineF(x1, y1, x2, y2));
    };
    const auto horizontal = [&](int y) { line(left, y + thickY / 2.0, left + width, y + thickY / 2.0, thickY); };
    const auto vertical = [&](int x) { line(x + thickX / 2.0, top, x + thickX / 2.0, top + height, thickX); };
    switch (kind) {
    case Kind::HorizontalLine: horizontal(top); break;
    case Kind::VerticalLine: vertical(left); break;
    case Kind::LeftAndRight:
        vertical(left);
        // Moved in by its own thickness, so its outer side lies on the shape's edge.
        vertical(left + width - thickX);
        break;
    case Kind::Rectangle:
        // A rectangle whose lines meet across it is one solid bar, drawn as
        // one stroke: two strokes side by side leave a light seam between
        // them on many devices.
        if (Height <= 2 * PenWidth) {
            line(left, top + height / 2.0, left + width, top + height / 2.0, height);
        } else if (Width <= 2 * PenWidth) {
            line(left + width / 2.0, top, left + width / 2.0, top + height, width);
        } else {
            horizontal(top);
            horizontal(top + height - thickY);
            vertical(left);
            vertical(left + width - thickX);
        }
        break;
    }
    // Brings back the pen the last text left, so the next text in that colour needs no change.
    p->restore();
}

ReportElement *ReportBand::Find(const QString &name) const
{
    for (const auto &e : m_elements)
        if (e->name() == name)
            return e.get();
    return nullptr;
}

// The largest demand counts, not the sum, and 0 when no visible element asks for more. Run adds it
// to the band's Height.
int ReportBand::ExtraHeight(const ReportContext &context) const
{
    int extra = 0;
    for (const auto &e : m_elements)
        if (e->Visible)
            extra = qMax(extra, e->ExtraPrintHeight(context));
    return extra;
}

Report::Report() = default;

Report::~Report() = default;

// The report owns the band. The pointer stays good as more bands are added, because the vector
// moves its owning pointers and not the bands. Bands of one kind print in the order they were
// added.
ReportBand *Report::AddBand(const QString &name, BandKind kind, int height)
{
    m_bands.push_back(std::make_unique<ReportBand>(name, kind, height));
    return m_bands.back().get();
}

ReportBand *Report::Band(const QString &name) const
{
    for (const auto &b : m_bands)
        if (b->name() == name)
            return b.get();
    return nullptr;
}

// Searches the bands in order, so the first match wins when a name occurs in several bands.
ReportElement *Report::Find(const QString &name) const
{
    for (const auto &b : m_bands)
        if (ReportElement *e = b->Find(name))
            return e;
    return nullptr;
}

// The result is in tenths of an inch: 25.4 mm gives 10.
int Report::LeftMarginInches() const
{
    return int(std::lround(m_leftMarginMM / 2.54));
}

QPrinter *Report::Printer() const
{
    // Qualified because the member function hides the free function of the same name.
    return &vx::Printer();
}

QPageLayout::Orientation Report::Orientation() const
{
    return Printer()->pageLayout().orientation();
}

// Stored in the printer and not in the report, so it also holds for what is printed there
// afterwards.
void Report::setOrientation(QPageLayout::Orientation orientation)
{
    Printer()->setPageOrientation(orientation);
}

// Converts the device's pixels to report units; 0 stands for no device or no usable resolution.
int Report::PageWidth(const QPaintDevice *device)
{
    if (!device || device->logicalDpiX() <= 0)
        return 0;
    return int(std::lround(qreal(device->width()) * ReportUnitsPerInch / device->logicalDpiX()));
}

// Without a painter nothing is drawn, yet the BeforePrint, AfterPrint and record callbacks run as
// in a real print.
int Report::Prepare(QPaintDevice *device)
{
    return Run(device, nullptr);
}

int Report::Prepare()
{
    return Run(Printer(), nullptr);
}

void Report::Preview()
{
    if (PreviewHook)
        PreviewHook();
    else
        Prepare();
}

int Report::Render(QPainter &painter)
{
    return Run(painter.device(), &painter);
}

// m_lastPrint is stored before the throw, so the outcome can still be looked at after a failure.
// pages is set from within the callback that PrintPages is given.
int Report::Print()
{
    int pages = 0;
    m_lastPrint = PrintPages(*Printer(), ReportTitle, [&](QPainter &painter) { pages = Render(painter); });
    if (!m_lastPrint.printed())
        throw ReportPrintError(m_lastPrint);
    return pages;
}

int Report::Run(QPaintDevice *device, QPainter *painter)
{
    ReportContext ctx;
    ctx.device = device;
    ctx.painter = painter;
    if (device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0) {
        ctx.scaleX = qreal(device->logicalDpiX()) / ReportUnitsPerInch;
        ctx.scaleY = qreal(device->logicalDpiY()) / ReportUnitsPerInch;
    }
    ctx.printTime = QDateTime::currentDateTime();
    ReportFitGroups fitGroups;
    if (painter)
        ctx.fitGroups = &fitGroups;
    // The context lives for this run only.
    struct ContextScope {
        // Clears m_context on every way out, including an exception from a callback; it would
        // otherwise point at a context that is gone.
        const ReportContext *&slot;
        ~ContextScope() { slot = nullptr; }
    } scope{m_context};
    m_context = &ctx;
    // Set before BeforePrint, so the callback can already rely on the page width.
    m_pageWidth = PageWidth(device);
    if (BeforePrint)
        BeforePrint(ctx);
    // Read after BeforePrint, which may still change the title.
    ctx.reportTitle = ReportTitle;

    const int pageHeight = device ? int(std::floor(device->height() / ctx.scaleY)) : 0;
    const int ofsX = int(std::lround(m_leftMarginMM / 25.4 * ReportUnitsPerInch));
    // Null when counting or when the device has no pages of its own; newPage then just counts and
    // starts again at the top.
    auto *paged = painter ? dynamic_cast<QPagedPaintDevice *>(painter->device()) : nullptr;

    int y = 0;
    int pages = 1;
    int headerBottom = 0;

    // The band's height for this turn, or -1 when it does not print.
    auto turn = [&](ReportBand *band) {
        // The band's callback comes first, as it may change the heights read next. Each call runs
        // it again, so a band gets one turn per printing.
        const bool print = !band->BeforePrint || band->BeforePrint();
        return print ? band->Height + band->ExtraHeight(ctx) : -1;
    };
    auto draw = [&](ReportBand *band) {
        if (painter)
            for (const auto &e : band->Elements())
                if (e->Visible)
                    e->Print(ctx, ofsX, y);
    };
    // Called for bands that did not print as well, so each turn is followed by an AfterPrint.
    auto afterPrint = [](ReportBand *band) {
        if (band->AfterPrint)
            band->AfterPrint();
    };
    auto columnHeader = [&] {
        for (const auto &b : m_bands)
            if (b->kind() == BandKind::ColumnHeader) {
                const int h = turn(b.get());
                if (h >= 0) {
                    draw(b.get());
                    y += h;
                }
                afterPrint(b.get());
            }
        headerBottom = y;
    };
    auto newPage = [&](bool withHeader) {
        // Must come before the page is turned, or the waiting texts would land on the next one.
        fitGroups.Flush(ctx);
        if (paged)
            paged->newPage();
        ++pages;
        y = 0;
        headerBottom = 0;
        if (withHeader)
            columnHeader();
    };

    for (const auto &b : m_bands) {
        if (b->kind() != BandKind::Title)
            continue;
        const int h = turn(b.get());
        if (h >= 0) {
            // The test for y > 0 keeps a title taller than the page from leaving an empty page in
            // front of it. No header is asked for here, since it follows the titles.
            if (y > 0 && y + h > pageHeight)
                newPage(false);
            draw(b.get());
            y += h;
        }
        afterPrint(b.get());
    }
    columnHeader();

    // Detail bands that no other band links to head a chain of their own.
    std::vector<ReportBand *> heads;
    for (const auto &b : m_bands) {
        if (b->kind() != BandKind::Detail)
            continue;
        bool linked = false;
        for (const auto &other : m_bands)
            linked = linked || other->LinkBand == b.get();
        if (!linked)
            heads.push_back(b.get());
    }

    // Without all three record callbacks there are no details, just titles and headers.
    if (First && Eof && Next) {
        for (First(); !Eof(); Next()) {
            if (CalcFields)
                CalcFields();
            for (ReportBand *head : heads) {
                std::vector<std::pair<ReportBand *, int>> chain;
                int total = 0;
                // The limit on the chain's length ends links that run in a circle.
                for (ReportBand *b = head; b && chain.size() < m_bands.size(); b = b->LinkBand) {
                    // The whole chain takes its turns before any of it is drawn, because its total
                    // height decides whether it fits on the page.
                    const int h = turn(b);
                    chain.emplace_back(b, h);
                    total += qMax(h, 0);
                }
                // On a page 100 high with y at 90, a total of 10 stays and 15 breaks. Directly
                // below the header there is no break, as a chain too tall for a page would fit no
                // better on the next.
                if (total > 0 && y > headerBottom && y + total > pageHeight)
                    newPage(true);
                for (const auto &[b, h] : chain) {
                    // A height of 0 still draws; -1 marks a band that sits this record out.
                    if (h >= 0) {
                        draw(b);
                        y += h;
                    }
                    afterPrint(b);
                }
            }
        }
    }
    // The last page is not followed by newPage, so its waiting texts are drawn here.
    fitGroups.Flush(ctx);
    m_pageCount = pages;
    return pages;
}

} // namespace vx
