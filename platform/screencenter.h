#pragma once
// A window placed in the middle of its screen's work area when it shows, as
// a form positioned at the screen centre is.

class QWidget;

namespace vx {

// Moves the window (its frame included) to the centre of the available area
// of its screen, or of the primary screen.
void CenterOnScreen(QWidget *window);

} // namespace vx
