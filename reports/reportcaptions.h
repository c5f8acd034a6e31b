#pragma once
// Texts of the weighing report, of its preview window and of the dish-weight
// dialog, in both languages, kept exactly as the program shows them (blanks
// included).  The clipboard exports copy the report's texts from here too.
//
// Language 1 is Russian and 2 English; the windows leave their texts as they
// are for any other number, so the lookups below answer "nothing" for it.

#include <QString>
#include <optional>
#include <span>

namespace vx {

// The report's own texts: the date label, the title, the program line and
// the column titles.
struct ReportCaptions {
    QString DateText;    // QRDateTime: printed before the date and time
    QString ReportTitle; // QuickReport
    QString ProgramLine; // QRLabel4
    QString QRLabel1;    // coefficient, line 1
    QString QRLabel2;    // coefficient, line 2
    QString QRLabel5;    // compound (one line)
    QString QRLabel6;    // molar mass, line 1
    QString QRLabel3;    // molar mass, line 2
    QString QRLabel7;    // mass, line 1
    QString QRLabel8;    // mass, line 2
    QString QRL7_d;      // mass plus dish weight, line 1 (line 2 is the dish weight)
};

// The report's texts of a language; nothing for a number other than 1 or 2.
std::optional<ReportCaptions> ReportCaptionsFor(int language);

// The caption of one of the report's texts by its control name ("QRDateTime",
// "QuickReport", "QRLabel1".."QRLabel8", "QRL7_d"); a null string for any
// other name or language.
QString ReportCaption(const QString &name, int language);

// The items of the preview window's menu.
enum class PreviewItemKind {
    Submenu,   // a title on the menu bar opening its items
    Command,   // chosen to do something (or to switch an option)
    Heading,   // a title inside a submenu, never chosen
    Separator, // a line between groups
};

struct PreviewMenuItem {
    const char *name;    // objectName; empty for a separator
    const char *parent;  // the submenu holding it; nullptr on the menu bar
    const char *russian; // UTF-8
    const char *english; // UTF-8
    PreviewItemKind kind;
    bool checkable; // an option or choice item that carries a check mark
    bool checked;   // its state as the window is created
};

// The preview window's menu in menu-bar order, each submenu followed by its
// items (separators included).
std::span<const PreviewMenuItem> PreviewMenuItems();
// The item of that name; nullptr when there is none (separators have none).
const PreviewMenuItem *FindPreviewMenuItem(const QString &name);
// Caption of a preview menu item for the language; a null string for an
// unknown name or another language.  "NWord" has one caption in both.
QString PreviewCaption(const QString &name, int language);

// "Окно печати" / "Preview"; null for another language.
QString PreviewWindowCaption(int language);

// "Ввод веса посуды" / "Enter the weight to add"; null for another language.
QString DishWeightCaption(int language);
// The refusal of a dish weight that is no number: the text enclosed in
// straight double quotes between the two halves of the message; null for
// another language (no box is shown then).
QString DishWeightRefusal(const QString &text, int language);

} // namespace vx
