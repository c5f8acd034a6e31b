/*
 * Defines the values the setup steps share; both folders are empty until set.
 */
#include "setup/setupglobals.h"

namespace setupvx {

const QString AppTitle = QStringLiteral("Vobrenix v.2.2 Setup");
const QString ProductName = QStringLiteral("Vobrenix");

QString SourceDir;
QString TargetDir;
bool ReinstallBde = false;

QString WithTrailingSlash(const QString &folder)
{
    // An empty name comes out as the root, "/".
    if (folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

} // namespace setupvx
