#pragma once
// The fourteen report options of the preview window's menu, how they are kept
// in CONFIG.DB record 104, and how the report and the exports read them.
//
// Record 104: `Compound` holds 40 characters, character i (from 1) "+" when
// the option at position i is checked and "-" otherwise (15 to 40 always
// "-"); `Mass` holds the dish weight as a number text.

#include "engine/helpers.h" // Fixed5, in which the sheet gives its weights

#include <QString>
#include <array>

namespace vx {

// The weight of the dish that the dish-weight column adds to every mass; 0
// when the program starts, read from record 104 when the preview window is
// created and written back when it is destroyed.
extern double DishWeight;

// Positions of the option items in record 104, from 1.
enum class ReportOption : int {
    NHeader = 1,
    NIsh,
    NProd,
    NTimeDate,
    NNullMass,
    NNullKoeff,
    NLeft,
    NCenter,
    NRight,
    NTop,
    Nzs100,
    NzsWidth,
    NzsFit,
    NPlus,
};
inline constexpr int ReportOptionCount = 14;
inline constexpr int OptionsRecordNum = 104;
inline constexpr int OptionsTextLength = 40;
inline constexpr int MassFieldLength = 20; // characters of CONFIG.DB's Mass

// The item name of a position 1..14 ("NHeader" .. "NPlus"); empty outside.
QString ReportOptionName(int position);
// The position of an item name; 0 for a name that is no option item.
int ReportOptionPosition(const QString &name);

struct ReportOptions {
    // The states the preview window starts with when record 104 is missing.
    std::array<bool, ReportOptionCount> checked{
        true,  // NHeader
        true,  // NIsh
        true,  // NProd
        true,  // NTimeDate
        true,  // NNullMass
        false, // NNullKoeff
        false, // NLeft
        true,  // NCenter
        false, // NRight
        true,  // NTop
        false, // Nzs100
        false, // NzsWidth
        true,  // NzsFit
        false, // NPlus
    };

    bool operator[](ReportOption o) const { return checked[size_t(int(o) - 1)]; }
    bool &operator[](ReportOption o) { return checked[size_t(int(o) - 1)]; }
    bool operator==(const ReportOptions &) const = default;
};

// The 40 characters of record 104's `Compound` text.
QString EncodeReportOptions(const ReportOptions &options);
// Reads the text position by position: an option is checked exactly when its
// character is "+"; positions past the end of a short text are unchecked.
ReportOptions DecodeReportOptions(const QString &text);

// Horizontal placement of the table on the page.  Several or no checked
// placement items are read in this order: left wins over centre, centre
// over right, right when none is checked.
enum class Placement { Left, Center, Right };
Placement ReportPlacement(const ReportOptions &options);

// Record 104's `Mass` text for the dish weight: the number as the program
// keeps its numbers (KeptNumberText: ASCII digits, the regional decimal
// separator when it is a comma), at most the 20 characters of the field.
QString DishWeightToText(double weight);
// Reads a `Mass` text of record 104, whichever regional settings it was
// written under.  An empty text gives 0.  False for a text that is no number,
// and `weight` is then left alone.
bool DishWeightFromText(const QString &text, double &weight);

// What the error box says before the database's message when record 104
// could not be written (1 Russian, 2 English).
QString OptionsNotSavedText(int language);

} // namespace vx
