#pragma once
// The printer set-up dialog: where the pages go (a printer of the print
// system, or a PDF file with its name, or a new file for every print), the
// paper and the orientation.
// Confirming applies the choice to the program's printer.  Tests answer the
// dialog through a hook instead of running it.

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vx {

class TPrinterSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPrinterSetupDialog(QWidget *parent = nullptr);

    // Texts in the language (1 Russian, 2 English).
    void setLanguage(int language);
    // The dialog's help context (F1 and the Help button).
    void setHelpContext(int context);

    // Shows the printer's present settings, runs the dialog and applies the
    // choice when the user confirms it.  True when confirmed.
    bool Execute();

    // Lists the print system's printers as they are now, then the PDF file.
    void FillDestinations();
    // Fills the controls from the printer / applies them to it.  A printer
    // of the print system that is no longer listed is named in `Gone`.
    void LoadFromPrinter();
    void ApplyToPrinter();

    // The index of the PDF file among the destinations (the last one).
    int PdfIndex() const;
    // Chooses the PDF file with that name as the destination (an empty name:
    // a new file for every print).
    void choosePdf(const QString &fileName);

    QComboBox *Destination = nullptr;
    QLineEdit *FileName = nullptr;
    QPushButton *Browse = nullptr;
    QComboBox *Paper = nullptr;
    QRadioButton *Portrait = nullptr;
    QRadioButton *Landscape = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *HelpBtn = nullptr;
    QLabel *Gone = nullptr;

private:
    void updateFileRow();
    void browse();

    QLabel *m_destinationLabel = nullptr;
    QLabel *m_fileLabel = nullptr;
    QLabel *m_paperLabel = nullptr;
    QLabel *m_orientationLabel = nullptr;
    QString m_gone;
    int m_language = 1;
    int m_helpContext = 0;
};

// Tests: Execute hands its dialog, filled from the printer, to the hook
// instead of running it; the hook sets the controls and answers whether the
// choice is confirmed.  An empty hook runs the dialog again.
using PrinterSetupHook = std::function<bool(TPrinterSetupDialog &dialog)>;
void SetPrinterSetupHook(PrinterSetupHook hook);

} // namespace vx
