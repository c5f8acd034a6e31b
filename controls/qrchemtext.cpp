/*
 * Wraps a caption into lines and prints each as chemical text in the report. Print and
 * ExtraPrintHeight both take their lines from WrappedLines, so the room the band gains agrees with
 * the lines drawn; Height is therefore the height of one line, not of the whole text. Paint stands
 * apart: it draws the caption unwrapped in the unscaled font.
 */
#include "controls/qrchemtext.h"

#include "controls/chemtext.h"

#include <QPainter>
#include <cmath>

namespace vx {

bool IsChemBreakChar(QChar c)
{
    switch (c.unicode()) {
    case '\t':
    case ' ':
    case '%':
    case '&':
    case '*':
    case '+':
    case '-':
    case '\\':
    case '|': return true;
    default: return false;
    }
}

// Each pass takes at least one character off the rest, so the loop ends. With one unit per
// character and width 10, "Sodium chloride" fits 10 characters and backs up to the blank, giving
// "Sodium " and "chloride".
QStringList ChemWrap(const QString &caption, qreal width, const std::function<qreal(const QString &)> &measure)
{
    QStringList lines;
    QString rest = caption;
    while (!rest.isEmpty()) {
        // The longest prefix that fits, at least one character.  The width of
        // a prefix grows with its length, so a bisection finds it.
        qsizetype lo = 1;
        qsizetype hi = rest.size();
        if (measure(rest) <= width) {
            lo = hi;
        } else {
            while (lo < hi) {
                // Rounded up so that lo always advances: with lo 3 and hi 4, rounding down would
                // give 3 again and never end. Length 1 is accepted unmeasured, however narrow the
                // width.
                const qsizetype mid = (lo + hi + 1) / 2;
                if (measure(rest.left(mid)) <= width)
                    lo = mid;
                else
                    hi = mid - 1;
            }
        }
        const qsizetype fit = lo;
        qsizetype len = fit;
        // The break character stays at the end of its line. When the whole rest fits, no break is
        // sought.
        if (len < rest.size())
            while (len > 1 && !IsChemBreakChar(rest.at(len - 1)))
                --len;
        // With 10 characters fitting and the last break after 2, 5 > 2 holds and the line is cut
        // at 10, inside the word.
        if (fit / 2 > len)
            len = fit;
        lines << rest.left(len);
        rest = rest.mid(len);
        qsizetype blanks = 0;
        while (blanks < rest.size() && rest.at(blanks) == QLatin1Char(' '))
            ++blanks;
        rest.remove(0, blanks);
    }
    return lines;
}

TQRChemText::TQRChemText(QString name) : ReportElement(std::move(name)) {}

void TQRChemText::SetScaleFont(float value)
{
    if (value > 0)
        m_scaleFont = value;
}

float TQRChemText::GetScaleFont() const
{
    return m_scaleFont > 0 ? m_scaleFont : 1.0f;
}

QFont TQRChemText::PrintFont() const
{
    QFont f = Font;
    // A font sized in pixels reports a point size of -1 and stays unscaled. 9 points at 1.5 give
    // 13.5, printed as 14.
    if (f.pointSizeF() > 0)
        f.setPointSize(qMax(1, int(std::nearbyint(f.pointSizeF() * GetScaleFont()))));
    return f;
}

QStringList TQRChemText::WrappedLines(const ReportContext &context) const
{
    const ChemTextMeasure measure(PrintFont(), context.device);
    const qreal width = context.ToDeviceX(Width);
    return ChemWrap(Caption, width, [&](const QString &s) { return measure.Width(s); });
}

int TQRChemText::ExtraPrintHeight(const ReportContext &context) const
{
    // Three lines of Height 15 ask for 30 more; an empty caption has no lines and asks for 0.
    const qsizetype n = WrappedLines(context).size();
    return n > 1 ? int(n - 1) * Height : 0;
}

void TQRChemText::Print(const ReportContext &context, int ofsX, int ofsY) const
{
    QPainter *p = context.painter;
    if (!p)
        return;
    const QStringList lines = WrappedLines(context);
    const QFont font = PrintFont();
    p->save();
    // Drawn in the font chemical text draws with, measured in the font.
    p->setFont(ChemTextDrawingFont(font));
    p->setPen(FontColor);
    p->setBrush(Color);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Both edges are converted from report positions instead of adding up a rounded line
        // height, so one line's bottom is exactly the next one's top.
        const int top = context.ToDeviceY(ofsY + Top + i * Height);
        const int bottom = context.ToDeviceY(ofsY + Top + (i + 1) * Height);
        int left = context.ToDeviceX(ofsX + Left);
        const int right = context.ToDeviceX(ofsX + Left + Width);
        const int w = ChemTextWidth(font, context.device, lines.at(i));
        if (Alignment & Qt::AlignRight)
            left = right - w;
        else if (Alignment & Qt::AlignHCenter)
            left = left + (right - left - w) / 2;
        DrawChemText(*p, QRectF(QPointF(left, top), QPointF(right, bottom)), lines.at(i), Transparent);
    }
    p->restore();
}

void TQRChemText::Paint(QPainter &painter) const
{
    painter.save();
    painter.setFont(Font);
    painter.setPen(FontColor);
    QRectF r(0, 0, Width, Height);
    // Filled before r is narrowed to the text, so the background covers the whole control; the
    // text is then drawn as transparent.
    if (!Transparent)
        painter.fillRect(r, Color);
    const int w = ChemTextWidth(Font, painter.device(), Caption);
    if (Alignment & Qt::AlignRight) {
        r.setLeft(Width - w);
    } else if (Alignment & Qt::AlignHCenter) {
        // With Width 100 and a text of 40, r runs from 30 to 70.
        r.setLeft(r.left() + (Width - w) / 2);
        r.setRight(r.left() + w);
    }
    DrawChemText(painter, r, Caption, true);
    painter.restore();
}

} // namespace vx
