#pragma once
// Program-wide settings: the user-interface language, the database folder,
// the help file, the three fonts, the product's web addresses, and whether
// printing and the web browser are available.  Built-in defaults are set at
// program start; the settings file vobrenix.ini is read over them once, and
// written back after a migration from its older layout and after each font
// change.

#include "engine/fonts.h"
#include "platform/profilefile.h" // ProfileFile, ProfileWriteError

#include <QString>

namespace vx {

// Scheme and host of the product's web site, without a trailing slash.
extern const QString ProductSiteURL;
// File name of the settings file inside the start folder.
extern const QString SettingsFileBaseName;
// Help file name used when the settings do not name one.
extern const QString DefaultHelpFileName;

// The two user-interface languages, as the settings file and the windows
// number them.
constexpr int LanguageRussian = 1;
constexpr int LanguageEnglish = 2;

extern int Language;           // LanguageRussian or LanguageEnglish
extern QString IniFileName;    // full name of the settings file, fixed at start
extern QString DBPath;         // folder of the tables; empty for the current folder
extern QString HelpFileName;   // the application's help file
extern TFont MainFont;         // every window but the splash and the picker
extern TFont GraphFont;        // the main window's column titles
extern TFont PrintFont;        // the report and the word-processor export
extern QString HomeURL[3];     // indexed by Language; [0] unused
extern QString QuestionURL[3]; // indexed by Language; [0] unused
extern bool PrintingAvailable;
extern bool WebAvailable;

// The English text of a constant pair for LanguageEnglish, the Russian one
// for every other number (both UTF-8).
QString TextFor(const char *russian, const char *english, int language);

// Start-up code: Language := LanguageRussian, SetDefaults, printing off, browser lookup.
void InitCommon();
// Settings file name (from the current folder), database folder, help file,
// web addresses and the three fonts get their built-in values.
void SetDefaults();

// Reads IniFileName over the current values; a file of the older layout is
// migrated and written back in one atomic save.  A refused write raises
// ProfileWriteError ("Unable to write to <file>"); the file then stays as it was.
void LoadSettings();
// Writes the whole current layout into IniFileName in one atomic save; a
// refused write raises ProfileWriteError and leaves the file as it was.
void SaveSettings();

void ReadSettings(ProfileFile &ini);
void ReadOldSettings(ProfileFile &ini);
void WriteSettings(ProfileFile &ini);
void ReadFontSection(const QString &section, const ProfileFile &ini, TFont &font);
void WriteFontSection(const QString &section, ProfileFile &ini, const TFont &font);

} // namespace vx
