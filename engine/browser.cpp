/*
 * Keeps the opener's path in BrowserPath, which stays empty until FindBrowser succeeds, so
 * FindBrowser has to run before RunBrowser can start anything.
 */
#include "engine/browser.h"

#include "engine/settings.h"
#include "platform/launcher.h"

namespace vx {

QString BrowserPath;
const QString BrowserProgramName = QStringLiteral("xdg-open");

bool FindBrowser()
{
    const QString found = FindProgram(BrowserProgramName);
    if (found.isEmpty())
        return false;
    // A failed lookup returns before this assignment, so a path found earlier stays in use.
    BrowserPath = found;
    return true;
}

BrowserStart RunBrowser(const QString &url)
{
    if (!WebAvailable || BrowserPath.isEmpty())
        return BrowserStart::Unavailable;
    // An address is never taken for one of the opener's options.
    if (url.startsWith(QLatin1Char('-')))
        return BrowserStart::OptionLikeAddress;
    return StartProgram(BrowserPath, {url}) ? BrowserStart::Started : BrowserStart::StartFailed;
}

} // namespace vx
