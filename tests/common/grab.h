#pragma once
// Pictures of windows for looking at by eye: saved only when VX_GRAB_DIR
// names a folder.

#include <QString>

class QWidget;

namespace vx::test {

// The folder the pictures go to; empty when none is asked for.
QString GrabDir();
// Saves `w` as <name>.png in GrabDir(); true when saved or not asked for.
bool GrabIfAsked(QWidget &w, const QString &name);

} // namespace vx::test
