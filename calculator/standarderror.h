#pragma once
// The program's standard error box: an error that nothing else handled,
// shown with the program's name as caption and the error's message, ended
// with a full stop.

#include <exception>

class QString;
class QWidget;

namespace vx {

// The text the box shows for a message: the message, with a full stop added
// when it does not end with one.
QString StandardErrorText(const QString &message);

// Shows the box for an error; the program goes on.
void ShowStandardError(const std::exception &error, QWidget *parent = nullptr);

} // namespace vx
