#pragma once
// Start-up and end of the program's windows.

class QApplication;

namespace vx {

class InstanceGuard;
class TFormJustOne;

// The long-lived windows in their order: the balance window, the
// no-solution window, the solution wizard, the divide dialog, last the main
// window (which re-captions the others).
// A later start of the program, reported by `guard`, brings the main window
// to the front.  Returns the main window.
TFormJustOne *CreateLongLivedWindows(InstanceGuard *guard = nullptr);
// Shows the main window and returns once it has been closed.
void RunMainWindow(TFormJustOne *window);
// Frees the main window, which saves the equation.
void DestroyMainWindow();
// Frees the other long-lived windows at the end of the program.
void DestroyLongLivedWindows();

// The whole run after the single-instance check: the start-up code of the
// engine, the splash window and the message loop.  Returns the exit status.
int RunVobrenix(QApplication &app, InstanceGuard *guard);

} // namespace vx
