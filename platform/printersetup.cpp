/*
 * Carries the shared printer's settings into a set of controls and back. Execute drives one round:
 * it lists the destinations afresh, loads the printer's state, runs the dialog or the hook, and
 * writes the controls to the printer after a confirmation. The PDF entry is kept last in the
 * destination list, and PdfIndex, the file row and ApplyToPrinter rely on that place. setLanguage
 * also writes texts that depend on the current state, so filling and loading both call it again.
 */
#include "platform/printersetup.h"

#include "platform/dialogframe.h"
#include "platform/messagebox.h"
#include "platform/printer.h"
#include "platform/printqueue.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace vx {

namespace {

PrinterSetupHook &Hook()
{
    static PrinterSetupHook hook;
    return hook;
}

// The order is that of the list shown; the first entry, A4, is also what LoadFromPrinter falls
// back to.
const QPageSize::PageSizeId Papers[] = {QPageSize::A4, QPageSize::A5, QPageSize::A3, QPageSize::Letter,
                                        QPageSize::Legal};

// Any language other than 2 gives the Russian text.
QString Text(int language, const char *russian, const char *english)
{
    return QString::fromUtf8(language == 2 ? english : russian);
}

} // namespace

void SetPrinterSetupHook(PrinterSetupHook hook)
{
    Hook() = std::move(hook);
}

// Creates the controls without most of their captions; those come from setLanguage, which
// FillDestinations calls. That call therefore stays last, when every label and button exists.
TPrinterSetupDialog::TPrinterSetupDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrinterSetupDialog1"));
    SetDialogFrame(this);

    m_destinationLabel = new QLabel(this);
    Destination = new QComboBox(this);
    Destination->setObjectName(QStringLiteral("Destination"));
    Gone = new QLabel(this);
    Gone->setObjectName(QStringLiteral("Gone"));
    Gone->setWordWrap(true);
    Gone->setStyleSheet(QStringLiteral("color: red"));
    Gone->hide();

    m_fileLabel = new QLabel(this);
    FileName = new QLineEdit(this);
    FileName->setObjectName(QStringLiteral("FileName"));
    FileName->setMinimumWidth(280);
    Browse = new QPushButton(QStringLiteral("..."), this);
    Browse->setObjectName(QStringLiteral("Browse"));
    // An auto-default button would take over Enter when focused; here Enter stays with OK.
    Browse->setAutoDefault(false);

    m_paperLabel = new QLabel(this);
    Paper = new QComboBox(this);
    Paper->setObjectName(QStringLiteral("Paper"));
    // The page size id travels as item data, so loading and applying do not depend on the
    // displayed name.
    for (QPageSize::PageSizeId id : Papers)
        Paper->addItem(QPageSize::name(id), int(id));

    m_orientationLabel = new QLabel(this);
    Portrait = new QRadioButton(this);
    Portrait->setObjectName(QStringLiteral("Portrait"));
    Landscape = new QRadioButton(this);
    Landscape->setObjectName(QStringLiteral("Landscape"));

    OKBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    HelpBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), QString(), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(m_destinationLabel, 0, 0);
    grid->addWidget(Destination, 0, 1, 1, 2);
    grid->addWidget(Gone, 1, 1, 1, 2);
    grid->addWidget(m_fileLabel, 2, 0);
    grid->addWidget(FileName, 2, 1);
    grid->addWidget(Browse, 2, 2);
    grid->addWidget(m_paperLabel, 3, 0);
    grid->addWidget(Paper, 3, 1, 1, 2);
    grid->addWidget(m_orientationLabel, 4, 0);
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(Portrait);
    orientation->addWidget(Landscape);
    orientation->addStretch();
    grid->addLayout(orientation, 4, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The window keeps to its size hint, so it grows or shrinks as the Gone row is shown or
    // hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Destination, &QComboBox::currentIndexChanged, this, &TPrinterSetupDialog::updateFileRow);
    connect(Browse, &QPushButton::clicked, this, &TPrinterSetupDialog::browse);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The context is read at the click, so one set after construction is used.
    connect(HelpBtn, &QPushButton::clicked, this, [this] { InvokeHelp(m_helpContext); });
    FillDestinations();
}

void TPrinterSetupDialog::setLanguage(int language)
{
    m_language = language;
    setWindowTitle(Text(language, "Настройка принтера", "Printer setup"));
    m_destinationLabel->setText(Text(language, "Куда печатать:", "Print to:"));
    // The PDF entry is added without a caption and gets it here, so the list must already be
    // filled.
    Destination->setItemText(PdfIndex(), Text(language, "Файл PDF", "A PDF file"));
    m_fileLabel->setText(Text(language, "Имя файла:", "File name:"));
    FileName->setPlaceholderText(Text(language, "новый файл при каждой печати", "a new file for every print"));
    if (!m_gone.isEmpty())
        Gone->setText(Text(language, "Принтера \"%1\" больше нет в системе печати. Выберите, куда печатать.",
                           "The printer \"%1\" is no longer in the print system. Choose where to print.")
                          .arg(m_gone));
    m_paperLabel->setText(Text(language, "Бумага:", "Paper:"));
    m_orientationLabel->setText(Text(language, "Ориентация:", "Orientation:"));
    Portrait->setText(Text(language, "Книжная", "Portrait"));
    Landscape->setText(Text(language, "Альбомная", "Landscape"));
    CancelBtn->setText(Text(language, "Отмена", "Cancel"));
    HelpBtn->setText(Text(language, "&Справка", "&Help"));
}

void TPrinterSetupDialog::setHelpContext(int context)
{
    m_helpContext = context;
    setProperty("helpContext", context);
}

void TPrinterSetupDialog::FillDestinations()
{
    // Clearing and adding items moves the current index, which would run updateFileRow on a
    // half-filled list. With the signal held back, the file row is left for LoadFromPrinter to
    // update.
    const QSignalBlocker blocker(Destination);
    Destination->clear();
    // The queue name is also stored as data, which LoadFromPrinter searches and ApplyToPrinter
    // passes on.
    for (const QString &name : PrintQueueNames())
        Destination->addItem(name, name);
    Destination->addItem(QString()); // the PDF file, captioned by the language
    setLanguage(m_language);
}

// With two queues listed the count is 3 and the PDF entry is 2; with none it is 0, the sole entry.
int TPrinterSetupDialog::PdfIndex() const
{
    return Destination->count() - 1;
}

void TPrinterSetupDialog::choosePdf(const QString &fileName)
{
    Destination->setCurrentIndex(PdfIndex());
    FileName->setText(fileName);
}

// Disabling keeps the typed name, so it is still there when the user switches back to PDF;
// ApplyToPrinter ignores it for a queue.
void TPrinterSetupDialog::updateFileRow()
{
    const bool pdf = Destination->currentIndex() == PdfIndex();
    FileName->setEnabled(pdf);
    Browse->setEnabled(pdf);
}

void TPrinterSetupDialog::browse()
{
    const QString start = FileName->text().isEmpty() ? PdfFolder() : FileName->text();
    const QString name = QFileDialog::getSaveFileName(this, windowTitle(), start, QStringLiteral("PDF (*.pdf)"));
    // A cancelled file dialog returns an empty name, and the one already entered stays.
    if (!name.isEmpty())
        FileName->setText(name);
}

// Expects a list filled beforehand, since the printer's queue is looked up in it. A queue not
// found there is remembered in m_gone, which drives the red notice.
void TPrinterSetupDialog::LoadFromPrinter()
{
    QPrinter &p = Printer();
    m_gone.clear();
    if (PrinterIsPdf()) {
        choosePdf(ChosenPdfFile());
    } else {
        const int i = Destination->findData(PrinterQueue());
        if (i < 0)
            m_gone = PrinterQueue();
        // For a missing queue the first entry is selected: the first listed queue, or the PDF file
        // when there are no queues.
        Destination->setCurrentIndex(i >= 0 ? i : 0);
        FileName->clear();
    }
    Gone->setVisible(!m_gone.isEmpty());
    // Run again because the notice contains the name just put in m_gone.
    setLanguage(m_language);
    // Called directly because the combo box signals only a changed index; choosing the entry that
    // is already current would leave the row as it was.
    updateFileRow();
    const int paper = Paper->findData(int(p.pageLayout().pageSize().id()));
    // A size outside the list shows as A4.
    Paper->setCurrentIndex(paper >= 0 ? paper : 0);
    const bool portrait = p.pageLayout().orientation() == QPageLayout::Portrait;
    Portrait->setChecked(portrait);
    // The two buttons exclude each other, and Qt ignores unchecking the checked one. When changing
    // to landscape it is this call that clears Portrait.
    Landscape->setChecked(!portrait);
}

// The destination is set before paper and orientation, because changing the printer or output
// format can alter the page layout.
void TPrinterSetupDialog::ApplyToPrinter()
{
    // Trimming makes a name of blanks count as empty, which means a new file for every print.
    if (Destination->currentIndex() == PdfIndex())
        SetPrinterToPdf(FileName->text().trimmed());
    else
        SetPrinterToSystem(Destination->currentData().toString());
    QPrinter &p = Printer();
    p.setPageSize(QPageSize(QPageSize::PageSizeId(Paper->currentData().toInt())));
    p.setPageOrientation(Landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool TPrinterSetupDialog::Execute()
{
    // The print system's printers as they are now: some may have come or
    // gone since the last set-up.
    FillDestinations();
    // Comes after the refill, which discards the previous selection.
    LoadFromPrinter();
    // The hook receives the dialog already loaded, and its answer counts like OK or Cancel.
    const bool ok = Hook() ? Hook()(*this) : exec() == QDialog::Accepted;
    // On a refusal the controls keep their edits but the printer is not touched; the next Execute
    // loads them anew.
    if (ok)
        ApplyToPrinter();
    return ok;
}

} // namespace vx
