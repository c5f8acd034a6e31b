#pragma once
// The list of the distribution folder's files with their sizes and SHA-256
// sums, written by the build beside them. A file that does not match (cut
// short by a bad copy of the disk, for instance) is refused by the copy.
// Without the list nothing is checked.

#include <QByteArray>
#include <QHash>
#include <QString>

namespace setupvx {

inline constexpr char ManifestName[] = "files.sha256";

struct FileCheck {
    qint64 size = -1;
    QByteArray sha256; // lower-case hex
};

class DistributionManifest {
public:
    // Reads the list of `folder` (with its trailing slash); empty when none.
    static DistributionManifest Load(const QString &folder);
    // The check for a file name of the distribution, or null.
    const FileCheck *find(const QString &name) const;
    bool isEmpty() const { return m_files.isEmpty(); }

private:
    QHash<QString, FileCheck> m_files;
};

} // namespace setupvx
