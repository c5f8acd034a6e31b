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
    BrowserPath = found;
    return true;
}

void RunBrowser(const QString &url)
{
    if (!WebAvailable || BrowserPath.isEmpty())
        return;
    // An address is never taken for one of the opener's options.
    if (url.startsWith(QLatin1Char('-')))
        return;
    StartProgram(BrowserPath, {url});
}

} // namespace vx
