#pragma once
// The printable chemical-text control of the report: its caption printed as
// chemical text, word-wrapped to its width, each line through the chemical
// text renderer.  The band it sits in grows by the lines after the first.
//
// Wrapping, alignment and drawing measure with one font on one device: the
// control's font scaled by ScaleFont, on the device the report prints on.

#include "platform/report.h"

#include <QStringList>
#include <functional>

class QPainter;

namespace vx {

// TAB, blank, % & * + - \ and | (not the comma or the full stop).
bool IsChemBreakChar(QChar c);

// Cuts the caption into lines no wider than `width`: each line is the longest
// part that fits (at least one character), backed up to its last break
// character unless that keeps less than half of what fits; the blanks that
// start the rest are dropped.  `measure` gives the width of a text.
QStringList ChemWrap(const QString &caption, qreal width, const std::function<qreal(const QString &)> &measure);

class TQRChemText : public ReportElement {
public:
    explicit TQRChemText(QString name);

    QString Caption;
    QColor Color = Qt::white;
    Qt::Alignment Alignment = Qt::AlignLeft;
    bool Transparent = false;

    // Stored only when > 0; reads as 1.0 when the stored value is not > 0.
    void SetScaleFont(float value);
    float GetScaleFont() const;

    // The font as printed: the point size times ScaleFont, rounded to the
    // nearest integer (a half to the even one).
    QFont PrintFont() const;
    // The lines the caption prints as on the context's device.
    QStringList WrappedLines(const ReportContext &context) const;

    // (lines - 1) x Height: 0 for an empty caption or one that fits.
    int ExtraPrintHeight(const ReportContext &context) const override;
    void Print(const ReportContext &context, int ofsX, int ofsY) const override;

    // The control on the screen: the caption on one line in (0, 0, Width,
    // Height) of the painter, cut at the last whole glyph.
    void Paint(QPainter &painter) const;

private:
    float m_scaleFont = 1.0f;
};

} // namespace vx
