#pragma once
// Debian package versions ([epoch:]upstream[-revision]) compared the way the
// package tools compare them: the epoch as a number, then the upstream
// version and the revision part by part, digits as numbers, letters before
// other characters, and "~" before everything, even the end of the text.

#include <QString>

namespace setupvx {

// Negative when a is older than b, 0 when they are the same version,
// positive when a is newer.
int CompareDebianVersions(const QString &a, const QString &b);

// The version in a package file name "<package>_<version>[_<arch>].deb"
// ("%3a" standing for the epoch's colon); empty when the name is not one of
// that package.
QString DebianFileVersion(const QString &fileName, const QString &package);

} // namespace setupvx
