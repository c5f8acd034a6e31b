#pragma once
// Showing the help at a context in the language of the program.

#include <QString>

namespace vx {

// What the main window's help hook does with a request: raises a base context
// for the language and shows it from the page of that language. Returns the
// context shown (0 when the help could not be shown).
int ShowHelpForLanguage(const QString &helpFile, int context, int language);

} // namespace vx
