#include "platform/wordbasicformats.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vx::wordbasic {

namespace {

// Past this a width makes no difference: no column is ever set wider.
constexpr qint64 WidestTwips = 16 * qint64(TextWidthTwips);
// Text is measured in slices of this many characters, so that a huge text
// stops being measured once it is wider than anything that matters.
constexpr qsizetype MeasureSlice = 256;

int SetHalfPoints(const CharFormat &f)
{
    return std::max(1, f.subscript ? f.halfPoints * 2 / 3 : f.halfPoints);
}

// Widths of texts in the fonts of their runs, one font's metrics made once.
class Measure {
public:
    explicit Measure(const FontFamilyResolver &fonts)
        : m_fonts(fonts), m_metrics(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
    }

    // The width of `text` in twips, at most `limit`.
    qint64 twips(QStringView text, const CharFormat &f, qint64 limit = MaxTwips)
    {
        const int half = SetHalfPoints(f);
        if (!m_metrics) // no fonts without a GUI: half an em per character
            return std::min<qint64>(limit, qint64(text.size()) * half * 5);
        const QFontMetricsF &fm = metrics(f, half);
        if (text.size() <= ShortText) {
            // The same words come again and again (in both copies of a cut).
            static QHash<QString, qint64> known;
            const QString key = m_key + u'|' + text.toString();
            if (const auto it = known.constFind(key); it != known.constEnd())
                return std::min(*it, limit);
            if (known.size() >= 4096)
                known.clear();
            const qint64 w = qint64(std::ceil(fm.horizontalAdvance(text.toString())));
            known.insert(key, w);
            return std::min(w, limit);
        }
        qint64 sum = 0;
        for (qsizetype at = 0; at < text.size() && sum < limit; at += MeasureSlice)
            sum += qint64(std::ceil(fm.horizontalAdvance(text.mid(at, MeasureSlice).toString())));
        return std::min(sum, limit);
    }

private:
    const QFontMetricsF &metrics(const CharFormat &f, int half)
    {
        const QString family = m_fonts ? m_fonts(f.fontName) : f.fontName;
        const QString key = QStringLiteral("%1|%2|%3%4").arg(family).arg(half).arg(f.bold).arg(f.italic);
        m_key = key;
        // Finding a font is slow and every cut asks for the same few: they are
        // kept for the run of the program (a few dozen at most).
        static QHash<QString, QFontMetricsF> cache;
        auto it = cache.find(key);
        if (it == cache.end()) {
            if (cache.size() >= 64)
                cache.clear();
            // One pixel to a twip: a point is twenty pixels.
            QFont font(family);
            font.setPixelSize(half * 10);
            font.setBold(f.bold);
            font.setItalic(f.italic);
            font.setHintingPreference(QFont::PreferNoHinting);
            it = cache.insert(key, QFontMetricsF(font));
        }
        return *it;
    }

    static constexpr qsizetype ShortText = 64;
    const FontFamilyResolver &m_fonts;
    const bool m_metrics;
    QString m_key; // of the font last asked for
};

bool IsNumberText(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?\\d+([.,]\\d*)?([eE][-+]?\\d+)?)?\\s*$"));
    return number.match(text).hasMatch();
}

// What fitting needs of a cell: its width on one line, its widest word, the
// narrowest it can be set in two lines broken at a blank, and whether it
// holds a number (or nothing).
struct CellExtent {
    qint64 whole = 0;
    qint64 widestWord = 0;
    qint64 twoLines = 0;
    // Wider than this, a reader filling its lines as full as they go takes
    // one more word onto the first of those two lines.
    qint64 twoLinesUpTo = 0;
    bool number = true;
};

// The widths of a text's words, and of the blank after each of them.
struct WordWidths {
    std::vector<qint64> words{0};
    std::vector<qint64> blanks;
};

// Measuring stops once the text is wider than any column is ever set: what
// comes after makes no difference.
WordWidths MeasureWords(const Paragraph &p, Measure &measure)
{
    WordWidths w;
    qint64 total = 0;
    for (const Run &r : p.runs) {
        const QStringView text(r.text);
        qsizetype from = 0;
        while (from <= text.size()) {
            if (total > WidestTwips)
                return w;
            qsizetype blank = text.indexOf(u' ', from);
            const qsizetype to = blank < 0 ? text.size() : blank;
            const qint64 piece = measure.twips(text.mid(from, to - from), r.format, WidestTwips);
            w.words.back() = std::min(WidestTwips, w.words.back() + piece);
            total += piece;
            if (blank < 0)
                break;
            w.blanks.push_back(measure.twips(u" ", r.format));
            total += w.blanks.back();
            w.words.push_back(0);
            from = blank + 1;
        }
    }
    return w;
}

CellExtent Extent(const Paragraph &p, Measure &measure)
{
    CellExtent e;
    e.number = IsNumberText(p.text());
    const WordWidths w = MeasureWords(p, measure);
    const std::vector<qint64> &words = w.words, &blanks = w.blanks;
    for (size_t i = 0; i < words.size(); ++i) {
        e.widestWord = std::max(e.widestWord, words[i]);
        e.whole += words[i] + (i < blanks.size() ? blanks[i] : 0);
    }
    e.whole = std::min(e.whole, WidestTwips);
    // Two lines broken after word k: the wider of the two.
    e.twoLines = e.twoLinesUpTo = e.whole;
    qint64 first = 0;
    for (size_t k = 0; k + 1 < words.size(); ++k) {
        first += words[k];
        const qint64 second = e.whole - first - blanks[k];
        if (std::max(first, second) < e.twoLines) {
            e.twoLines = std::max(first, second);
            e.twoLinesUpTo = first + blanks[k] + words[k + 1];
        }
        first += blanks[k];
    }
    return e;
}

// Room for a measured text: its cell gaps, and a little to spare for the
// reader's own rounding of the font's advances.
qint64 CellRoom(qint64 text)
{
    return text + text / 100 + 15 + 2 * CellGapTwips;
}

// How one column may be set: at least its floor, at most its natural width,
// and never in [gapFrom, gapTo), where its heading would break elsewhere
// than between its two lines.
struct ColumnRange {
    qint64 natural = 0;
    qint64 floor = 0;
    qint64 gapFrom = 0, gapTo = 0;
    qint64 at(qint64 cap) const
    {
        const qint64 w = std::max(floor, std::min(natural, cap));
        if (w < gapFrom || w >= gapTo)
            return w;
        return gapFrom > floor ? gapFrom - 1 : gapTo;
    }
};

// The widths that cut the widest columns first so that the sum stays within
// `page` when the floors allow it.
std::vector<qint64> FitColumns(const std::vector<ColumnRange> &columns, qint64 page)
{
    auto widths = [&](qint64 cap) {
        std::vector<qint64> w;
        for (const ColumnRange &c : columns)
            w.push_back(c.at(cap));
        return w;
    };
    auto sum = [](const std::vector<qint64> &w) { return std::accumulate(w.begin(), w.end(), qint64(0)); };
    qint64 lo = 0, hi = 0;
    for (const ColumnRange &c : columns)
        hi = std::max(hi, c.natural);
    while (lo < hi) { // the largest cap that keeps the sum within the page
        const qint64 mid = lo + (hi - lo + 1) / 2;
        if (sum(widths(mid)) <= page)
            lo = mid;
        else
            hi = mid - 1;
    }
    return widths(lo);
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
    RtfWriter(const Fragment &f, const FontFamilyResolver &fonts, qint64 *work)
        : m_f(f), m_families(fonts), m_work(work)
    {
        auto addFont = [this](const Paragraph &p) {
            font(p.mark.fontName);
            for (const Run &r : p.runs)
                font(r.format.fontName);
        };
        for (const Block &b : f.blocks) {
            if (b.isTable())
                for (const Cell &c : b.table->cells)
                    addFont(c.content);
            else
                addFont(b.paragraph);
        }
        if (m_fonts.isEmpty())
            font(CharFormat{}.fontName);
    }

    QByteArray write()
    {
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (qsizetype i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil " + RtfEscape(m_fonts[i]) + ";}";
        out += "}\n{\\colortbl;";
        for (int c = 1; c <= ColorCount; ++c)
            out += "\\red" + QByteArray::number(ColorRed(c)) + "\\green" + QByteArray::number(ColorGreen(c)) + "\\blue"
                   + QByteArray::number(ColorBlue(c)) + ';';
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
    void step(qint64 units)
    {
        if (m_work)
            *m_work += units;
    }

    // The number of a font in the font table, adding it when it is new.
    int font(const QString &name)
    {
        step(1);
        const auto it = m_fontIndex.constFind(name);
        if (it != m_fontIndex.constEnd())
            return *it;
        m_fonts.append(name);
        return *m_fontIndex.insert(name, int(m_fonts.size()) - 1);
    }

    static QByteArray align(int a)
    {
        switch (a) {
        case AlignCenter: return "\\qc";
        case AlignRight: return "\\qr";
        case AlignJustify: return "\\qj";
        default: return "\\ql";
        }
    }

    QByteArray format(const CharFormat &f)
    {
        QByteArray out = "\\f" + QByteArray::number(font(f.fontName)) + "\\fs" + QByteArray::number(f.halfPoints);
        if (f.bold)
            out += "\\b";
        if (f.italic)
            out += "\\i";
        if (f.underline)
            out += "\\ul";
        if (f.strike)
            out += "\\strike";
        if (f.color > 0)
            out += "\\cf" + QByteArray::number(f.color);
        if (f.subscript)
            out += "\\sub";
        return out;
    }

    void runs(QByteArray &out, const Paragraph &p)
    {
        for (const Run &r : p.runs) {
            out += '{' + format(r.format) + ' ';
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
        // The paragraph mark in its own format: an empty paragraph is as
        // high as its font.
        out += format(p.mark) + ' ';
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
        const std::vector<int> widths = ColumnTwips(t, m_families);
        step(qint64(t.cells.size()));
        for (int r = 0; r < t.rows; ++r) {
            out += "\\trowd\\trgaph" + QByteArray::number(CellGapTwips) + "\\trleft0";
            if (t.alignment == AlignCenter)
                out += "\\trqc";
            else if (t.alignment == AlignRight)
                out += "\\trqr";
            out += '\n';
            qint64 x = 0;
            for (int c = 0; c < t.cols; ++c) {
                const Cell &cell = t.at(r, c);
                out +=
                    border("t", cell.top) + border("l", cell.left) + border("b", cell.bottom) + border("r", cell.right);
                x += widths[size_t(c)];
                out += "\\cellx" + QByteArray::number(x) + '\n';
            }
            for (int c = 0; c < t.cols; ++c)
                paragraph(out, t.at(r, c).content, true);
            out += "\\row\n";
        }
    }

    const Fragment &m_f;
    const FontFamilyResolver &m_families;
    qint64 *m_work;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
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

QString HtmlStyle(const CharFormat &f)
{
    QString style =
        QStringLiteral("font-family:'%1';font-size:%2").arg(f.fontName.toHtmlEscaped(), Points(f.halfPoints));
    if (f.bold)
        style += QStringLiteral(";font-weight:bold");
    if (f.italic)
        style += QStringLiteral(";font-style:italic");
    if (f.underline || f.strike) {
        QStringList lines;
        if (f.underline)
            lines << QStringLiteral("underline");
        if (f.strike)
            lines << QStringLiteral("line-through");
        style += QStringLiteral(";text-decoration:") + lines.join(u' ');
    }
    if (f.color > 0)
        style += QStringLiteral(";color:") + ColorHex(f.color);
    return style;
}

void HtmlRuns(QString &out, const Paragraph &p)
{
    if (p.runs.empty()) {
        // An empty paragraph is as high as the font of its mark.
        out += QStringLiteral("<span style=\"%1\">&nbsp;</span>").arg(HtmlStyle(p.mark));
        return;
    }
    for (const Run &r : p.runs) {
        const CharFormat &f = r.format;
        out += QStringLiteral("<span style=\"%1\">").arg(HtmlStyle(f));
        if (f.subscript)
            out += QStringLiteral("<sub>");
        out += HtmlText(r.text);
        if (f.subscript)
            out += QStringLiteral("</sub>");
        out += QStringLiteral("</span>");
    }
}

int TwipsToPixels(qint64 twips)
{
    return int(std::clamp<qint64>((twips + 7) / 15, 0, WidestTwips / 15));
}

// A copy of `p` whose blanks are no-break spaces but where lines filled as
// full as they go within `room` break.
Paragraph KeepLines(const Paragraph &p, qint64 room, Measure &measure)
{
    const WordWidths w = MeasureWords(p, measure);
    // Blanks past what was measured stay breakable.
    std::vector<bool> breaks(size_t(p.text().count(u' ')), true);
    qint64 line = w.words[0];
    for (size_t k = 0; k < w.blanks.size(); ++k) {
        const qint64 longer = line + w.blanks[k] + w.words[k + 1];
        if (longer - longer / 100 - 15 > room) { // what CellRoom left to spare
            line = w.words[k + 1];
        } else {
            breaks[k] = false;
            line = longer;
        }
    }
    Paragraph out = p;
    size_t blank = 0;
    for (Run &r : out.runs)
        for (QChar &ch : r.text)
            if (ch == u' ' && !breaks[blank++])
                ch = QChar(0x00A0);
    return out;
}

// A copy of `p` that may break before element symbols and brackets (a zero
// width space) when a word of it is wider than `room`; numbers never break.
Paragraph BreakLongWords(const Paragraph &p, qint64 room, Measure &measure)
{
    const WordWidths w = MeasureWords(p, measure);
    if (IsNumberText(p.text()) || *std::max_element(w.words.begin(), w.words.end()) <= room)
        return p;
    Paragraph out = p;
    QChar before = u' ';
    for (Run &r : out.runs) {
        QString text;
        for (QChar ch : std::as_const(r.text)) {
            if ((ch.isUpper() || ch == u'(' || ch == u'[') && before != u' ')
                text += QChar(0x200B);
            text += ch;
            before = ch;
        }
        r.text = text;
    }
    return out;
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

void HtmlTable(QString &out, const Table &t, const FontFamilyResolver &fonts, qint64 *work)
{
    // Browsers place the table by its margins, word processors by its align.
    QString place;
    if (t.alignment == AlignCenter)
        place =
            QStringLiteral(" align=\"center\" style=\"border-collapse:collapse;margin-left:auto;margin-right:auto\"");
    else if (t.alignment == AlignRight)
        place = QStringLiteral(" align=\"right\" style=\"border-collapse:collapse;margin-left:auto;margin-right:0\"");
    else
        place = QStringLiteral(" style=\"border-collapse:collapse\"");
    const std::vector<int> widths = ColumnTwips(t, fonts);
    // Word processors lay a pasted HTML table out themselves, taking the
    // widths as hints, and read the padding as part of them: so the widths go
    // as attributes too, the padding as the table's, and the text shows where
    // it may break: a heading only where it breaks here, a word too long for
    // its column before its element symbols and brackets.
    const qint64 total = std::accumulate(widths.begin(), widths.end(), qint64(0));
    out += QStringLiteral("<table%1 width=\"%2\" cellpadding=\"%3\" cellspacing=\"0\">\n")
               .arg(place)
               .arg(TwipsToPixels(total))
               .arg(TwipsToPixels(CellGapTwips));
    Measure measure(fonts);
    if (work)
        *work += qint64(t.cells.size());
    for (int r = 0; r < t.rows; ++r) {
        out += QStringLiteral("<tr>");
        for (int c = 0; c < t.cols; ++c) {
            const Cell &cell = t.at(r, c);
            out += QStringLiteral("<td style=\"%1;%2;%3;%4;padding-top:0;padding-bottom:0;width:%5pt;text-align:%6\" "
                                  "width=\"%7\">")
                       .arg(HtmlBorder("top", cell.top), HtmlBorder("left", cell.left),
                            HtmlBorder("bottom", cell.bottom), HtmlBorder("right", cell.right))
                       .arg(widths[size_t(c)] / 20.0 - 10.8)
                       .arg(HtmlAlign(cell.content.alignment))
                       .arg(TwipsToPixels(widths[size_t(c)]));
            const qint64 room = widths[size_t(c)] - 2 * CellGapTwips;
            HtmlRuns(out,
                     r == 0 ? KeepLines(cell.content, room, measure) : BreakLongWords(cell.content, room, measure));
            out += QStringLiteral("</td>");
        }
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</table>\n");
}

} // namespace

qint64 RunTwips(const Run &run, const FontFamilyResolver &fonts)
{
    Measure measure(fonts);
    return measure.twips(run.text, run.format);
}

std::vector<int> ColumnTwips(const Table &t, const FontFamilyResolver &fonts)
{
    const size_t cols = size_t(std::max(0, t.cols));
    std::vector<int> result(cols, 0);
    if (cols == 0)
        return result;
    if (!t.autoFit) {
        std::fill(result.begin(), result.end(), std::max(1, TextWidthTwips / int(cols)));
        return result;
    }
    Measure measure(fonts);
    const qint64 least = CellRoom(240);
    std::vector<CellExtent> headings(cols);
    std::vector<bool> numbers(cols, true);
    std::vector<qint64> natural(cols, least), numberFloor(cols, least), wordFloor(cols, least);
    for (int r = 0; r < t.rows; ++r)
        for (size_t c = 0; c < cols; ++c) {
            const CellExtent e = Extent(t.at(r, int(c)).content, measure);
            natural[c] = std::max(natural[c], CellRoom(e.whole));
            if (r == 0) { // the heading row
                headings[c] = e;
                continue;
            }
            numbers[c] = numbers[c] && e.number;
            if (e.number) // a number never breaks
                numberFloor[c] = std::max(numberFloor[c], CellRoom(e.whole));
            wordFloor[c] = std::max(wordFloor[c], CellRoom(e.number ? e.whole : e.widestWord));
        }
    // The ways of giving way, from the least to the most: long words of text
    // break; then headings over text take two lines as well; then headings
    // break at any blank; then anywhere.  Numbers never break.
    enum Way { WordsWhole, TextWordsBreak, TextHeadingsInTwo, HeadingsAtWords, HeadingsBreak, Ways };
    auto range = [&](int way, size_t c) {
        ColumnRange col;
        col.floor = way == WordsWhole ? wordFloor[c] : numberFloor[c];
        const CellExtent &h = headings[c];
        if (way <= TextHeadingsInTwo && t.rows > 0) {
            const bool inTwo = numbers[c] || way == TextHeadingsInTwo;
            col.floor = std::max(col.floor, CellRoom(inTwo ? h.twoLines : h.whole));
            if (inTwo && h.twoLines < h.whole) {
                // Keep clear of the widths where a reader would break it elsewhere.
                col.gapFrom = h.twoLinesUpTo - h.twoLinesUpTo / 100 - 15 + 2 * CellGapTwips;
                col.gapTo = CellRoom(h.whole);
            }
        } else if (way == HeadingsAtWords) {
            col.floor = std::max(col.floor, CellRoom(h.widestWord));
        }
        col.natural = std::max(natural[c], col.floor);
        return col;
    };
    std::vector<ColumnRange> columns;
    for (int way = WordsWhole; way < Ways; ++way) {
        columns.clear();
        qint64 floors = 0;
        for (size_t c = 0; c < cols; ++c) {
            columns.push_back(range(way, c));
            floors += columns.back().at(0);
        }
        if (floors <= TextWidthTwips)
            break;
    }
    const std::vector<qint64> widths = FitColumns(columns, TextWidthTwips);
    for (size_t c = 0; c < cols; ++c)
        result[c] = int(std::clamp<qint64>(widths[c], 1, WidestTwips));
    return result;
}

QByteArray ToRtf(const Fragment &fragment, const FontFamilyResolver &fonts, qint64 *work)
{
    return RtfWriter(fragment, fonts, work).write();
}

QString ToHtml(const Fragment &fragment, const FontFamilyResolver &fonts, qint64 *work)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n");
    for (const Block &b : fragment.blocks) {
        if (b.isTable()) {
            HtmlTable(out, *b.table, fonts, work);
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
