#include "setup/uninstall.h"

#include "setup/installfiles.h"
#include "setup/menugroup.h"
#include "setup/messages.h"
#include "setup/setupglobals.h"
#include "setup/uninstalllog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace setupvx {

namespace {

// Removes a menu file of this installation; a name of another one's stays.
void removeMenuFile(const QString &installation, const QString &menuFolder, const QString &name, const QString &suffix)
{
    if (IsOwnMenuFileName(name, installation, suffix))
        QFile::remove(menuFolder + QLatin1Char('/') + name);
}

// Removes folders, the deepest first, each only when it is empty.
void removeEmptyFolders(QStringList folders)
{
    std::sort(folders.begin(), folders.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &f : folders)
        QDir().rmdir(f);
}

// Removes a file, never a folder.
void removeFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || info.isFile())
        QFile::remove(path);
}

} // namespace

bool IsInsideFolder(const QString &folder, const QString &relative)
{
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.contains(QLatin1Char('\\')))
        return false;
    const QString clean = QDir::cleanPath(relative);
    if (clean == QLatin1String(".") || clean == QLatin1String("..") || clean.startsWith(QLatin1String("../")))
        return false;
    const QString base = QFileInfo(folder).canonicalFilePath();
    if (base.isEmpty())
        return false;
    // The folder holding the name must be the installation folder or one
    // inside it once links are followed.
    const QString parent = QFileInfo(QDir(base).filePath(clean)).dir().canonicalPath();
    return parent == base || parent.startsWith(base + QLatin1Char('/'));
}

bool Uninstall(const QString &folder)
{
    const QString logPath = folder + QLatin1String(UninstallLogName);
    UninstallLog log;
    switch (UninstallLog::Read(logPath, log)) {
    case UninstallLog::ReadResult::Ok: break;
    case UninstallLog::ReadResult::Missing:
        ShowMessage(QStringLiteral("File UNINSTAL.LOG not found - uninstallaton aborted."));
        return false;
    case UninstallLog::ReadResult::Unreadable:
        ShowMessage(QStringLiteral("File UNINSTAL.LOG cannot be read - uninstallation aborted."));
        return false;
    case UninstallLog::ReadResult::Foreign:
        ShowMessage(QStringLiteral("File UNINSTAL.LOG was not written by ") + AppTitle
                    + QStringLiteral(" - uninstallation aborted."));
        return false;
    }

    for (const QString &entry : log.Entries)
        removeMenuFile(folder, EntriesFolder(), entry, QStringLiteral(".desktop"));
    // The group's title stays while another install's menu still shows it.
    if (!log.Directory.isEmpty() && !IsDirectoryShownElsewhere(log.Directory, log.Menu))
        removeMenuFile(folder, DirectoriesFolder(), log.Directory, QStringLiteral(".directory"));
    if (!log.Menu.isEmpty())
        removeMenuFile(folder, MergedMenusFolder(), log.Menu, QStringLiteral(".menu"));
    QStringList menuFolders;
    for (const QString &dir : log.MenuDirs)
        if (IsMenuFolder(dir))
            menuFolders << QDir::cleanPath(dir);
    removeEmptyFolders(menuFolders);

    const QString setup = QLatin1String(InstallFiles[SetupRow].Target);
    bool setupInstalled = false;
    for (const QString &file : log.Files) {
        if (!IsInsideFolder(folder, file))
            continue;
        if (QDir::cleanPath(file) == setup) {
            setupInstalled = true;
            continue;
        }
        removeFile(folder + QDir::cleanPath(file));
    }
    QFile::remove(logPath);
    // The running program goes last; the system keeps it running until it ends.
    if (setupInstalled)
        removeFile(folder + setup);

    QStringList dirs;
    for (const QString &dir : log.Dirs)
        if (IsInsideFolder(folder, dir))
            dirs << folder + QDir::cleanPath(dir);
    dirs << QDir::cleanPath(folder);
    removeEmptyFolders(dirs);
    return true;
}

} // namespace setupvx
