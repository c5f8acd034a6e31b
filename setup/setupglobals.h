#pragma once
// State shared by the steps of the setup program.

#include <QString>

namespace setupvx {

// Title of the setup program; every one of its windows takes it as caption.
extern const QString AppTitle;
// The product's name as the menu items and messages give it.
extern const QString ProductName;

// Folder of the running setup program, with a trailing slash: the
// distribution files are taken from it.
extern QString SourceDir;
// Installation folder chosen by the user, with a trailing slash.
extern QString TargetDir;
// Whether the database driver's installer is to be opened.
extern bool ReinstallBde;

// A folder name with exactly one trailing slash appended when it has none.
QString WithTrailingSlash(const QString &folder);

} // namespace setupvx
