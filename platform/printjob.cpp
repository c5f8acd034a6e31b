#include "platform/printjob.h"

#include "platform/printer.h"

#include <QDateTime>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

namespace vx {

namespace {

// Draws the pages; false when the printer refused to start or to finish.
bool Draw(QPrinter &printer, const std::function<void(QPainter &)> &draw)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    draw(painter);
    const bool ended = painter.end();
    return ended && printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
}

// The PDF file: the one the user chose, else a new one that no print has
// written before and nothing else holds.
PrintOutcome ToFile(QPrinter &printer, const QString &title, const std::function<void(QPainter &)> &draw)
{
    PrintOutcome out;
    const QString chosen = ChosenPdfFile();
    const bool fresh = chosen.isEmpty();
    out.destination = fresh ? NewPdfFileName(QDateTime::currentDateTime()) : chosen;
    if (fresh) {
        // Taken at once, so that no other file of that name can appear
        // between the choice of the name and the writing.
        QFile reserved(out.destination);
        if (!reserved.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            out.answer = QueueAnswer::Refused;
            out.reason = reserved.errorString();
            return out;
        }
    }
    const auto restore = [&] {
        SetPrinterToPdf(chosen);
        if (fresh && out.answer != QueueAnswer::Accepted)
            QFile::remove(out.destination);
    };
    printer.setOutputFileName(out.destination);
    printer.setDocName(title);
    try {
        if (!Draw(printer, draw))
            out.answer = QueueAnswer::Refused;
    } catch (...) {
        out.answer = QueueAnswer::Refused;
        restore();
        throw;
    }
    restore();
    return out;
}

// A print system's printer: the pages go into a temporary PDF laid out as on
// that printer, which the queue is handed with the title.
PrintOutcome ToQueue(QPrinter &printer, const QString &queue, const QString &title,
                     const std::function<void(QPainter &)> &draw)
{
    PrintOutcome out;
    out.toFile = false;
    out.destination = queue;
    QTemporaryDir folder;
    if (!folder.isValid()) {
        out.answer = QueueAnswer::Refused;
        out.reason = folder.errorString();
        return out;
    }
    const QString file = folder.filePath(QStringLiteral("sheet.pdf"));
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(file);
    pdf.setResolution(printer.resolution());
    pdf.setPageLayout(printer.pageLayout());
    pdf.setDocName(title);
    pdf.setCreator(QStringLiteral("Vobrenix"));
    if (!Draw(pdf, draw)) {
        out.answer = QueueAnswer::Refused;
        return out;
    }
    const QueueReply reply = SubmitToPrintQueue({queue, file, title, printer.pageLayout().pageSize().key()});
    out.answer = reply.answer;
    out.reason = reply.reason;
    out.jobId = reply.jobId;
    return out;
}

} // namespace

PrintOutcome PrintPages(QPrinter &printer, const QString &title, const std::function<void(QPainter &)> &draw)
{
    const QString queue = PrinterQueue();
    return queue.isEmpty() ? ToFile(printer, title, draw) : ToQueue(printer, queue, title, draw);
}

} // namespace vx
