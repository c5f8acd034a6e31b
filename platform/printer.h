#pragma once
// The program's printer: one QPrinter shared by the report, its preview and
// the printer set-up.  Its destination is a printer of the print system
// (CUPS) or a PDF file; without any printer it starts as a PDF file.

#include <QString>

class QDateTime;
class QPrinter;

namespace vx {

// The printer, made on first use and freed when the application ends.
QPrinter &Printer();

// Where the printer sends its pages, as the set-up shows it: the print
// system's printer name, or the PDF file the user chose (empty when every
// print gets a new file).
bool PrinterIsPdf();
QString PrinterDestination();
// The print system's printer chosen (empty for a PDF file).
QString PrinterQueue();
// The PDF file the user chose (empty when every print gets a new file).
QString ChosenPdfFile();

// The folder new PDF files go to: the user's documents folder, else the
// home folder.
QString PdfFolder();
// A name for a new PDF file in the folder, made from the time and never that
// of an existing file: "vobrenix-2024-03-05-142501.pdf", then "-2", "-3" ...
QString NewPdfFileName(const QDateTime &when);

// Sends the pages to the named printer of the print system, or to the PDF
// file; an empty `pdfFile` gives every print a new file in PdfFolder().
void SetPrinterToSystem(const QString &printerName);
void SetPrinterToPdf(const QString &pdfFile);

} // namespace vx
