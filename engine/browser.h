#pragma once
// The web browser for the main window's web items: the desktop's opener
// xdg-open, found on PATH.

#include <QString>

namespace vx {

// The browser's program file as found by FindBrowser; empty until found.
extern QString BrowserPath;
// Name of the program looked up on PATH.
extern const QString BrowserProgramName;

// Looks the browser up; sets BrowserPath only when found.  True when found.
bool FindBrowser();
// When WebAvailable, starts the browser with the address as its one
// argument (whole, never through a shell).  A failed start goes unnoticed.
void RunBrowser(const QString &url);

} // namespace vx
