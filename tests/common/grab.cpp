/*
 * Saves a window as a PNG file when an environment variable names a folder, and otherwise renders
 * nothing.
 */
#include "grab.h"

#include <QDir>
#include <QWidget>

namespace vx::test {

QString GrabDir()
{
    return qEnvironmentVariable("VX_GRAB_DIR");
}

bool GrabIfAsked(QWidget &w, const QString &name)
{
    const QString dir = GrabDir();
    return dir.isEmpty() || w.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace vx::test
