#include "platform/wordbasicdocument.h"

#include <algorithm>

namespace vx::wordbasic {

namespace {

// The word processor's colour table: black, blue, cyan, green, magenta, red,
// yellow, white, dark blue, dark cyan, dark green, dark magenta, dark red,
// dark yellow, dark grey, light grey.
constexpr unsigned ColorTable[ColorCount] = {
    0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0xFFFF00, 0xFFFFFF,
    0x000080, 0x008080, 0x008000, 0x800080, 0x800000, 0x808000, 0x808080, 0xC0C0C0,
};

unsigned ColorValue(int color)
{
    return (color >= 1 && color <= ColorCount) ? ColorTable[color - 1] : 0;
}

void MergeRuns(Paragraph &p)
{
    std::vector<Run> merged;
    merged.reserve(p.runs.size());
    for (Run &r : p.runs) {
        if (r.text.isEmpty())
            continue;
        if (!merged.empty() && merged.back().format == r.format)
            merged.back().text += r.text;
        else
            merged.push_back(std::move(r));
    }
    p.runs = std::move(merged);
}

// Makes a run boundary at `offset`; returns the index of the run that starts there
// (runs.size() at the end).
size_t SplitAt(Paragraph &p, qsizetype offset)
{
    qsizetype pos = 0;
    for (size_t i = 0; i < p.runs.size(); ++i) {
        const qsizetype len = p.runs[i].text.size();
        if (offset == pos)
            return i;
        if (offset < pos + len) {
            Run tail{p.runs[i].text.mid(offset - pos), p.runs[i].format};
            p.runs[i].text.truncate(offset - pos);
            p.runs.insert(p.runs.begin() + qsizetype(i) + 1, std::move(tail));
            return i + 1;
        }
        pos += len;
    }
    return p.runs.size();
}

void ApplyFormat(CharFormat &f, const FormatRequest &r)
{
    if (r.bold >= 0)
        f.bold = r.bold != 0;
    if (r.italic >= 0)
        f.italic = r.italic != 0;
    if (r.underline >= 0)
        f.underline = r.underline != 0;
    if (r.strike >= 0)
        f.strike = r.strike != 0;
    if (r.subscript >= 0)
        f.subscript = r.subscript != 0;
    if (r.color >= 0)
        f.color = r.color;
    if (r.halfPoints >= 0)
        f.halfPoints = r.halfPoints;
    if (!r.fontName.isEmpty())
        f.fontName = r.fontName;
}

void ApplyToWhole(Paragraph &p, const FormatRequest &r)
{
    ApplyFormat(p.mark, r);
    for (Run &run : p.runs)
        ApplyFormat(run.format, r);
    MergeRuns(p);
}

} // namespace

QString ColorHex(int color)
{
    return QStringLiteral("#%1").arg(ColorValue(color), 6, 16, QLatin1Char('0')).toUpper();
}
int ColorRed(int color)
{
    return int((ColorValue(color) >> 16) & 0xFF);
}
int ColorGreen(int color)
{
    return int((ColorValue(color) >> 8) & 0xFF);
}
int ColorBlue(int color)
{
    return int(ColorValue(color) & 0xFF);
}

int BorderTwips(int style)
{
    static constexpr int widths[] = {0, 15, 30, 45, 60, 90, 120, 15, 30, 45, 15, 30};
    return (style >= 0 && style <= 11) ? widths[style] : 0;
}
bool BorderIsDouble(int style)
{
    return style >= 7 && style <= 11;
}

QString Paragraph::text() const
{
    QString t;
    for (const Run &r : runs)
        t += r.text;
    return t;
}

void InsertIntoParagraph(Paragraph &p, qsizetype offset, const QString &text, const CharFormat &format)
{
    if (text.isEmpty())
        return;
    // Typing at the end: the usual case, kept cheap.
    if (offset == p.chars) {
        if (!p.runs.empty() && p.runs.back().format == format)
            p.runs.back().text += text;
        else
            p.runs.push_back(Run{text, format});
        p.chars += text.size();
        return;
    }
    p.chars += text.size();
    const size_t at = SplitAt(p, offset);
    p.runs.insert(p.runs.begin() + qsizetype(at), Run{text, format});
    MergeRuns(p);
}

void FormatParagraphRange(Paragraph &p, qsizetype from, qsizetype to, const FormatRequest &request)
{
    if (from >= to)
        return;
    const size_t first = SplitAt(p, from);
    const size_t last = SplitAt(p, to);
    for (size_t i = first; i < last; ++i)
        ApplyFormat(p.runs[i].format, request);
    MergeRuns(p);
}

std::vector<Paragraph> SplitParagraph(const Paragraph &p, QChar separator)
{
    std::vector<Paragraph> parts(1);
    for (const Run &r : p.runs) {
        const QStringList pieces = r.text.split(separator);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                parts.emplace_back();
            if (!pieces[i].isEmpty()) {
                parts.back().runs.push_back(Run{pieces[i], r.format});
                parts.back().chars += pieces[i].size();
            }
        }
    }
    for (Paragraph &part : parts) {
        part.alignment = p.alignment;
        part.mark = p.mark;
    }
    return parts;
}

// ---------------------------------------------------------------------------

Document::Document()
{
    m_blocks.emplace_back();
}

void Document::count(qint64 units) const
{
    if (m_work)
        *m_work += units;
}

void Document::requireRoom(qsizetype moreChars) const
{
    if (m_chars + moreChars > Limits::MaxCharacters)
        throw WordBasicError(QStringLiteral("The document is too large"));
}

Paragraph &Document::paragraphAt(const Position &p)
{
    Block &b = m_blocks.at(size_t(p.block));
    return p.inTable() ? b.table->at(p.row, p.col).content : b.paragraph;
}

const Paragraph &Document::paragraphAt(const Position &p) const
{
    const Block &b = m_blocks.at(size_t(p.block));
    return p.inTable() ? b.table->at(p.row, p.col).content : b.paragraph;
}

Position Document::endPosition() const
{
    Position p;
    p.block = int(m_blocks.size()) - 1;
    p.offset = m_blocks.back().paragraph.length();
    return p;
}

// Bookmarks are shifted only when one may lie after the place of a change:
// typing after every bookmark, the usual case, touches none of them.  A shift
// visits them all and counts as work.
bool Document::bookmarksAfter(const Position &at) const
{
    return !m_bookmarks.isEmpty() && m_lastBookmark > at;
}

void Document::noteBookmark(const Selection &s)
{
    m_lastBookmark = std::max({m_lastBookmark, s.anchor, s.active});
    if (s.kind == Selection::Cells)
        m_lastBookmark = std::max(m_lastBookmark, Position{s.tableBlock, s.r1, s.c1, Limits::MaxCharacters});
}

void Document::recountLastBookmark()
{
    m_lastBookmark = Position{-1, -1, -1, 0};
    for (const Selection &s : std::as_const(m_bookmarks))
        noteBookmark(s);
    count(qint64(m_bookmarks.size()));
}

void Document::shiftBookmarksAfterInsert(const Position &at, qsizetype length)
{
    if (!bookmarksAfter(at))
        return;
    for (Selection &s : m_bookmarks) {
        for (Position *p : {&s.anchor, &s.active}) {
            if (p->block == at.block && p->row == at.row && p->col == at.col && p->offset > at.offset)
                p->offset += length;
        }
    }
    recountLastBookmark();
}

void Document::shiftBookmarksAfterSplit(int block, qsizetype at)
{
    if (!bookmarksAfter(Position{block, -1, -1, at}))
        return;
    for (Selection &s : m_bookmarks) {
        for (Position *p : {&s.anchor, &s.active}) {
            if (p->block > block)
                ++p->block;
            else if (p->block == block && !p->inTable() && p->offset > at) {
                ++p->block;
                p->offset -= at;
            }
        }
        if (s.kind == Selection::Cells && s.tableBlock > block)
            ++s.tableBlock;
    }
    recountLastBookmark();
}

void Document::insertText(const QString &text)
{
    if (m_sel.kind == Selection::All)
        throw WordBasicError(QStringLiteral("Typing over the whole document is not supported"));
    if (m_sel.kind == Selection::Cells) {
        // Typing into one selected cell replaces its content.
        if (m_sel.r0 != m_sel.r1 || m_sel.c0 != m_sel.c1)
            throw WordBasicError(QStringLiteral("Typing over several cells is not supported"));
        Paragraph &content = m_blocks[size_t(m_sel.tableBlock)].table->at(m_sel.r0, m_sel.c0).content;
        m_chars -= content.length();
        content.clear();
        const Position start{m_sel.tableBlock, m_sel.r0, m_sel.c0, 0};
        // Bookmarks in the old content move to where it started.
        if (bookmarksAfter(start)) {
            for (Selection &s : m_bookmarks)
                for (Position *p : {&s.anchor, &s.active})
                    if (p->block == start.block && p->row == start.row && p->col == start.col)
                        p->offset = 0;
            recountLastBookmark();
        }
        placeAt(start);
    }
    if (!m_sel.collapsed())
        throw WordBasicError(QStringLiteral("Typing over a selection is not supported"));
    requireRoom(text.size());
    count(text.size());

    // Paragraph marks: CR LF, CR or LF each end a paragraph.
    Position pos = m_sel.active;
    qsizetype i = 0;
    while (i <= text.size()) {
        qsizetype j = i;
        while (j < text.size() && text[j] != u'\r' && text[j] != u'\n')
            ++j;
        const QString piece = text.mid(i, j - i);
        if (!piece.isEmpty()) {
            Paragraph &target = paragraphAt(pos);
            if (pos.offset != target.chars)
                count(qint64(target.runs.size()));
            InsertIntoParagraph(target, pos.offset, piece, m_typing);
            shiftBookmarksAfterInsert(pos, piece.size());
            pos.offset += piece.size();
            m_chars += piece.size();
        }
        if (j >= text.size())
            break;
        // A paragraph mark.
        if (pos.inTable())
            throw WordBasicError(QStringLiteral("A paragraph mark inside a table cell is not supported"));
        if (int(m_blocks.size()) >= Limits::MaxParagraphs)
            throw WordBasicError(QStringLiteral("The document has too many paragraphs"));
        Paragraph &cur = m_blocks[size_t(pos.block)].paragraph;
        Block next;
        next.paragraph.alignment = cur.alignment;
        next.paragraph.mark = m_typing; // the new paragraph takes what is typed next
        const size_t at = SplitAt(cur, pos.offset);
        next.paragraph.runs.assign(std::make_move_iterator(cur.runs.begin() + qsizetype(at)),
                                   std::make_move_iterator(cur.runs.end()));
        cur.runs.erase(cur.runs.begin() + qsizetype(at), cur.runs.end());
        next.paragraph.chars = cur.chars - pos.offset;
        cur.chars = pos.offset;
        count(qint64(next.paragraph.runs.size()) + 1);
        m_blocks.insert(m_blocks.begin() + pos.block + 1, std::move(next));
        shiftBookmarksAfterSplit(pos.block, pos.offset);
        pos.block += 1;
        pos.offset = 0;
        j += (text[j] == u'\r' && j + 1 < text.size() && text[j + 1] == u'\n') ? 2 : 1;
        i = j;
    }
    m_sel.anchor = m_sel.active = pos;
}

template <typename Fn> void Document::forEachSelectedParagraph(Fn fn)
{
    // fn(paragraph, from, to): the part of the paragraph that is selected.
    auto whole = [&](Paragraph &p) { fn(p, 0, p.length()); };
    auto wholeBlock = [&](Block &b) {
        if (b.isTable()) {
            for (Cell &c : b.table->cells)
                whole(c.content);
            count(qint64(b.table->cells.size()));
        } else {
            whole(b.paragraph);
        }
    };
    switch (m_sel.kind) {
    case Selection::All:
        for (Block &b : m_blocks)
            wholeBlock(b);
        count(qint64(m_blocks.size()));
        return;
    case Selection::Cells: {
        Table &t = *m_blocks[size_t(m_sel.tableBlock)].table;
        for (int r = m_sel.r0; r <= m_sel.r1; ++r)
            for (int c = m_sel.c0; c <= m_sel.c1; ++c)
                whole(t.at(r, c).content);
        return;
    }
    case Selection::Text: {
        const Position s = m_sel.start(), e = m_sel.end();
        if (s.block == e.block && s.row == e.row && s.col == e.col) {
            Paragraph &p = paragraphAt(s);
            fn(p, s.offset, e.offset);
            return;
        }
        for (int b = s.block; b <= e.block; ++b) {
            Block &blk = m_blocks[size_t(b)];
            count(1);
            if (blk.isTable()) {
                wholeBlock(blk);
                continue;
            }
            const qsizetype from = (b == s.block && !s.inTable()) ? s.offset : 0;
            const qsizetype to = (b == e.block && !e.inTable()) ? e.offset : blk.paragraph.length();
            fn(blk.paragraph, from, to);
        }
        return;
    }
    }
}

void Document::setFormat(const FormatRequest &request)
{
    ApplyFormat(m_typing, request);
    if (m_sel.collapsed()) {
        // In an empty paragraph the format is its mark's too.
        Paragraph &p = paragraphAt(m_sel.active);
        if (p.length() == 0)
            ApplyFormat(p.mark, request);
        return;
    }
    forEachSelectedParagraph([&](Paragraph &p, qsizetype from, qsizetype to) {
        count(qint64(p.runs.size()) + 1);
        if (from == 0 && to == p.length()) {
            ApplyToWhole(p, request);
        } else {
            FormatParagraphRange(p, from, to, request);
            if (to == p.length())
                ApplyFormat(p.mark, request);
        }
    });
}

void Document::setAlignment(int alignment)
{
    if (m_sel.collapsed()) {
        paragraphAt(m_sel.active).alignment = alignment;
        return;
    }
    forEachSelectedParagraph([&](Paragraph &p, qsizetype, qsizetype) { p.alignment = alignment; });
}

void Document::addBookmark(const QString &name)
{
    m_bookmarks.insert(name.toLower(), m_sel);
    noteBookmark(m_sel);
}

void Document::gotoBookmark(const QString &name)
{
    const auto it = m_bookmarks.constFind(name.toLower());
    if (it == m_bookmarks.constEnd())
        throw WordBasicError(QStringLiteral("There is no bookmark named \"%1\"").arg(name));
    m_sel = *it;
}

void Document::deleteBookmark(const QString &name)
{
    if (!m_bookmarks.remove(name.toLower()))
        throw WordBasicError(QStringLiteral("There is no bookmark named \"%1\"").arg(name));
}

bool Document::hasBookmark(const QString &name) const
{
    return m_bookmarks.contains(name.toLower());
}

void Document::endOfDocument(bool extend)
{
    const Position end = endPosition();
    if (extend && m_sel.kind == Selection::Text) {
        m_sel.active = end;
        return;
    }
    if (extend)
        throw WordBasicError(QStringLiteral("This selection cannot be extended"));
    placeAt(end);
}

void Document::textToTable(QChar separator)
{
    if (m_sel.kind != Selection::Text)
        throw WordBasicError(QStringLiteral("Select paragraphs to convert into a table"));
    const Position s = m_sel.start(), e = m_sel.end();
    if (s.inTable() || e.inTable())
        throw WordBasicError(QStringLiteral("The selection is already in a table"));
    int first = s.block, last = e.block;
    if (last > first && e.offset == 0)
        --last; // a selection that ends at the start of a paragraph leaves it out
    for (int b = first; b <= last; ++b)
        if (m_blocks[size_t(b)].isTable())
            throw WordBasicError(QStringLiteral("The selection holds a table"));
    const int rows = last - first + 1;
    if (rows > Limits::MaxTableRows)
        throw WordBasicError(QStringLiteral("Too many rows for a table"));

    std::vector<std::vector<Paragraph>> cells;
    cells.reserve(size_t(rows));
    int cols = 1;
    qsizetype separators = 0;
    for (int b = first; b <= last; ++b) {
        const Paragraph &p = m_blocks[size_t(b)].paragraph;
        count(p.length() + 1);
        if (separator.isNull()) {
            cells.push_back({p});
        } else {
            cells.push_back(SplitParagraph(p, separator));
            separators += qsizetype(cells.back().size()) - 1; // taken out of the text
        }
        cols = std::max(cols, int(cells.back().size()));
        if (cols > Limits::MaxTableColumns)
            throw WordBasicError(QStringLiteral("Too many columns for a table"));
    }
    auto table = std::make_shared<Table>();
    table->rows = rows;
    table->cols = cols;
    table->alignment = m_blocks[size_t(first)].paragraph.alignment;
    table->cells.resize(size_t(rows) * size_t(cols));
    const int rowAlign = table->alignment;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            Cell &cell = table->at(r, c);
            if (c < int(cells[size_t(r)].size()))
                cell.content = std::move(cells[size_t(r)][size_t(c)]);
            else {
                cell.content.alignment = rowAlign;
                cell.content.mark = cells[size_t(r)].front().mark;
            }
        }
    count(qint64(rows) * cols);

    const bool atEnd = last == int(m_blocks.size()) - 1;
    Block tb;
    tb.table = table;
    m_blocks.erase(m_blocks.begin() + first, m_blocks.begin() + last + 1);
    m_blocks.insert(m_blocks.begin() + first, std::move(tb));
    if (atEnd) {
        m_blocks.emplace_back(); // a document ends with a paragraph
        m_blocks.back().paragraph.mark = m_typing;
    }
    m_chars -= separators;

    // Bookmarks in the converted paragraphs move to the table's first cell.
    const int removed = rows - 1;
    for (Selection &bm : m_bookmarks) {
        for (Position *p : {&bm.anchor, &bm.active}) {
            if (p->block > last)
                p->block -= removed;
            else if (p->block >= first)
                *p = Position{first, 0, 0, 0};
        }
        if (bm.kind == Selection::Cells) // a cell selection never lies in converted text
            bm.tableBlock = bm.tableBlock > last ? bm.tableBlock - removed : bm.tableBlock;
    }
    recountLastBookmark();

    selectCells(first, 0, 0, rows - 1, cols - 1);
}

bool Document::currentCell(int &block, int &row, int &col) const
{
    if (m_sel.kind == Selection::Cells) {
        block = m_sel.tableBlock;
        row = m_sel.r0;
        col = m_sel.c0;
        return true;
    }
    if (m_sel.kind == Selection::Text && m_sel.start().inTable()) {
        const Position s = m_sel.start();
        block = s.block;
        row = s.row;
        col = s.col;
        return true;
    }
    return false;
}

void Document::requireCell(int &block, int &row, int &col, const char *what) const
{
    if (!currentCell(block, row, col))
        throw WordBasicError(QStringLiteral("%1: the insertion point is not in a table").arg(QLatin1String(what)));
}

void Document::autoFormatTable(int borders, int autoFit)
{
    int b, r, c;
    requireCell(b, r, c, "TableAutoFormat");
    Table &t = *m_blocks[size_t(b)].table;
    if (borders >= 0) {
        const Border line{borders ? 1 : 0, 0};
        for (Cell &cell : t.cells)
            cell.top = cell.left = cell.bottom = cell.right = line;
        count(qint64(t.cells.size()));
    }
    if (autoFit >= 0)
        t.autoFit = autoFit != 0;
}

void Document::formatBorders(const BorderRequest &q)
{
    int b, r, c;
    requireCell(b, r, c, "FormatBordersAndShading");
    Table &t = *m_blocks[size_t(b)].table;
    int r0 = r, c0 = c, r1 = r, c1 = c;
    if (m_sel.kind == Selection::Cells) {
        r1 = m_sel.r1;
        c1 = m_sel.c1;
    }
    // A line between two cells belongs to both of them.
    auto set = [&](Border &edge, Border *twin, int style, int color) {
        if (style >= 0)
            edge.style = style;
        if (color >= 0)
            edge.color = color;
        if (twin)
            *twin = edge;
    };
    for (int row = r0; row <= r1; ++row)
        for (int col = c0; col <= c1; ++col) {
            Cell &cell = t.at(row, col);
            Cell *up = row > 0 ? &t.at(row - 1, col) : nullptr;
            Cell *down = row + 1 < t.rows ? &t.at(row + 1, col) : nullptr;
            Cell *west = col > 0 ? &t.at(row, col - 1) : nullptr;
            Cell *east = col + 1 < t.cols ? &t.at(row, col + 1) : nullptr;
            if (row == r0)
                set(cell.top, up ? &up->bottom : nullptr, q.top, q.topColor);
            else
                set(cell.top, &up->bottom, q.horiz, q.horizColor);
            if (row == r1)
                set(cell.bottom, down ? &down->top : nullptr, q.bottom, q.bottomColor);
            if (col == c0)
                set(cell.left, west ? &west->right : nullptr, q.left, q.leftColor);
            else
                set(cell.left, &west->right, q.vert, q.vertColor);
            if (col == c1)
                set(cell.right, east ? &east->left : nullptr, q.right, q.rightColor);
        }
    count(qint64(r1 - r0 + 1) * (c1 - c0 + 1));
}

void Document::selectCells(int block, int r0, int c0, int r1, int c1)
{
    m_sel = Selection{};
    m_sel.kind = Selection::Cells;
    m_sel.tableBlock = block;
    m_sel.r0 = r0;
    m_sel.c0 = c0;
    m_sel.r1 = r1;
    m_sel.c1 = c1;
}

void Document::placeAt(const Position &p)
{
    m_sel = Selection{};
    m_sel.anchor = m_sel.active = p;
}

void Document::selectTable()
{
    int b, r, c;
    requireCell(b, r, c, "TableSelectTable");
    const Table &t = *m_blocks[size_t(b)].table;
    selectCells(b, 0, 0, t.rows - 1, t.cols - 1);
}

void Document::startOfRow()
{
    int b, r, c;
    requireCell(b, r, c, "StartOfRow");
    placeAt(Position{b, r, 0, 0});
}

void Document::startOfColumn()
{
    int b, r, c;
    requireCell(b, r, c, "StartOfColumn");
    placeAt(Position{b, 0, c, 0});
}

void Document::selectRow()
{
    int b, r, c;
    requireCell(b, r, c, "TableSelectRow");
    selectCells(b, r, 0, r, m_blocks[size_t(b)].table->cols - 1);
}

void Document::nextCell()
{
    int b, r, c;
    requireCell(b, r, c, "NextCell");
    if (m_sel.kind == Selection::Cells) {
        r = m_sel.r1;
        c = m_sel.c1;
    }
    Table &t = *m_blocks[size_t(b)].table;
    if (++c >= t.cols) {
        c = 0;
        ++r;
    }
    if (r >= t.rows) {
        // Past the last cell a new row is added, formatted like the last one.
        if (t.rows >= Limits::MaxTableRows)
            throw WordBasicError(QStringLiteral("Too many rows for a table"));
        for (int col = 0; col < t.cols; ++col) {
            Cell cell = t.at(t.rows - 1, col);
            cell.content.clear();
            cell.top = cell.bottom;
            t.cells.push_back(std::move(cell));
        }
        ++t.rows;
        count(t.cols);
    }
    selectCells(b, r, c, r, c);
}

void Document::selectAll()
{
    m_sel = Selection{};
    m_sel.kind = Selection::All;
}

Fragment Document::cut()
{
    if (m_sel.kind != Selection::All)
        throw WordBasicError(QStringLiteral("Only the whole document can be cut"));
    Fragment f;
    f.blocks = std::move(m_blocks);
    count(qint64(f.blocks.size()));
    m_blocks.clear();
    m_blocks.emplace_back();
    m_bookmarks.clear();
    m_lastBookmark = Position{-1, -1, -1, 0};
    m_chars = 0;
    m_sel = Selection{};
    return f;
}

} // namespace vx::wordbasic
