/*
 * Paints the backdrop and drives the whole run. A one-shot timer starts runFlow once the event
 * loop is up; it removes the product or lets install() go through agreement, folder, log, copy,
 * menu group and engine step, one after the other. SourceDir, TargetDir and the current log are
 * globals that carry results from step to step. m_exitStatus becomes 1 when the product is not
 * installed or removed, and main reads it after the event loop has ended.
 */
#include "setup/formmain.h"

#include "setup/dirchooser.h"
#include "setup/enginecheck.h"
#include "setup/formcopy.h"
#include "setup/formdde.h"
#include "setup/formlic.h"
#include "setup/messages.h"
#include "setup/setupglobals.h"
#include "setup/uninstall.h"
#include "setup/uninstalllog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <exception>

namespace setupvx {

TFormMain::TFormMain(const QStringList &arguments, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint), Label1(new QLabel(this)), Label2(new QLabel(this)),
      Label3(new QLabel(this)), Timer1(new QTimer(this)), m_arguments(arguments)
{
    setObjectName(QStringLiteral("FormMain"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::blue);
    setPalette(pal);
    setAutoFillBackground(true);

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(35);
    font.setBold(true);
    font.setItalic(true);
    const struct {
        QLabel *label;
        const char *name;
        QPoint at;
        QColor color;
    } labels[] = {
        {Label3, "Label3", {2, 2}, QColor(0, 0, 128)},
        {Label1, "Label1", {0, 0}, Qt::white},
        {Label2, "Label2", {1, 1}, QColor(192, 192, 192)},
    };
    // Stacked navy, white, silver: a silver title with a white edge above
    // and a navy shadow below.
    for (const auto &l : labels) {
        l.label->setObjectName(QLatin1String(l.name));
        l.label->setFont(font);
        QPalette lp = l.label->palette();
        lp.setColor(QPalette::WindowText, l.color);
        l.label->setPalette(lp);
        l.label->setAttribute(Qt::WA_TranslucentBackground);
        l.label->move(l.at);
        // The labels were made in the order 1, 2, 3, so raising them in table order is what puts
        // navy lowest and silver on top.
        l.label->raise();
    }

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TFormMain::Timer1Timer);
    Timer1->start();
    FormCreate();
}

QImage TFormMain::Gradient(int width, int height)
{
    // At least 1 by 1, since a painter cannot draw on a null image.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    QPainter p(&image);
    const auto mulDiv = [](qint64 a, qint64 b, qint64 c) { return int((a * b + c / 2) / c); };
    for (int i = 0; i < 256; ++i) {
        // Each band starts where the one above ends, so rounding leaves no gap. At height 1080
        // band 0 covers rows 0 to 3 and band 1 rows 4 to 7; the last ends at 1080. Below 256 rows
        // some bands are empty: at height 100 band 0 runs from 0 to 0.
        const int top = mulDiv(i, image.height(), 256);
        const int bottom = mulDiv(i + 1, image.height(), 256);
        p.fillRect(QRect(0, top, image.width(), bottom - top), QColor(0, 0, 255 - i));
    }
    return image;
}

// Runs from the constructor and again on every resize, so it must stay repeatable and must not
// resize the window itself.
void TFormMain::FormCreate()
{
    setWindowTitle(AppTitle);
    for (QLabel *l : {Label1, Label2, Label3}) {
        l->setText(AppTitle);
        l->adjustSize();
    }
    Image1 = Gradient(width(), height());
    update();
}

void TFormMain::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, Image1);
}

void TFormMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormCreate();
}

QString TFormMain::FolderHelpText()
{
    const QChar q(34);
    return QStringLiteral("You must select the directory for Vobrenix.") + QChar(10)
           + QStringLiteral("You can browse it (fields ") + q + QStringLiteral("Directories") + q
           + QStringLiteral(" and ") + q + QStringLiteral("Drives") + q + QStringLiteral(") or") + QChar(10)
           + QStringLiteral("type its name by keyboard (field ") + q + QStringLiteral("Directory Name") + q
           + QStringLiteral(").") + QChar(10)
           + QStringLiteral("Nonexisting directory will be created, but its name must be valid!");
}

void TFormMain::MyHelp(int context)
{
    // Only the low 16 bits count: 1 and 0x10001 show the text, 2 does nothing.
    if ((context & 0xFFFF) == 1)
        ShowMessage(FolderHelpText());
}

void TFormMain::Timer1Timer()
{
    Timer1->stop();
    // Errors thrown in the modal windows' event handlers meet SetupApplication::notify first;
    // these catches take what runFlow throws itself, so that close() is still reached.
    try {
        runFlow();
    } catch (const std::exception &e) {
        m_exitStatus = 1;
        ReportFatalError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        m_exitStatus = 1;
        ReportFatalError(QStringLiteral("unknown error"));
    }
    close();
}

void TFormMain::runFlow()
{
    SetChooserHelpHandler(&TFormMain::MyHelp);
    const QString program = m_arguments.isEmpty() ? QCoreApplication::applicationFilePath() : m_arguments.first();
    // The folder of the running program: the distribution when installing, the installation folder
    // when removing. The slash at the end matters, as file names are appended directly.
    SourceDir = WithTrailingSlash(QFileInfo(program).absolutePath());

    // Matched exactly, capitals included; Uninstall runs only after a Yes.
    if (m_arguments.size() > 1 && m_arguments[1] == QLatin1String("UNINSTALL")) {
        // Declined or refused, the product stays: not what the run was for.
        const bool removed =
            MessageDlg(QStringLiteral("Are you sure to remove Vobrenix?"), MsgKind::Warning, mbYes | mbNo, 0) == mbYes
            && Uninstall(SourceDir);
        if (!removed)
            m_exitStatus = 1;
        return;
    }
    install();
}

bool TFormMain::chooseFolder(bool &created)
{
    // Only a choice or Cancel leaves the loop; a failed selection is reported and asked again, and
    // TargetDir is set only by a choice.
    for (;;) {
        QString dir;
        switch (SelectDirectory(dir, SelectOptions{true, 1}, &created)) {
        case SelectResult::Chosen: TargetDir = WithTrailingSlash(dir); return true;
        case SelectResult::Cancelled: return false;
        case SelectResult::Failed: ShowMessage(QStringLiteral("Invalid selection")); break;
        }
    }
}

void TFormMain::notInstalled()
{
    m_exitStatus = 1;
    ShowMessage(QStringLiteral("Vobrenix NOT installed"));
}

void TFormMain::install()
{
    {
        TFormLic lic(this);
        if (lic.exec() != QDialog::Accepted)
            return notInstalled();
    }

    TargetDir.clear();
    bool created = false;
    if (!chooseFolder(created))
        return notInstalled();

    // The log comes before the copy, as each copied file is entered in it and saved at once.
    if (!StartLog()) {
        ShowMessage(QStringLiteral("Cannot write into ") + TargetDir);
        // Only a folder made during this run is taken back, and rmdir removes it only if it is
        // empty.
        if (created)
            QDir().rmdir(QDir::cleanPath(TargetDir));
        return notInstalled();
    }

    {
        TFormCopy copy(this);
        copy.Image1 = Image1;
        if (copy.exec() != QDialog::Accepted)
            return notInstalled();
    }
    {
        TFormDDE group(this);
        group.exec();
    }
    RunEngineStep();
}

// Only shows the message; the callers end the run, Timer1Timer by close() and SetupApplication by
// exit(1).
void ReportFatalError(const QString &what)
{
    ShowMessage(QStringLiteral("Setup stopped by an error: ") + what + QStringLiteral(".\nVobrenix NOT installed"));
}

} // namespace setupvx
