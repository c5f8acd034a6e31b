/*
 * Measures a window's frame and outer rectangle, letting one shared, replaceable hook override
 * what the window's own geometry says.
 */
#include "platform/windowframe.h"

#include <QWidget>

namespace vx {

namespace {
WindowFrameHook &Hook()
{
    static WindowFrameHook hook;
    return hook;
}
} // namespace

QMargins WindowFrameMargins(const QWidget *window)
{
    if (Hook())
        return Hook()(window);
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    // Both rectangles have inclusive edges, so the differences are exact: outer right 109, inner
    // right 104 gives 5.
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QRect WindowOuterBounds(const QWidget *window)
{
    const QMargins m = WindowFrameMargins(window);
    // pos() already counts the frame, so only the size grows.
    return QRect(window->pos(), window->size().grownBy(m));
}

void SetWindowFrameHook(WindowFrameHook hook)
{
    Hook() = std::move(hook);
}

} // namespace vx
