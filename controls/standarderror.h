#pragma once
// The program's standard error box: an error that nothing else handled,
// shown with the program's name as caption and the error's message, ended
// with a full stop.

#include <exception>
#include <functional>

class QString;
class QWidget;

namespace vx {

// The text the box shows for a message: the message, with a full stop added
// when it does not end with one.
QString StandardErrorText(const QString &message);

// Shows the box for an error; the program goes on.
void ShowStandardError(const std::exception &error, QWidget *parent = nullptr);

// Runs a handler that the event loop calls (a slot, an event handler) and
// that reaches the tables: a database error ends the handler here, at its
// own edge, and shows in the standard box over `window`, so that no error
// unwinds through the event loop.  False when the handler ended so.
bool GuardTables(QWidget *window, const std::function<void()> &handler);

} // namespace vx
