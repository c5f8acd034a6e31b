#include "platform/printqueue.h"

#include <QFile>

#include <cups/cups.h>

#include <cstring>

namespace vx {

namespace {

PrintQueueListHook &ListHook()
{
    static PrintQueueListHook hook;
    return hook;
}

PrintQueueHook &SubmitHook()
{
    static PrintQueueHook hook;
    return hook;
}

// The print system's last error as an answer, with its own words.
QueueReply LastError()
{
    QueueReply reply;
    switch (cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_FOUND: reply.answer = QueueAnswer::Gone; break;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE: reply.answer = QueueAnswer::ServerDown; break;
    default: reply.answer = QueueAnswer::Refused; break;
    }
    reply.reason = QString::fromUtf8(cupsLastErrorString()).trimmed();
    return reply;
}

QStringList AskedNames()
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList names;
    for (int i = 0; i < count; ++i)
        if (!dests[i].instance)
            names << QString::fromUtf8(dests[i].name);
    cupsFreeDests(count, dests);
    return names;
}

QueueReply SubmitOn(http_t *http, const QueueJob &job)
{
    const QByteArray name = job.printer.toUtf8();
    // The printer next: one that is gone is told apart from a queue that
    // refuses the job.
    cups_dest_t *dest = cupsGetNamedDest(http, name.constData(), nullptr);
    if (!dest) {
        if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
            return {QueueAnswer::Gone, QString(), 0}; // no error, and still no such printer
        return LastError();
    }
    const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool stopped = state && std::strcmp(state, "5") == 0; // IPP_PSTATE_STOPPED
    cupsFreeDests(1, dest);

    cups_option_t *options = nullptr;
    int count = 0;
    const QByteArray media = job.media.toUtf8();
    if (!media.isEmpty())
        count = cupsAddOption("media", media.constData(), count, &options);
    const int id = cupsPrintFile2(http, name.constData(), QFile::encodeName(job.file).constData(),
                                  job.title.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    if (id <= 0)
        return LastError();
    QueueReply reply;
    reply.answer = stopped ? QueueAnswer::Stopped : QueueAnswer::Accepted;
    reply.jobId = id;
    return reply;
}

QueueReply Submit(const QueueJob &job)
{
    // The server first: a server that does not answer is told apart from a
    // printer it does not know (the library answers both with "not found").
    // The reason names the server asked: the connection's own error says
    // little (a local socket that is gone gives "Host is down").
    const QString server = QString::fromUtf8(cupsServer());
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
    if (!http)
        return {QueueAnswer::ServerDown, server, 0};
    const QueueReply reply = SubmitOn(http, job);
    httpClose(http);
    return reply;
}

} // namespace

QStringList PrintQueueNames()
{
    return ListHook() ? ListHook()() : AskedNames();
}

QueueReply SubmitToPrintQueue(const QueueJob &job)
{
    return SubmitHook() ? SubmitHook()(job) : Submit(job);
}

void SetPrintQueueListHook(PrintQueueListHook hook)
{
    ListHook() = std::move(hook);
}

void SetPrintQueueHook(PrintQueueHook hook)
{
    SubmitHook() = std::move(hook);
}

} // namespace vx
