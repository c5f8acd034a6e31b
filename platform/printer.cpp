#include "platform/printer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace vx {

namespace {

QPrinter *&Instance()
{
    static QPrinter *printer = nullptr;
    return printer;
}

// Kept here rather than read from the QPrinter: Qt turns a printer whose
// name the print system no longer knows into a PDF printer without a word.
struct Destination {
    QString queue;
    QString pdfFile;
};

Destination &Chosen()
{
    static Destination destination;
    return destination;
}

void FreePrinter()
{
    delete Instance();
    Instance() = nullptr;
}

} // namespace

QString PdfFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return folder;
}

QString NewPdfFileName(const QDateTime &when)
{
    const QDir folder(PdfFolder());
    const QString stem = QStringLiteral("vobrenix-") + when.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString name = folder.filePath(stem + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = folder.filePath(stem + QStringLiteral("-%1.pdf").arg(n));
    return name;
}

QPrinter &Printer()
{
    QPrinter *&p = Instance();
    if (!p) {
        p = new QPrinter(QPrinter::HighResolution);
        p->setPageOrientation(QPageLayout::Portrait);
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull() || info.printerName().isEmpty())
            SetPrinterToPdf(QString());
        else
            Chosen().queue = info.printerName();
        if (QCoreApplication::instance())
            qAddPostRoutine(FreePrinter);
    }
    return *p;
}

bool PrinterIsPdf()
{
    Printer();
    return Chosen().queue.isEmpty();
}

QString PrinterDestination()
{
    return PrinterIsPdf() ? Chosen().pdfFile : Chosen().queue;
}

QString PrinterQueue()
{
    Printer();
    return Chosen().queue;
}

QString ChosenPdfFile()
{
    Printer();
    return Chosen().queue.isEmpty() ? Chosen().pdfFile : QString();
}

void SetPrinterToSystem(const QString &printerName)
{
    QPrinter &p = Printer();
    Chosen().queue = printerName;
    p.setOutputFileName(QString());
    p.setOutputFormat(QPrinter::NativeFormat);
    p.setPrinterName(printerName);
}

void SetPrinterToPdf(const QString &pdfFile)
{
    QPrinter &p = Printer();
    Chosen() = {QString(), pdfFile};
    // An empty file name turns a QPrinter back to the print system's
    // format, so it is set before the PDF format rather than after.
    if (pdfFile.isEmpty()) {
        p.setOutputFileName(QString());
        p.setOutputFormat(QPrinter::PdfFormat);
    } else {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdfFile);
    }
}

} // namespace vx
