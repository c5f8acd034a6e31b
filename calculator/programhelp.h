#pragma once
// One way into the help for the whole program.  Every request (F1 on a
// control that carries a help context, the Help buttons of the windows and of
// the message boxes, the help items of the menu) ends in ShowProgramHelp,
// which opens the help window at the context of the current language: a base
// context is raised by 100 for English, exactly once.

class QObject;

namespace vx {

// Opens the help file of the settings at the context, raised for the current
// language.  Returns the context shown, 0 when the help could not be shown.
int ShowProgramHelp(int context);

// The help context F1 on `receiver` asks for: that of the control or of the
// nearest of its parents inside the same window that carries one (its
// "helpContext" property); in a menu, that of the highlighted item, else of
// the window the menu belongs to.  0 when there is none, so that a window
// with its own F1 handling (a message box) keeps it.
int HelpContextOf(QObject *receiver);

// Installs the program's help: the help handler of the message-box layer and
// the F1 key everywhere in the application.  Installing again does no harm.
void InstallProgramHelp();
// Takes both away again (tests).
void RemoveProgramHelp();

} // namespace vx
