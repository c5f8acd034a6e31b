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
// What RunBrowser did: started the browser, or why it started nothing.
enum class BrowserStart {
    Started,
    Unavailable,       // no browser (WebAvailable false or none found)
    OptionLikeAddress, // the address begins with "-"
    StartFailed,       // the program was asked to start and did not
};

// When WebAvailable, starts the browser with the address as its one
// argument (whole, never through a shell).  The windows do not look at the
// outcome: a failed start goes unnoticed by the user.
BrowserStart RunBrowser(const QString &url);

} // namespace vx
