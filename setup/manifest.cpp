/*
 * Turns the checksum list into a hash keyed by file name and answers lookups from it; a line that
 * does not parse is dropped without affecting the others.
 */
#include "setup/manifest.h"

#include <QFile>

namespace setupvx {

DistributionManifest DistributionManifest::Load(const QString &folder)
{
    DistributionManifest manifest;
    QFile file(folder + QLatin1String(ManifestName));
    if (!file.open(QIODevice::ReadOnly))
        return manifest;
    // One line per file: size, sum, name, separated by single blanks.
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype first = line.indexOf(' ');
        const qsizetype second = first < 0 ? -1 : line.indexOf(' ', first + 1);
        if (second < 0)
            continue;
        bool ok = false;
        FileCheck check;
        check.size = line.left(first).toLongLong(&ok);
        check.sha256 = line.mid(first + 1, second - first - 1).toLower();
        // The name is everything after the second blank, so it may hold blanks itself.
        const QString name = QString::fromUtf8(line.mid(second + 1)).trimmed();
        // A SHA-256 sum in hex has 64 characters. A name listed twice keeps its last line.
        if (ok && check.size >= 0 && check.sha256.size() == 64 && !name.isEmpty())
            manifest.m_files.insert(name, check);
    }
    return manifest;
}

const FileCheck *DistributionManifest::find(const QString &name) const
{
    // The pointer leads into m_files and holds only while the manifest lives unchanged.
    const auto it = m_files.constFind(name);
    return it == m_files.constEnd() ? nullptr : &it.value();
}

} // namespace setupvx
