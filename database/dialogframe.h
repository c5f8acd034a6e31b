#pragma once
// The frame of the compound windows: a title bar with the system menu and
// the close button only, no minimise or maximise buttons.

#include <QWidget>

namespace vx {

inline void SetDialogFrame(QWidget *window)
{
    // Without the customise hint the window manager chooses the buttons
    // itself and offers minimise and maximise.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint);
}

} // namespace vx
