#pragma once
// Chemical text: compound names drawn with their indices lowered.
//
// A digit run (with its commas and full stops) that directly follows a letter,
// a bracket or any other character outside the opener set is drawn lowered as
// an index; at the start of the text and after a blank, TAB, % & * + , - . \ |
// or a digit it stays on the baseline.  "*" is drawn as a middle dot.  A small
// gap follows every digit run and surrounds each middle dot.
//
// Every glyph is measured with the metrics of the device it is drawn on, so
// the same call places glyphs correctly on the screen, on an image of any
// resolution and on a printer.  The gaps (one screen pixel) and the lowering
// offset (the font's point size divided by three, in screen pixels) are
// scaled by the device's resolution against 96 dots per inch.

#include <QFont>
#include <QRectF>
#include <QString>
#include <QVector>

#include <memory>

class QPainter;
class QPaintDevice;

namespace vx {

// The character that stands for "*" (and may stand in a name itself).
inline constexpr char16_t MiddleDot = u'\u00B7';

// Digits, comma and full stop.
bool IsIndexChar(QChar c);
// TAB, blank, % & * + , - . digits \ |: a digit run after one of them stays
// on the baseline.
bool IsOpenerChar(QChar c);
// For each character of the text, whether it is drawn lowered.
QVector<bool> ChemLoweredMask(const QString &text);

// One drawn character of a chemical text.
struct ChemGlyph {
    int position = 0; // index of the character in the text (0-based)
    QString glyph;    // what is drawn: the character, or the middle dot for "*"
    qreal x = 0;      // left edge, relative to the left of the text's rectangle
    qreal width = 0;  // advance width on the device
    bool lowered = false;
};

// Sizes that depend on the device: the gap after an index run or around a
// middle dot, the left margin, and the vertical offset of lowered glyphs.
struct ChemTextMetrics {
    qreal gap = 1;
    qreal lowering = 0;
    qreal ascent = 0;
    qreal height = 0; // line height of the font on the device
};
ChemTextMetrics ChemMetrics(const QFont &font, const QPaintDevice *device);

// Measures chemical texts in one font on one device.  A glyph is shaped by
// itself, so its advance is the same wherever it stands; each character's
// advance is taken from the font once and kept for the font and resolution
// (until the installed fonts change), and a text's width is the sum the
// rules give.  Cheap to make: the advances live in a table shared by every
// measure of the same font and resolution in the thread.
class ChemTextMeasure {
public:
    ChemTextMeasure(const QFont &font, const QPaintDevice *device);

    const ChemTextMetrics &Metrics() const;
    // Advance of one glyph drawn by itself: horizontalAdvance(QString(glyph)).
    qreal Advance(QChar glyph) const;
    // ChemTextWidthF of the text.
    qreal Width(QStringView text) const;
    // False once the installed fonts have changed since it was made: the
    // same font may then measure otherwise.
    bool Current() const;
    // Whether the glyphs of a run on one line with no gap between them,
    // drawn in one string of ChemTextDrawingFont, stand each where it
    // stands drawn by itself.
    bool DrawsAsOne(const QString &run) const;

    struct Table;

private:
    std::shared_ptr<Table> m_table;
};

// Places every glyph of the text, x relative to the left of the text's
// rectangle; `penEnd` receives the final pen position (the text's width).
// `device` may be null for the screen.
QVector<ChemGlyph> ChemTextLayout(const QFont &font, const QPaintDevice *device, const QString &text,
                                  qreal *penEnd = nullptr);

// Width of the text as drawn by DrawChemText: the left margin, every glyph,
// the gaps after index runs and around middle dots.  An empty text measures
// the margin alone.
qreal ChemTextWidthF(const QFont &font, const QPaintDevice *device, const QString &text);
int ChemTextWidth(const QFont &font, const QPaintDevice *device, const QString &text);
// The same with the painter's font and device.
int ChemTextWidth(const QPainter &painter, const QString &text);

// Height a line of chemical text needs on the device: the font's line height
// plus the lowering offset.
qreal ChemTextHeight(const QFont &font, const QPaintDevice *device);

// The font DrawChemText draws with: the font with kerning and shaping off,
// which places every glyph of a string where it stands drawn by itself.  A
// painter that already has it is spared a change of font per text.
QFont ChemTextDrawingFont(const QFont &font);

// Draws the text into the rectangle with the painter's font and pen, the top
// of the character cells at rect.top(); lowered glyphs may reach below the
// rectangle.  Unless `transparent`, the rectangle is first filled with the
// painter's brush (nothing when the brush is Qt::NoBrush).  A glyph that
// would end right of the rectangle is left out together with all that
// follow it; no glyph is cut.  Returns the final pen position relative to
// rect.left() (the whole text's advance, drawn or not): ChemTextWidthF.
qreal DrawChemText(QPainter &painter, const QRectF &rect, const QString &text, bool transparent);

} // namespace vx
