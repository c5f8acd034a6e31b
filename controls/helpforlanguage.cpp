/*
 * Adjusts the context for the language first, then derives both the page and the English flag from
 * that one result.
 */
#include "controls/helpforlanguage.h"

#include "engine/helpcontext.h"
#include "platform/helpwindow.h"

namespace vx {

int ShowHelpForLanguage(const QString &helpFile, int context, int language)
{
    const int shown = HelpContextFor(context, language);
    const bool english = IsEnglishHelpContext(shown);
    if (!ShowHelpContext(HelpPageFor(helpFile, shown), shown, english))
        return 0;
    // The adjusted number, which can differ from the `context` passed in.
    return shown;
}

} // namespace vx
