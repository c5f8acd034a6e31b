#pragma once
// What the preview window tells after a print: where the pages went, that
// they wait in a stopped queue, or why they could not be printed.

#include "platform/printjob.h"

#include <QString>

namespace vx {

// After a print that went through: the file written, or the stopped queue
// the sheet waits in.  Empty when a queue took the sheet and prints it.
QString PrintedText(const PrintOutcome &outcome, int language);

// After a print that failed: the destination, the reason and what to do.
QString PrintFailedText(const PrintOutcome &outcome, int language);

} // namespace vx
