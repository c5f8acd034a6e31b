#pragma once
// Removing the product: the menu files, the installed files and the log that
// the install recorded, then the setup program itself and the folders the
// install made when they are empty. Nothing else is touched.

#include <QString>

namespace setupvx {

// Removes the installation in `folder` (with its trailing slash); false when
// its log is missing or not ours, and nothing was removed.
bool Uninstall(const QString &folder);

// Whether `relative`, a name read from the log, stands for a file inside
// `folder` (not the folder itself, nothing reached through "..", an absolute
// name or a link to a folder elsewhere).
bool IsInsideFolder(const QString &folder, const QString &relative);

} // namespace setupvx
