/*
 * Centres a window by its frame rectangle, since move() sets the frame's corner; with no screen at
 * all the window stays put.
 */
#include "platform/screencenter.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vx {

void CenterOnScreen(QWidget *window, ScreenArea area)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter((area == ScreenArea::Whole ? screen->geometry() : screen->availableGeometry()).center());
    window->move(frame.topLeft());
}

} // namespace vx
