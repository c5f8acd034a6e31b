#pragma once
// The frame of the program's dialogs: a title bar with the system menu and
// the close button only, no minimise or maximise buttons.
//
// Qt turns these flags into a dialog window type, a transient parent and
// Motif hints that offer moving, resizing and closing only; window managers
// that follow the Motif hints draw just the title and the close button.
// Openbox keeps its minimise button on every dialog whatever the hints say
// (minimising a dialog there minimises the program with it), and offers
// maximising only for a window that can be resized, which the dialogs of a
// fixed size cannot.

#include <QWidget>

namespace vx {

inline Qt::WindowFlags DialogFrameFlags()
{
    // Without the customise hint Qt chooses the buttons of a plain window
    // itself and offers minimise and maximise.
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowCloseButtonHint;
}

inline void SetDialogFrame(QWidget *window)
{
    window->setWindowFlags(DialogFrameFlags());
}

} // namespace vx
