#pragma once
// A window placed in the middle of its screen's work area when it shows, as
// a form positioned at the screen centre is.

class QWidget;

namespace vx {

enum class ScreenArea {
    Available, // the work area, without panels and docks
    Whole,     // the whole screen
};

// Moves the window (its frame included) to the centre of that area of its
// screen, or of the primary screen.
void CenterOnScreen(QWidget *window, ScreenArea area = ScreenArea::Available);

} // namespace vx
