#pragma once
// The reaction as sixteen equation lines: lines 1 to 8 are the starting
// substances, 9 to 16 the products.  Each line holds a coefficient text, the
// name its compound list shows and a mass text, plus the lock of its
// coefficient.  The queries here read the compounds table (OUR.DB) and the
// elements table (MENDELEV.DB) but no window.

#include "engine/formula.h"

#include <QString>
#include <QStringList>
#include <array>

namespace vx {

class Table;

constexpr int LineCount = 16;
constexpr int ReactantLineCount = 8;

inline bool IsLineNumber(long line)
{
    return line >= 1 && line <= LineCount;
}
inline bool IsReactantLine(int line)
{
    return line >= 1 && line <= ReactantLineCount;
}

struct EquationLine {
    QString Koeff;       // coefficient text, at most 8 characters
    QString Compound;    // the text the line's compound list shows
    QString Mass;        // mass text
    bool Locked = false; // the coefficient edit is coloured as locked

    bool operator==(const EquationLine &) const = default;
};

struct Equation {
    std::array<EquationLine, LineCount + 1> Lines; // 1..16; [0] unused
    int LastLine = 0;                              // the line whose mass was given; 0 for none

    EquationLine &operator[](int line) { return Lines[size_t(line)]; }
    const EquationLine &operator[](int line) const { return Lines[size_t(line)]; }
    bool operator==(const Equation &) const = default;
};

// The two tables every query reads.
struct CompoundTables {
    Table &Compounds; // OUR.DB
    Table &Elements;  // MENDELEV.DB
};

// A number as the lines read it: blanks trimmed, "," or "." as separator.
bool ReadLineNumber(const QString &text, double &value);

// What one recompute needs of a line's compound, looked up once.
struct LineCompound {
    int ID = 0;               // 0: the name is not in OUR.DB
    TComposition Composition; // slots with atomic numbers 1..110
    double MoleMass = 0.0;    // 0 when the masses were not asked for
};
using LineCompounds = std::array<LineCompound, LineCount + 1>; // 1..16; [0] unused

// Looks every line's compound up once (lines naming the same compound
// share one lookup); molar masses only when `elements` is given.
LineCompounds LookUpLines(Table &compounds, Table *elements, const Equation &eq);

// ID of the line's compound (0 when the name is not in OUR.DB); the compounds
// table then stands on it.
int LineCompoundID(Table &compounds, const Equation &eq, int line);

// The line cannot take part in the masses: no such line, compound not found,
// coefficient no number or exactly 0.
bool EmptyLine(Table &compounds, const Equation &eq, long line);
bool EmptyLine(const LineCompounds &lines, const Equation &eq, long line);

// The line can give the mass the others are computed from: not empty, a
// numeric mass, and a molar mass above 0 (a compound without known elements
// would divide by zero).
bool FullLine(const CompoundTables &tables, const Equation &eq, long line);
bool FullLine(const LineCompounds &lines, const Equation &eq, long line);

// Locked and usable as a fixed coefficient: the lock is on, the compound is
// found and the trimmed coefficient is a number.  A locked line lacking one
// of these takes no part in the balance at all.
bool IsFixed(Table &compounds, const Equation &eq, int line);
bool IsFixed(const LineCompounds &lines, const Equation &eq, int line);

// Number of fixed lines.
int GetNumFixed(Table &compounds, const Equation &eq);
int GetNumFixed(const LineCompounds &lines, const Equation &eq);

// Index of a name among the items of a compound list: 0 for a blank name,
// else the first item from 1 on equal to it exactly, else 0.
int IndexFromName(const QStringList &items, const QString &name);

inline LineCompounds LookUpLines(const CompoundTables &tables, const Equation &eq)
{
    return LookUpLines(tables.Compounds, &tables.Elements, eq);
}

// The lock mask kept in the settings: character i is "+" for a locked line.
QString LockMask(const Equation &eq);
void ApplyLockMask(Equation &eq, const QString &mask);

} // namespace vx

namespace vx {
// The new-compound entry of every compound list, item 1: "Новое соединение"
// or "New compound " (with its trailing blank).
QString NewCompoundEntry(int language);
// Item 0 of every list: two blanks, no compound.
inline QString BlankCompoundEntry()
{
    return QStringLiteral("  ");
}
} // namespace vx
