#pragma once
// The desktop's display settings, where the user changes the fonts of menus
// and window titles: the first display settings tool found on PATH among the
// usual ones, the one of the running desktop first.  Started directly, never
// through a shell; whether it really opens is not looked at.

#include <QList>
#include <QString>
#include <QStringList>

namespace vx {

struct DisplayTool {
    QString program; // the name looked up on PATH
    QStringList arguments;
    QString desktop; // the XDG_CURRENT_DESKTOP name it belongs to, upper case
};

struct DisplayApplet {
    QString program; // full path of the tool found; empty when none
    QStringList arguments;
    bool isValid() const { return !program.isEmpty(); }
};

// The tools tried, in the order they are tried when no desktop is preferred.
QList<DisplayTool> KnownDisplayTools();

// The tool to start: a tool of one of the desktops named in `desktops` (the
// colon-separated list of XDG_CURRENT_DESKTOP, compared without regard to
// case) comes first; otherwise the first known tool on PATH.
DisplayApplet FindDisplayApplet(const QString &desktops);
// The same for the desktop this program runs on.
DisplayApplet FindDisplayApplet();

// Whether there is a display settings tool to start.
bool DisplayAppletAvailable();

// Starts the display settings tool detached; false when there is none or it
// could not be started.
bool RunDisplayApplet();

} // namespace vx
