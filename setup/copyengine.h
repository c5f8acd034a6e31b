#pragma once
// Copying one distribution file into the installation folder, in 512-byte
// blocks with a gauge. The target is written through a temporary file that is
// renamed into place only when every byte has arrived, so a failed copy never
// leaves a half-written file under the target's name and never spoils the
// file that was there before.

#include <QFileDevice>
#include <QString>

#include <functional>

namespace setupvx {

class TGauge;
struct FileCheck;

inline constexpr qint64 CopyBlockSize = 512;

// Whether two names denote one and the same file (hard links and symbolic
// links included). False when either does not exist.
bool IsSameFile(const QString &a, const QString &b);

// Copies Source to Target; true when the whole file arrived and the target
// then has exactly the source's size. Executable sets the program bits; a
// check, when given, must match the bytes copied.
bool CopyFileWithGauge(const QString &source, const QString &target, TGauge *gauge, bool executable = false,
                       const FileCheck *check = nullptr);
// The copy, tried once more from the DISK0 subfolder of the source's folder
// when it fails.
bool CopyInstallFile(const QString &source, const QString &target, TGauge *gauge, bool executable = false,
                     const FileCheck *check = nullptr);

// Every block goes out through this function; tests put one here that fails
// as a full disk does.
using BlockWriter = std::function<qint64(QFileDevice &, const char *, qint64)>;
void SetBlockWriter(BlockWriter writer);

} // namespace setupvx
