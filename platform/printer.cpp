#include "platform/printer.h"

#include <QCoreApplication>
#include <QDir>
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

void FreePrinter()
{
    delete Instance();
    Instance() = nullptr;
}

} // namespace

QString DefaultPdfFileName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("vobrenix.pdf"));
}

QPrinter &Printer()
{
    QPrinter *&p = Instance();
    if (!p) {
        p = new QPrinter(QPrinter::HighResolution);
        p->setPageOrientation(QPageLayout::Portrait);
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull() || info.printerName().isEmpty())
            SetPrinterToPdf(DefaultPdfFileName());
        if (QCoreApplication::instance())
            qAddPostRoutine(FreePrinter);
    }
    return *p;
}

bool PrinterIsPdf()
{
    return Printer().outputFormat() == QPrinter::PdfFormat;
}

QString PrinterDestination()
{
    QPrinter &p = Printer();
    return p.outputFormat() == QPrinter::PdfFormat ? p.outputFileName() : p.printerName();
}

void SetPrinterToSystem(const QString &printerName)
{
    QPrinter &p = Printer();
    p.setOutputFileName(QString());
    p.setOutputFormat(QPrinter::NativeFormat);
    p.setPrinterName(printerName);
}

void SetPrinterToPdf(const QString &pdfFile)
{
    QPrinter &p = Printer();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(pdfFile);
}

} // namespace vx
