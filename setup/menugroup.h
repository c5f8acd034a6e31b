#pragma once
// The menu group of the product under the user's freedesktop folders: a
// .directory file for the group, a merged .menu file that puts the entries
// into it, and one .desktop entry per item. The group's name is written only
// inside the files, escaped; the file names come from the installation
// folder, never from the name the user typed.

#include <QString>
#include <QStringList>

namespace setupvx {

struct UninstallLog;

// $XDG_DATA_HOME/applications, $XDG_DATA_HOME/desktop-directories and
// $XDG_CONFIG_HOME/menus/applications-merged (with the usual defaults).
QString EntriesFolder();
QString DirectoriesFolder();
QString MergedMenusFolder();

// Names of the groups the user's folders already hold, sorted.
QStringList ExistingGroups();

// A value of a desktop entry with the string escapes applied.
QString EscapeDesktopString(const QString &value);
// One argument of an Exec line, quoted where it needs to be.
QString QuoteExecArgument(const QString &argument);
// A whole Exec value from its arguments (quoting, then the string escapes).
QString ExecValue(const QStringList &arguments);

// The start of the plain file names this install uses for its menu files:
// the same for one installation folder (whichever link it is reached
// through), different for another.
QString MenuFileStem(const QString &targetDir);

// Creates the group with the three items for the installation in targetDir,
// and records the files and folders made in the log. A group of the user's
// own of that name is joined; a group other installs made gets a .directory
// of this one as well, so it keeps its title while any of them is there.
// False when a file cannot be written; what was written is then removed and
// the log names none of it.
bool CreateMenuGroup(const QString &group, const QString &targetDir, UninstallLog &log);

// Whether a name read back from a log is a menu file of that kind made for
// the installation in targetDir (a plain name with its stem and the suffix).
bool IsOwnMenuFileName(const QString &name, const QString &targetDir, const QString &suffix);

// Whether a merged menu other than `menuFile` shows the .directory file, as
// one of an install made before did when it joined a group.
bool IsDirectoryShownElsewhere(const QString &directoryFile, const QString &menuFile);

// Whether a folder read back from a log is one of the menu folders or a
// folder holding them (never the home folder or one above it).
bool IsMenuFolder(const QString &folder);

} // namespace setupvx
