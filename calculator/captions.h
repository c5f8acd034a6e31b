#pragma once
// Texts of the main window in both languages: the captions of its menu and of
// the coefficient popup, the titles and hints of the equation lines, the
// window caption and the two questions of the menu; and the rules for which
// menu items can be chosen and which carries the check mark.
//
// The tables are plain data so that the window only walks them; every text is
// kept exactly as the program shows it, blanks included.  A language number
// of 2 gives the English text, every other number the Russian one.

#include "engine/settings.h" // LanguageRussian, LanguageEnglish, TextFor
#include "platform/messagebox.h"

#include <QString>
#include <span>

namespace vx {

// The product and version as the window caption and the about box show it.
extern const char *const ProgramVersionText; // "Vobrenix v.2.2"

enum class MenuItemKind {
    Submenu, // opens a submenu
    Command, // does something when chosen
    Heading, // a title inside a submenu, never chosen
};

struct MenuItemInfo {
    const char *name;    // objectName of the item
    const char *parent;  // the submenu holding it; nullptr on the menu bar
    const char *russian; // UTF-8
    const char *english; // UTF-8
    MenuItemKind kind;
    int helpContext; // base help context of the item; 0 for none
};

// The main menu in menu-bar order: each submenu is followed by its items.
std::span<const MenuItemInfo> MainMenuItems();
// The items of the coefficient edits' popup menu, N5 and N6.
std::span<const MenuItemInfo> PopupMenuItems();
// The item of either menu with that name; nullptr when there is none.
const MenuItemInfo *FindMenuItem(const QString &name);

// Caption of a menu or popup item, of the check box AutoKoeff or of a column
// title Label1..Label12 (the shadows and copies carry their partner's text).
// A null string for a name that has no caption here.
QString Caption(const QString &name, int language);

// Hint of a line control: MendKeyComboBox1..16, K1..16 or E1..16; a null
// string for any other name.
QString Hint(const QString &name, int language);

// The main window's caption: "Vobrenix - Vobrenix v.2.2" in Russian,
// "Vobrenix v.2.2" in English.
QString MainWindowCaption(int language);

// The names of the title labels that carry a text, Label1..Label12 in order.
QString TitleLabelName(int index);

// A question of the main window's menu, ready for MessageDlg.
struct MenuQuestion {
    QString text;
    MsgKind kind;
    MsgButtons buttons;
    int helpContext;
};
// "Clear all entries?" of the reset item.
MenuQuestion ClearAllQuestion(int language);
// The question before the system's display settings are started (the menu
// and window-header font items).
MenuQuestion SystemFontQuestion(int language);

// What the items need in order to be chosen.
struct MenuAvailability {
    bool printingAvailable = false;       // the report and preview windows exist
    bool webAvailable = false;            // a web browser was found
    bool databaseWindowAvailable = true;  // the compound database window is built
    bool displaySettingsAvailable = true; // the desktop has a display settings tool
};

// Whether the item can be chosen: the print and print-font items only with
// printing, the two web items only with a browser, the database item only
// once its window exists, the font heading never, everything else always.
// An unknown name gives false.
bool MenuItemEnabled(const QString &name, const MenuAvailability &availability);

// Whether the item carries the check mark: NRussian in Russian, NEnglish in
// English, nothing else ever.
bool MenuItemChecked(const QString &name, int language);

} // namespace vx
