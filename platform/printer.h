#pragma once
// The program's printer: one QPrinter shared by the report, its preview and
// the printer set-up.  Its destination is a printer of the print system
// (CUPS) or a PDF file; without any printer it starts as a PDF file.

#include <QString>

class QPrinter;

namespace vx {

// The printer, made on first use and freed when the application ends.
QPrinter &Printer();

// Where the printer sends its pages, as the set-up shows it: the print
// system's printer name, or the PDF file's name.
bool PrinterIsPdf();
QString PrinterDestination();
// The PDF file a printer starts with when there is no other printer: the
// user's documents folder (else the home folder), "vobrenix.pdf".
QString DefaultPdfFileName();

// Sends the pages to the named printer of the print system, or to the PDF
// file when `pdfFile` is not empty.
void SetPrinterToSystem(const QString &printerName);
void SetPrinterToPdf(const QString &pdfFile);

} // namespace vx
