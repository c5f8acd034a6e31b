/*
 * Copies a file block by block, counting and hashing as it goes, and lets the result take the
 * target's name only when the counts, and the checksum if one is given, agree. CopyInstallFile
 * calls CopyFileWithGauge, which sends its blocks through writeBlock, so a writer set with
 * SetBlockWriter serves later copies until it is replaced. The gauge is optional; showing it also
 * runs the event loop, so other handlers can run in the middle of a copy.
 */
#include "setup/copyengine.h"

#include "setup/gauge.h"
#include "setup/manifest.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

namespace setupvx {

namespace {

// Built on first use; an empty writer means the plain file write.
BlockWriter &blockWriter()
{
    static BlockWriter w;
    return w;
}

qint64 writeBlock(QFileDevice &file, const char *data, qint64 size)
{
    if (blockWriter())
        return blockWriter()(file, data, size);
    return file.write(data, size);
}

void showProgress(TGauge *gauge)
{
    if (!gauge)
        return;
    gauge->repaint();
    QApplication::processEvents();
}

// On Unix these come to rw-r--r--, and ProgramPermissions to rwxr-xr-x.
constexpr QFileDevice::Permissions FilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                     | QFileDevice::ReadUser | QFileDevice::WriteUser
                                                     | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions ProgramPermissions =
    FilePermissions | QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;

} // namespace

void SetBlockWriter(BlockWriter writer)
{
    blockWriter() = std::move(writer);
}

bool IsSameFile(const QString &a, const QString &b)
{
    struct stat sa {};
    struct stat sb {};
    // stat follows symbolic links, and device plus inode identify the file. A target that does not
    // exist yet gives false, so a first installation goes on.
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool CopyFileWithGauge(const QString &source, const QString &target, TGauge *gauge, bool executable,
                       const FileCheck *check)
{
    // Never onto itself: the temporary file would replace the only copy.
    if (IsSameFile(source, target))
        return false;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = in.size();
    const qint64 records = size / CopyBlockSize;
    // A fifth of the full blocks: 51200 bytes give 100 records and a step of 20, so the gauge
    // moves after blocks 21, 42, 63 and 84. Below 2560 bytes the step is 0 and it moves after each
    // block.
    const qint64 step = records / 5;
    if (gauge) {
        gauge->MaxValue = records;
        gauge->MinValue = 0;
        gauge->SetProgress(0);
        showProgress(gauge);
    }

    QSaveFile out(target);
    // Without a temporary file in the target's folder, open must fail rather than write over the
    // target directly.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return false;

    QCryptographicHash sum(QCryptographicHash::Sha256);
    char buffer[CopyBlockSize];
    qint64 copied = 0;
    qint64 count = 0;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const qint64 got = in.read(buffer, CopyBlockSize);
        if (got < 0) {
            out.cancelWriting();
            return false;
        }
        if (got == 0)
            break;
        // A short write counts as a failure too; the last block may itself be shorter than 512
        // bytes.
        if (writeBlock(out, buffer, got) != got) {
            out.cancelWriting();
            return false;
        }
        sum.addData(QByteArrayView(buffer, got));
        copied += got;
        ++count;
        // The clock keeps the gauge moving on slow media, where a fifth of the file can take long.
        if (count > step || clock.elapsed() > 1000) {
            if (gauge) {
                gauge->AddProgress(count);
                showProgress(gauge);
            }
            count = 0;
            clock.restart();
        }
    }

    // A source that changed under the copy, or a write that went missing,
    // must not pass for a complete file.
    if (copied != size || !in.atEnd() || out.size() != size
        || (check && (check->size != size || check->sha256 != sum.result().toHex()))) {
        out.cancelWriting();
        return false;
    }
    // Set before the commit, so the file has its permissions as soon as it appears under its name.
    out.setPermissions(executable ? ProgramPermissions : FilePermissions);
    if (!out.commit())
        return false;
    if (QFileInfo(target).size() != size)
        return false;

    // Blocks counted since the last step were not added yet; this fills the gauge.
    if (gauge) {
        gauge->SetProgress(gauge->MaxValue);
        showProgress(gauge);
    }
    return true;
}

bool CopyInstallFile(const QString &source, const QString &target, TGauge *gauge, bool executable,
                     const FileCheck *check)
{
    // Any failure leads to the second try, under the same check: /media/cd/a.dat is then looked
    // for as /media/cd/DISK0/a.dat.
    if (CopyFileWithGauge(source, target, gauge, executable, check))
        return true;
    const QFileInfo info(source);
    const QString second = info.path() + QStringLiteral("/DISK0/") + info.fileName();
    return CopyFileWithGauge(second, target, gauge, executable, check);
}

} // namespace setupvx
