#pragma once
// Help contexts and the help page of each language.
//
// Every window asks for help by one context number of the Russian help
// (71250..71259); while the language is English the request is raised by 100
// (71350..71359), exactly once. The help ships as one HTML page per language
// in the folders help/ru and help/en beside the program, with one anchor per
// context number.

#include <QString>

namespace vx {

// Base contexts, as the windows carry them.
constexpr int HelpContents = 71250;       // menu item "contents"
constexpr int HelpAbout = 71251;          // the about box
constexpr int HelpMainWindow = 71252;     // the main window and its boxes
constexpr int HelpFormulas = 71253;       // how compound names are written
constexpr int HelpDatabase = 71254;       // compound dialogs, divide dialog
constexpr int HelpExample = 71255;        // a worked example
constexpr int HelpPreview = 71256;        // preview, printing, dish weight
constexpr int HelpBalance = 71257;        // the balance window
constexpr int HelpNoSolution = 71258;     // the no-solution window
constexpr int HelpSolutionWizard = 71259; // the solution wizard

constexpr int HelpFirstContext = 71250;
constexpr int HelpLastContext = 71259;
constexpr int HelpEnglishOffset = 100;

// The offset added to every request: 0 for Russian (language 1), 100 for
// English (language 2). Any other language number counts as Russian.
int HelpOffset(int language);

// True for the base contexts 71250..71259.
bool IsBaseHelpContext(int context);
// True for the English contexts 71350..71359.
bool IsEnglishHelpContext(int context);

// The context to show for a request: a base context raised by the offset of
// the language. A context that is already raised, or that is no context of
// the help at all (0 among them), comes back unchanged, so that a request is
// never raised twice.
int HelpContextFor(int context, int language);

// The anchor of a context inside its page: the context number as text.
QString HelpAnchor(int context);

// The folder name of a language's help: "ru" or "en".
QString HelpLanguageFolder(int language);

// The help page that holds the given (already raised) context: the English
// page for 71350..71359, the Russian one for everything else.
//
// helpFile is the help file named in the settings:
//   - empty: the folder "help" beside the program, or in the current folder;
//   - a folder: its subfolder ru/ or en/ holds index.html;
//   - an .html or .htm file inside a folder named ru or en: the file of the
//     same name in the folder of the context's language;
//   - any other .html or .htm file: that file, for both languages;
//   - anything else, such as the former default "VOBRENIX.HLP": the folder
//     "help" beside that file.
// A relative name counts from the current folder, where the settings file is
// too; when nothing is found there, from the program's folder.
QString HelpPageFor(const QString &helpFile, int context);

} // namespace vx
