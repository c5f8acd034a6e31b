#pragma once
// The frame the window manager draws around a top-level window.  Its size is
// known only once the window manager has reported it, some time after the
// window is shown (with no window manager there is none).  Tests stand in for
// the window manager through a hook.

#include <QMargins>
#include <QRect>
#include <functional>

class QWidget;

namespace vx {

// The frame of a top-level window as the window system reports it now:
// zero before it has.
QMargins WindowFrameMargins(const QWidget *window);

// The window's outer bounds: its frame position with the inner size plus
// the frame as reported now.
QRect WindowOuterBounds(const QWidget *window);

// Tests: the frame reported for every window, instead of the window
// system's; an empty hook gives the window system back.
using WindowFrameHook = std::function<QMargins(const QWidget *window)>;
void SetWindowFrameHook(WindowFrameHook hook);

} // namespace vx
