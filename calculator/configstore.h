#pragma once
// The saved equation and the main window's state in CONFIG.DB:
//   records 1..16  Koeff, Compound, Mass of each line; LastLine and
//                  AutoKoeff (the same in all sixteen)
//   record 100     AutoKoeff = maximised; Koeff, Compound, Mass = Left, Top,
//                  Width as decimal text; LastLine = Height
//   record 101     Koeff = the language number as text
//   record 103     Compound = the lock mask, "+" for a locked line

#include "calculator/equationlines.h"
#include "engine/settings.h"

#include <QRect>

namespace vx {

class Table;

struct WindowPlacement {
    bool Maximized = false;
    QRect Bounds; // outer bounds, frame included
};

struct SavedWindowState {
    Equation Lines;
    bool AutoKoeff = false;
    WindowPlacement Placement;
    int Language = LanguageRussian;
};

// Writes the lines, the placement, the language and the lock mask, adding
// missing records; all in one transaction.
void SaveConfig(Table &conf, const SavedWindowState &state);

// The sixteen lines, LastLine (outside 0..16 counts as 0) and AutoKoeff of
// record 16.  A missing line record gives an empty line.  Locks are not read
// here (see ReadLockMask).
void ReadConfigLines(Table &conf, Equation &eq, bool &autoKoeff);
// Record 100; false when it is missing, or when it holds no integers for a
// window that is not maximised.
bool ReadPlacement(Table &conf, WindowPlacement &placement);
// Record 101: 1 or 2; 0 when missing, empty or anything else.
int ReadLanguage(Table &conf);
// Record 103; false when it is missing.
bool ReadLockMask(Table &conf, QString &mask);

// The record numbers used here.
constexpr int ConfigPlacementRecord = 100;
constexpr int ConfigLanguageRecord = 101;
constexpr int ConfigLockRecord = 103;

} // namespace vx
