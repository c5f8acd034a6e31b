#pragma once
// The print system's queues (CUPS): which printers there are, and the hand-over
// of a finished PDF to one of them with the print system's answer.  Tests
// replace both through hooks, so every answer can be tried without a print
// server.

#include <QString>
#include <QStringList>
#include <functional>

namespace vx {

// What the print system made of a job.
enum class QueueAnswer {
    Accepted,   // the queue took the job
    Refused,    // the queue does not accept jobs, or refused this one
    Gone,       // there is no such printer (any more)
    ServerDown, // the print server does not answer
    Stopped,    // the queue took the job but is stopped: the job waits in it
};

// One job: the PDF file to print, the printer's name, the title the queue
// lists the job under, and the paper it is laid out on (e.g. "A4", may be
// empty).
struct QueueJob {
    QString printer;
    QString file;
    QString title;
    QString media;
};

struct QueueReply {
    QueueAnswer answer = QueueAnswer::Accepted;
    // The print system's own words when it refused (may be empty); for a
    // server that does not answer, the server's address.
    QString reason;
    // The job's number in the queue, when it was taken.
    int jobId = 0;

    // The queue holds the job (printing, or waiting in a stopped queue).
    bool taken() const { return answer == QueueAnswer::Accepted || answer == QueueAnswer::Stopped; }
};

// The printers of the print system now, asked afresh at every call.
QStringList PrintQueueNames();

// Checks the printer, then hands the file over under the job's title.
QueueReply SubmitToPrintQueue(const QueueJob &job);

// Tests: the hooks answer instead of the print system; empty hooks ask it.
using PrintQueueListHook = std::function<QStringList()>;
using PrintQueueHook = std::function<QueueReply(const QueueJob &job)>;
void SetPrintQueueListHook(PrintQueueListHook hook);
void SetPrintQueueHook(PrintQueueHook hook);

} // namespace vx
