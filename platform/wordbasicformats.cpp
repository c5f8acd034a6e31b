#include "platform/wordbasicformats.h"

#include <QStringList>

#include <algorithm>

namespace vx::wordbasic {

namespace {

constexpr int CellGapTwips = 108;       // text to cell edge, each side
constexpr int PageTextTwips = 9360;     // 6.5 inches

// An estimate of how wide a run is set: half an em per character, indices
// at two thirds of the size.
int RunTwips(const Run &r)
{
    const int half = r.format.subscript ? r.format.halfPoints * 2 / 3 : r.format.halfPoints;
    return int(r.text.size()) * half * 5;
}

// ---- RTF -------------------------------------------------------------------

QByteArray RtfEscape(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u < 0x20) {
            // Other control characters carry nothing a reader could show.
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

class RtfWriter {
public:
    explicit RtfWriter(const Fragment &f) : m_f(f)
    {
        auto addFont = [this](const Paragraph &p) {
            for (const Run &r : p.runs)
                if (!m_fonts.contains(r.format.fontName))
                    m_fonts.append(r.format.fontName);
        };
        for (const Block &b : f.blocks) {
            if (b.isTable())
                for (const Cell &c : b.table->cells)
                    addFont(c.content);
            else
                addFont(b.paragraph);
        }
        if (m_fonts.isEmpty())
            m_fonts.append(CharFormat{}.fontName);
    }

    QByteArray write()
    {
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (qsizetype i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil " + RtfEscape(m_fonts[i]) + ";}";
        out += "}\n{\\colortbl;";
        for (int c = 1; c <= ColorCount; ++c)
            out += "\\red" + QByteArray::number(ColorRed(c)) + "\\green" + QByteArray::number(ColorGreen(c)) +
                   "\\blue" + QByteArray::number(ColorBlue(c)) + ';';
        out += "}\n";
        for (const Block &b : m_f.blocks) {
            if (b.isTable())
                table(out, *b.table);
            else
                paragraph(out, b.paragraph, false);
        }
        out += "}\n";
        return out;
    }

private:
    static QByteArray align(int a)
    {
        switch (a) {
        case AlignCenter: return "\\qc";
        case AlignRight: return "\\qr";
        case AlignJustify: return "\\qj";
        default: return "\\ql";
        }
    }

    void runs(QByteArray &out, const Paragraph &p)
    {
        for (const Run &r : p.runs) {
            const CharFormat &f = r.format;
            out += "{\\f" + QByteArray::number(m_fonts.indexOf(f.fontName)) + "\\fs" + QByteArray::number(f.halfPoints);
            if (f.bold) out += "\\b";
            if (f.italic) out += "\\i";
            if (f.underline) out += "\\ul";
            if (f.strike) out += "\\strike";
            if (f.color > 0) out += "\\cf" + QByteArray::number(f.color);
            if (f.subscript) out += "\\sub";
            out += ' ';
            out += RtfEscape(r.text);
            out += '}';
        }
    }

    void paragraph(QByteArray &out, const Paragraph &p, bool inTable)
    {
        out += "\\pard\\plain";
        if (inTable)
            out += "\\intbl";
        out += align(p.alignment) + ' ';
        runs(out, p);
        out += inTable ? "\\cell\n" : "\\par\n";
    }

    static QByteArray border(const char *side, const Border &b)
    {
        QByteArray out = QByteArray("\\clbrdr") + side;
        if (b.style <= 0)
            return out + "\\brdrnone";
        out += BorderIsDouble(b.style) ? "\\brdrdb" : "\\brdrs";
        out += "\\brdrw" + QByteArray::number(BorderTwips(b.style));
        if (b.color > 0)
            out += "\\brdrcf" + QByteArray::number(b.color);
        return out;
    }

    void table(QByteArray &out, const Table &t)
    {
        const std::vector<int> widths = ColumnTwips(t);
        for (int r = 0; r < t.rows; ++r) {
            out += "\\trowd\\trgaph" + QByteArray::number(CellGapTwips) + "\\trleft0";
            if (t.alignment == AlignCenter) out += "\\trqc";
            else if (t.alignment == AlignRight) out += "\\trqr";
            out += '\n';
            int x = 0;
            for (int c = 0; c < t.cols; ++c) {
                const Cell &cell = t.at(r, c);
                out += border("t", cell.top) + border("l", cell.left) + border("b", cell.bottom) +
                       border("r", cell.right);
                x += widths[size_t(c)];
                out += "\\cellx" + QByteArray::number(x) + '\n';
            }
            for (int c = 0; c < t.cols; ++c)
                paragraph(out, t.at(r, c).content, true);
            out += "\\row\n";
        }
    }

    const Fragment &m_f;
    QStringList m_fonts;
};

// ---- HTML ------------------------------------------------------------------

QString HtmlAlign(int a)
{
    switch (a) {
    case AlignCenter: return QStringLiteral("center");
    case AlignRight: return QStringLiteral("right");
    case AlignJustify: return QStringLiteral("justify");
    default: return QStringLiteral("left");
    }
}

QString HtmlText(const QString &text)
{
    QString out = text.toHtmlEscaped();
    out.replace(u'\t', QStringLiteral("&#9;"));
    return out;
}

QString Points(int halfPoints)
{
    return halfPoints % 2 ? QStringLiteral("%1.5pt").arg(halfPoints / 2) : QStringLiteral("%1pt").arg(halfPoints / 2);
}

void HtmlRuns(QString &out, const Paragraph &p)
{
    if (p.runs.empty()) {
        out += QStringLiteral("&nbsp;");
        return;
    }
    for (const Run &r : p.runs) {
        const CharFormat &f = r.format;
        QString style = QStringLiteral("font-family:'%1';font-size:%2").arg(f.fontName.toHtmlEscaped(), Points(f.halfPoints));
        if (f.bold) style += QStringLiteral(";font-weight:bold");
        if (f.italic) style += QStringLiteral(";font-style:italic");
        if (f.underline || f.strike) {
            QStringList lines;
            if (f.underline) lines << QStringLiteral("underline");
            if (f.strike) lines << QStringLiteral("line-through");
            style += QStringLiteral(";text-decoration:") + lines.join(u' ');
        }
        if (f.color > 0) style += QStringLiteral(";color:") + ColorHex(f.color);
        out += QStringLiteral("<span style=\"%1\">").arg(style);
        if (f.subscript) out += QStringLiteral("<sub>");
        out += HtmlText(r.text);
        if (f.subscript) out += QStringLiteral("</sub>");
        out += QStringLiteral("</span>");
    }
}

QString HtmlBorder(const char *side, const Border &b)
{
    if (b.style <= 0)
        return QStringLiteral("border-%1:none").arg(QLatin1String(side));
    // Twips to points, at least the width of a double line's two strokes and gap.
    const double pt = BorderTwips(b.style) / 20.0 * (BorderIsDouble(b.style) ? 3 : 1);
    return QStringLiteral("border-%1:%2pt %3 %4")
        .arg(QLatin1String(side))
        .arg(pt)
        .arg(BorderIsDouble(b.style) ? QStringLiteral("double") : QStringLiteral("solid"),
             b.color > 0 ? ColorHex(b.color) : QStringLiteral("#000000"));
}

void HtmlTable(QString &out, const Table &t)
{
    QString margin;
    if (t.alignment == AlignCenter) margin = QStringLiteral(";margin-left:auto;margin-right:auto");
    else if (t.alignment == AlignRight) margin = QStringLiteral(";margin-left:auto;margin-right:0");
    out += QStringLiteral("<table style=\"border-collapse:collapse%1\">\n").arg(margin);
    const std::vector<int> widths = ColumnTwips(t);
    for (int r = 0; r < t.rows; ++r) {
        out += QStringLiteral("<tr>");
        for (int c = 0; c < t.cols; ++c) {
            const Cell &cell = t.at(r, c);
            out += QStringLiteral("<td style=\"%1;%2;%3;%4;padding:0 5.4pt;width:%5pt;text-align:%6\">")
                       .arg(HtmlBorder("top", cell.top), HtmlBorder("left", cell.left),
                            HtmlBorder("bottom", cell.bottom), HtmlBorder("right", cell.right))
                       .arg(widths[size_t(c)] / 20.0 - 10.8)
                       .arg(HtmlAlign(cell.content.alignment));
            HtmlRuns(out, cell.content);
            out += QStringLiteral("</td>");
        }
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</table>\n");
}

} // namespace

std::vector<int> ColumnTwips(const Table &t)
{
    std::vector<int> widths(size_t(t.cols), 0);
    if (!t.autoFit) {
        std::fill(widths.begin(), widths.end(), std::max(1, PageTextTwips / std::max(1, t.cols)));
        return widths;
    }
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.cols; ++c) {
            int w = 0;
            for (const Run &run : t.at(r, c).content.runs)
                w += RunTwips(run);
            widths[size_t(c)] = std::max(widths[size_t(c)], w);
        }
    for (int &w : widths)
        w = std::max(w, 240) + 2 * CellGapTwips;
    return widths;
}

QByteArray ToRtf(const Fragment &fragment)
{
    return RtfWriter(fragment).write();
}

QString ToHtml(const Fragment &fragment)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n");
    for (const Block &b : fragment.blocks) {
        if (b.isTable()) {
            HtmlTable(out, *b.table);
            continue;
        }
        out += QStringLiteral("<p style=\"margin:0;text-align:%1\">").arg(HtmlAlign(b.paragraph.alignment));
        HtmlRuns(out, b.paragraph);
        out += QStringLiteral("</p>\n");
    }
    out += QStringLiteral("</body></html>\n");
    return out;
}

QString ToPlainText(const Fragment &fragment)
{
    QStringList lines;
    for (const Block &b : fragment.blocks) {
        if (!b.isTable()) {
            lines << b.paragraph.text();
            continue;
        }
        const Table &t = *b.table;
        for (int r = 0; r < t.rows; ++r) {
            QStringList cells;
            for (int c = 0; c < t.cols; ++c)
                cells << t.at(r, c).content.text();
            lines << cells.join(u'\t');
        }
    }
    // The document's closing paragraph carries no line of its own.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n';
}

} // namespace vx::wordbasic
