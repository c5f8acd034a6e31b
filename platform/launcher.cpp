/*
 * Resolves program names to full paths and starts programs detached from this one.
 */
#include "platform/launcher.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace vx {

QString FindProgram(const QString &name)
{
    if (name.isEmpty())
        return {};
    if (name.contains(QLatin1Char('/'))) {
        // A relative path is resolved against the current folder and PATH is not searched; a
        // directory or a file without execute permission gives an empty result.
        const QFileInfo info(name);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(name);
}

bool StartProgram(const QString &program, const QStringList &arguments, const QString &workingDirectory)
{
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    // The started program reads end-of-file at once instead of sharing this program's terminal
    // input.
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

} // namespace vx
