#pragma once
// Finding and starting other programs.  Programs are started directly with a
// separate argument list, never through a shell, so no argument is ever
// interpreted as a command.

#include <QString>
#include <QStringList>

namespace vx {

// Full path of an executable found on PATH; empty when there is none.  A
// name with a slash is taken as a path and returned when it is executable.
QString FindProgram(const QString &name);

// Starts the program detached with these arguments; true when it started.
bool StartProgram(const QString &program, const QStringList &arguments, const QString &workingDirectory = {});

} // namespace vx
