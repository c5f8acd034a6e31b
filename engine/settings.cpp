/*
 * Keeps the program's settings in globals and moves them to and from an INI file. InitCommon fills
 * in the defaults, and LoadSettings then chooses a reader by the layout it finds. The readers fall
 * back on the font values already in the globals, so SetDefaults has to run before them. A file in
 * the old layout is converted while it is loaded: its values are read, its section is erased and
 * the current layout is written. SaveSettings writes the globals back.
 */
#include "engine/settings.h"

#include "engine/browser.h"
#include "engine/mendun.h"
#include "platform/profilefile.h"

#include <QDir>

namespace vx {

const QString ProductSiteURL = QStringLiteral("https://vobrenix.example.org");
const QString SettingsFileBaseName = QStringLiteral("vobrenix.ini");
// Must stay above HelpFileName, which copies it at start-up: globals of one source file are
// initialised from top to bottom.
const QString DefaultHelpFileName = QStringLiteral("VOBRENIX.HLP");

int Language = LanguageRussian;
QString IniFileName;
QString DBPath;
QString HelpFileName = DefaultHelpFileName;
TFont MainFont;
TFont GraphFont;
TFont PrintFont;
// Indexed by language number, Russian 1 and English 2; element 0 is not filled.
QString HomeURL[3];
QString QuestionURL[3];
bool PrintingAvailable = false;
bool WebAvailable = false;

namespace {

const QString SecPath = QStringLiteral("Path");
const QString SecWWW = QStringLiteral("WWW");
const QString SecConfig = QStringLiteral("config");
const QString SecMainFont = QStringLiteral("MainFont");
const QString SecGraphFont = QStringLiteral("GraphFont");
const QString SecPrintFont = QStringLiteral("PrintFont");

// Read in place of "config"/"DBPATH" when the older layout is absent.
const QString NoOldLayout = QStringLiteral("/*\\");

} // namespace

QString TextFor(const char *russian, const char *english, int language)
{
    // Any language other than English gets the Russian text. Both literals must be UTF-8.
    return QString::fromUtf8(language == LanguageEnglish ? english : russian);
}

void InitCommon()
{
    Language = LanguageRussian;
    SetDefaults();
    PrintingAvailable = false;
    WebAvailable = FindBrowser();
}

void SetDefaults()
{
    // The full path is fixed at this moment, so a later change of the current folder does not move
    // the settings file.
    IniFileName = QDir(QDir::currentPath()).filePath(SettingsFileBaseName);
    // MendDBPath is not reset here; InitMendUn clears it, and both readers set it together with
    // DBPath.
    DBPath.clear();
    HelpFileName = DefaultHelpFileName;
    HomeURL[LanguageRussian] = ProductSiteURL + QStringLiteral("/vobrenix/");
    HomeURL[LanguageEnglish] = ProductSiteURL + QStringLiteral("/vobrenix/VBX_DSCR.HTML");
    QuestionURL[LanguageRussian] = ProductSiteURL + QStringLiteral("/vobrenix/com1251.html");
    QuestionURL[LanguageEnglish] = ProductSiteURL + QStringLiteral("/vobrenix/comform.html");
    MainFont = TFont(QStringLiteral("System"), 10, 0, clBlack);
    GraphFont = TFont(QStringLiteral("Arial Cyr"), 14, fsBold, clBlue);
    // Takes its face from GraphFont, so it has to follow the line above.
    PrintFont = TFont(GraphFont.Name, 10, fsBold, clBlack);
}

void LoadSettings()
{
    ProfileFile ini(IniFileName);
    // An empty fallback could not tell a missing key from an empty database path; the marker can.
    if (ini.ReadString(SecConfig, QStringLiteral("DBPATH"), NoOldLayout) != NoOldLayout)
        ReadOldSettings(ini);
    else
        ReadSettings(ini);
}

void SaveSettings()
{
    ProfileFile ini(IniFileName);
    // WriteSettings does not call UpdateFile itself, so whoever calls it must do so afterwards, as
    // here and in ReadOldSettings.
    WriteSettings(ini);
    ini.UpdateFile();
}

void ReadSettings(ProfileFile &ini)
{
    DBPath = ini.ReadString(SecPath, QStringLiteral("DBPATH"), QString());
    // The element lookups open their table from this copy. It has to be set before the first
    // lookup, because OpenElementTable passes the folder on only once, when it makes the table.
    MendDBPath = DBPath;
    HelpFileName = ini.ReadString(SecPath, QStringLiteral("HELPFILENAME"), DefaultHelpFileName);
    ReadFontSection(SecMainFont, ini, MainFont);
    ReadFontSection(SecGraphFont, ini, GraphFont);
    ReadFontSection(SecPrintFont, ini, PrintFont);
    HomeURL[LanguageRussian] = ini.ReadString(SecWWW, QStringLiteral("HomeURL_RU"), HomeURL[LanguageRussian]);
    HomeURL[LanguageEnglish] = ini.ReadString(SecWWW, QStringLiteral("HomeURL_EN"), HomeURL[LanguageEnglish]);
    QuestionURL[LanguageRussian] =
        ini.ReadString(SecWWW, QStringLiteral("QuestionURL_RU"), QuestionURL[LanguageRussian]);
    QuestionURL[LanguageEnglish] =
        ini.ReadString(SecWWW, QStringLiteral("QuestionURL_EN"), QuestionURL[LanguageEnglish]);
}

void ReadOldSettings(ProfileFile &ini)
{
    DBPath = ini.ReadString(SecConfig, QStringLiteral("DBPATH"), QString());
    MendDBPath = DBPath;
    HelpFileName = ini.ReadString(SecConfig, QStringLiteral("HELPFILENAME"), DefaultHelpFileName);
    // Of GraphFont the old layout gives only face and size, and of MainFont nothing. Their other
    // attributes keep the values they had, and WriteSettings below stores those in the new layout.
    GraphFont.Name = ini.ReadString(SecConfig, QStringLiteral("GRAPHFONTNAME"), GraphFont.Name);
    PrintFont.Name = ini.ReadString(SecConfig, QStringLiteral("PRINTFONTNAME"), PrintFont.Name);
    GraphFont.Size = ini.ReadInteger(SecConfig, QStringLiteral("GRAPHFONTSIZE"), GraphFont.Size);
    PrintFont.Size = ini.ReadInteger(SecConfig, QStringLiteral("PRINTFONTSIZE"), PrintFont.Size);
    // Each style flag offers its present state as the fallback, so a missing key leaves that flag
    // as it was.
    PrintFont.set(fsBold, ini.ReadBool(SecConfig, QStringLiteral("PRINTFONTBold"), PrintFont.has(fsBold)));
    PrintFont.set(fsItalic, ini.ReadBool(SecConfig, QStringLiteral("PRINTFONTItalic"), PrintFont.has(fsItalic)));
    PrintFont.set(fsStrikeOut,
                  ini.ReadBool(SecConfig, QStringLiteral("PRINTFONTStrikeOut"), PrintFont.has(fsStrikeOut)));
    PrintFont.set(fsUnderline,
                  ini.ReadBool(SecConfig, QStringLiteral("PRINTFONTUnderLine"), PrintFont.has(fsUnderline)));
    PrintFont.Color =
        TColor(ini.ReadInteger(SecConfig, QStringLiteral("PrintFontColor"), int(qint32(PrintFont.Color))));
    // The old section goes and the current layout comes in one save, so the
    // file is either still the old one or wholly the new one.
    ini.EraseSection(SecConfig);
    WriteSettings(ini);
    ini.UpdateFile();
}

// Writes every setting that ReadSettings reads, the addresses of both languages included. Language
// is not among them, so it does not survive from one run to the next through this file.
void WriteSettings(ProfileFile &ini)
{
    ini.WriteString(SecPath, QStringLiteral("DBPath"), DBPath);
    ini.WriteString(SecPath, QStringLiteral("HELPFILENAME"), HelpFileName);
    WriteFontSection(SecMainFont, ini, MainFont);
    WriteFontSection(SecGraphFont, ini, GraphFont);
    WriteFontSection(SecPrintFont, ini, PrintFont);
    ini.WriteString(SecWWW, QStringLiteral("HomeURL_RU"), HomeURL[LanguageRussian]);
    ini.WriteString(SecWWW, QStringLiteral("HomeURL_EN"), HomeURL[LanguageEnglish]);
    ini.WriteString(SecWWW, QStringLiteral("QuestionURL_RU"), QuestionURL[LanguageRussian]);
    ini.WriteString(SecWWW, QStringLiteral("QuestionURL_EN"), QuestionURL[LanguageEnglish]);
}

// Each key falls back on the font's present value, so a partial section changes only what it
// names: one with just Size=12 keeps the face, colour and styles from SetDefaults.
void ReadFontSection(const QString &section, const ProfileFile &ini, TFont &font)
{
    font.Name = ini.ReadString(section, QStringLiteral("Name"), font.Name);
    font.Size = ini.ReadInteger(section, QStringLiteral("Size"), font.Size);
    font.Color = TColor(ini.ReadInteger(section, QStringLiteral("Color"), int(qint32(font.Color))));
    font.set(fsBold, ini.ReadBool(section, QStringLiteral("Bold"), font.has(fsBold)));
    font.set(fsItalic, ini.ReadBool(section, QStringLiteral("Italic"), font.has(fsItalic)));
    font.set(fsStrikeOut, ini.ReadBool(section, QStringLiteral("StrikeOut"), font.has(fsStrikeOut)));
    font.set(fsUnderline, ini.ReadBool(section, QStringLiteral("Underline"), font.has(fsUnderline)));
}

// The key names must match those in ReadFontSection; a new attribute has to be added to both.
void WriteFontSection(const QString &section, ProfileFile &ini, const TFont &font)
{
    ini.WriteString(section, QStringLiteral("Name"), font.Name);
    ini.WriteInteger(section, QStringLiteral("Size"), font.Size);
    // Stored as a signed 32-bit number, so a colour with the top bit set is written as a negative
    // one: 0x80000005 becomes -2147483643. ReadFontSection casts it back to TColor.
    ini.WriteInteger(section, QStringLiteral("Color"), int(qint32(font.Color)));
    ini.WriteBool(section, QStringLiteral("Bold"), font.has(fsBold));
    ini.WriteBool(section, QStringLiteral("Italic"), font.has(fsItalic));
    ini.WriteBool(section, QStringLiteral("StrikeOut"), font.has(fsStrikeOut));
    ini.WriteBool(section, QStringLiteral("Underline"), font.has(fsUnderline));
}

} // namespace vx
