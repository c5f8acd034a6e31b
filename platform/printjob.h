#pragma once
// One print of the program's printer: the pages are drawn into a PDF, which
// is either the file the print goes to (the file the user chose, or a new
// file for every print) or a temporary file handed to the print system's
// queue.  The outcome says where the pages went, or why they did not.

#include "platform/printqueue.h"

#include <QString>
#include <functional>

class QPainter;
class QPrinter;

namespace vx {

struct PrintOutcome {
    // The pages went (or were to go) to a file rather than to a queue.
    bool toFile = true;
    // The file written, or the print system's printer.
    QString destination;
    // For a file: Accepted when written, Refused when it could not be.
    QueueAnswer answer = QueueAnswer::Accepted;
    // The print system's words when it refused.
    QString reason;
    int jobId = 0;

    bool printed() const { return answer == QueueAnswer::Accepted || answer == QueueAnswer::Stopped; }
};

// Prints through `draw`, which draws every page on the active painter it is
// given, beginning new pages itself; the PDF's and the job's title is
// `title`.  An error raised by `draw` passes through, leaving no file behind
// that the print made.
PrintOutcome PrintPages(QPrinter &printer, const QString &title, const std::function<void(QPainter &)> &draw);

} // namespace vx
