#pragma once
// The document the WordBasic interpreter builds: paragraphs of formatted text
// runs and tables of cells with borders, an insertion point or a selection,
// bookmarks, and the format that the next typed text takes.
//
// Every operation checks its preconditions and throws WordBasicError when it
// cannot run (nothing in a table, a limit reached, ...); the document is then
// left as the operations before it made it.

#include <QHash>
#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

namespace vx::wordbasic {

class WordBasicError : public std::runtime_error {
public:
    explicit WordBasicError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Sizes past which a document refuses to grow.
struct Limits {
    static constexpr qsizetype MaxCharacters = 8 * 1024 * 1024;
    static constexpr int MaxParagraphs = 200000;
    static constexpr int MaxTableRows = 32767;
    static constexpr int MaxTableColumns = 63;
};

// Colour numbers of the word processor: 0 automatic, 1..16 its colour table.
constexpr int ColorCount = 16;
// #rrggbb of colour 1..16 (black for 0 and anything else).
QString ColorHex(int color);
int ColorRed(int color);
int ColorGreen(int color);
int ColorBlue(int color);

enum Alignment { AlignLeft = 0, AlignCenter = 1, AlignRight = 2, AlignJustify = 3 };

struct CharFormat {
    QString fontName = QStringLiteral("Times New Roman");
    int halfPoints = 20; // size in half points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool subscript = false;
    int color = 0;
    bool operator==(const CharFormat &) const = default;
};

struct Run {
    QString text;
    CharFormat format;
};

struct Paragraph {
    std::vector<Run> runs;
    CharFormat mark; // the format of the paragraph mark
    int alignment = AlignLeft;
    qsizetype chars = 0; // the length of all runs, kept by every change
    QString text() const;
    qsizetype length() const { return chars; }
    void clear()
    {
        runs.clear();
        chars = 0;
    }
};

// A border line: style 0 none, 1..6 single lines of growing width, 7..11
// double lines; colour as above.
struct Border {
    int style = 0;
    int color = 0;
    bool operator==(const Border &) const = default;
};
// Width of a border style in twentieths of a point; 0 for none.
int BorderTwips(int style);
bool BorderIsDouble(int style);

struct Cell {
    Paragraph content;
    Border top, left, bottom, right;
};

struct Table {
    int rows = 0;
    int cols = 0;
    int alignment = AlignLeft; // placement of the whole table
    bool autoFit = false;
    std::vector<Cell> cells; // row by row
    Cell &at(int r, int c) { return cells[size_t(r) * size_t(cols) + size_t(c)]; }
    const Cell &at(int r, int c) const { return cells[size_t(r) * size_t(cols) + size_t(c)]; }
};

// A paragraph, or a table when `table` is set.
struct Block {
    Paragraph paragraph;
    std::shared_ptr<Table> table;
    bool isTable() const { return bool(table); }
};

// A place in the text: in a paragraph block (row and column -1) or in the
// content of a table cell.
struct Position {
    int block = 0;
    int row = -1;
    int col = -1;
    qsizetype offset = 0;
    bool inTable() const { return row >= 0; }
    auto operator<=>(const Position &) const = default;
};

struct Selection {
    enum Kind { Text, Cells, All };
    Kind kind = Text;
    Position anchor, active; // Text
    int tableBlock = -1;     // Cells: the table and the rectangle
    int r0 = 0, c0 = 0, r1 = 0, c1 = 0;
    Position start() const { return anchor < active ? anchor : active; }
    Position end() const { return anchor < active ? active : anchor; }
    bool collapsed() const { return kind == Text && anchor == active; }
};

// What a cut took out: a whole document of its own.
struct Fragment {
    std::vector<Block> blocks;
};

// Which border arguments a border command gave (-1: not given).
struct BorderRequest {
    int top = -1, left = -1, bottom = -1, right = -1, horiz = -1, vert = -1;
    int topColor = -1, leftColor = -1, bottomColor = -1, rightColor = -1, horizColor = -1, vertColor = -1;
};

// Character format changes: unset members are left as they are.
struct FormatRequest {
    int bold = -1, italic = -1, underline = -1, strike = -1, subscript = -1, color = -1;
    int halfPoints = -1;
    QString fontName; // empty: unchanged
};

class Document {
public:
    Document();

    const std::vector<Block> &blocks() const { return m_blocks; }
    const Selection &selection() const { return m_sel; }
    const CharFormat &typingFormat() const { return m_typing; }
    qsizetype characters() const { return m_chars; }
    const QHash<QString, Selection> &bookmarks() const { return m_bookmarks; } // by lower-case name

    // Every operation may add to `work` (characters and cells touched) so the
    // caller can stop a run that would never end.
    void setWorkCounter(qint64 *work) { m_work = work; }

    void insertText(const QString &text);
    void setFormat(const FormatRequest &request);
    void setAlignment(int alignment);
    void addBookmark(const QString &name);
    void gotoBookmark(const QString &name);
    void deleteBookmark(const QString &name);
    bool hasBookmark(const QString &name) const;
    void endOfDocument(bool extend);
    void textToTable(QChar separator); // QChar() for one paragraph per cell
    void autoFormatTable(int borders, int autoFit);
    void formatBorders(const BorderRequest &request);
    void selectTable();
    void startOfRow();
    void startOfColumn();
    void selectRow();
    void nextCell();
    void selectAll();
    Fragment cut();

private:
    Paragraph &paragraphAt(const Position &p);
    const Paragraph &paragraphAt(const Position &p) const;
    Position endPosition() const;
    void count(qint64 units) const;
    void requireRoom(qsizetype moreChars) const;
    // The cell the selection starts in: its table block, row and column.
    bool currentCell(int &block, int &row, int &col) const;
    void requireCell(int &block, int &row, int &col, const char *what) const;
    template <typename Fn> void forEachSelectedParagraph(Fn fn);
    void selectCells(int block, int r0, int c0, int r1, int c1);
    void placeAt(const Position &p);
    void shiftBookmarksAfterSplit(int block, qsizetype at);
    void shiftBookmarksAfterInsert(const Position &at, qsizetype length);
    // Whether a bookmark may lie after `at`; when none can, nothing is shifted.
    bool bookmarksAfter(const Position &at) const;
    void noteBookmark(const Selection &s);
    void recountLastBookmark();

    std::vector<Block> m_blocks;
    Selection m_sel;
    CharFormat m_typing;
    QHash<QString, Selection> m_bookmarks;  // by lower-case name
    Position m_lastBookmark{-1, -1, -1, 0}; // no bookmark lies after it
    qsizetype m_chars = 0;
    qint64 *m_work = nullptr;
};

// Parts of a paragraph: inserting text with a format at an offset, changing
// the format of a range; both keep runs merged where formats agree.
void InsertIntoParagraph(Paragraph &p, qsizetype offset, const QString &text, const CharFormat &format);
void FormatParagraphRange(Paragraph &p, qsizetype from, qsizetype to, const FormatRequest &request);
// Splits a paragraph's runs into pieces at every `separator`.
std::vector<Paragraph> SplitParagraph(const Paragraph &p, QChar separator);

} // namespace vx::wordbasic
