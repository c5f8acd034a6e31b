/*
 * Copies the table of files into the installation folder while a modal window shows the paths and
 * a gauge. A one-shot timer starts the walk once exec() is running; for each row CopyDecisions
 * picks copy, skip or ask, and copyRow makes the folders, copies the file and logs it. SourceDir,
 * TargetDir and the current log are shared with the other setup steps and must be ready before the
 * window opens. The dialog ends Accepted after the last row, or Rejected when a failed row is not
 * retried.
 */
#include "setup/formcopy.h"

#include "setup/copyengine.h"
#include "setup/gauge.h"
#include "setup/installfiles.h"
#include "setup/manifest.h"
#include "setup/messages.h"
#include "setup/setupglobals.h"
#include "setup/uninstalllog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace setupvx {

TFormCopy::TFormCopy(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), Label1(new QLabel(QStringLiteral("From"), this)),
      Label2(new QLabel(this)), Label3(new QLabel(QStringLiteral("To"), this)), Label4(new QLabel(this)),
      Label5(new QLabel(QStringLiteral("File transfer"), this)), Gauge1(new TGauge(this)), Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("FormCopy"));
    setWindowTitle(AppTitle);
    setFixedSize(427, 147);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::blue);
    pal.setColor(QPalette::WindowText, Qt::yellow);
    setPalette(pal);
    setAutoFillBackground(true);

    const struct {
        QLabel *label;
        const char *name;
        QRect geometry;
    } labels[] = {
        {Label5, "Label5", QRect(8, 6, 390, 22)},   {Label1, "Label1", QRect(8, 34, 390, 18)},
        {Label2, "Label2", QRect(24, 52, 374, 18)}, {Label3, "Label3", QRect(8, 80, 390, 18)},
        {Label4, "Label4", QRect(24, 98, 374, 36)},
    };
    for (const auto &l : labels) {
        l.label->setObjectName(QLatin1String(l.name));
        l.label->setGeometry(l.geometry);
        l.label->setAttribute(Qt::WA_TranslucentBackground);
        l.label->setPalette(pal);
    }
    Label5->setAlignment(Qt::AlignCenter);
    QFont title = Label5->font();
    title.setBold(true);
    Label5->setFont(title);
    // QLabel guesses the format by default; plain text keeps a folder name that looks like markup
    // from being rendered as such.
    Label2->setTextFormat(Qt::PlainText);
    Label4->setTextFormat(Qt::PlainText);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setGeometry(405, 6, 16, 135);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TFormCopy::Timer1Timer);
    // Fires only inside the event loop of exec(), so the window is up before the copy starts and
    // done() has a running loop to end.
    Timer1->start();
}

void TFormCopy::paintEvent(QPaintEvent *event)
{
    if (!Image1.isNull()) {
        QPainter p(this);
        p.drawImage(rect(), Image1);
    }
    QDialog::paintEvent(event);
}

void TFormCopy::keyPressEvent(QKeyEvent *event)
{
    // The copy ends only through its own result, never by Escape.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void TFormCopy::showPaths(const QString &source, const QString &target)
{
    // A path too long for its label loses its middle, never its file name;
    // the whole path stays in the tooltip.
    for (const auto &[label, path] : {std::pair{Label2, source}, std::pair{Label4, target}}) {
        const QFontMetrics metrics(label->font());
        label->setText(metrics.elidedText(path, Qt::ElideMiddle, label->width()));
        label->setToolTip(path);
    }
}

// Works on the name from the table, relative to TargetDir, and goes down one level at a time:
// "help/en/index.html" gives "help", then "help/en", so a parent is made and logged before its
// child. A name without a folder has the path "." and needs nothing.
bool TFormCopy::makeFolders(const QString &target)
{
    const QString relative = QFileInfo(target).path();
    if (relative == QLatin1String("."))
        return true;
    QString sofar;
    for (const QString &part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        sofar = sofar.isEmpty() ? part : sofar + QLatin1Char('/') + part;
        const QString full = TargetDir + sofar;
        // A folder already there is not logged; a Retry also passes over those the failed attempt
        // made. A plain file of that name is no folder, so mkdir fails and the row with it.
        if (QFileInfo(full).isDir())
            continue;
        if (!QDir().mkdir(full))
            return false;
        CurrentLog().AddDir(sofar);
        if (!SaveCurrentLog())
            return false;
    }
    return true;
}

// The file is logged only after it has been copied. A log that cannot be saved fails the row too,
// so Retry then copies the file again.
bool TFormCopy::copyRow(int row, const QString &source, const QString &target, const FileCheck *check)
{
    const TInstallFile &file = InstallFiles[size_t(row)];
    if (!makeFolders(QLatin1String(file.Target)))
        return false;
    if (!CopyInstallFile(source, target, Gauge1, file.Executable, check))
        return false;
    CurrentLog().AddFile(QLatin1String(file.Target));
    return SaveCurrentLog();
}

void TFormCopy::Timer1Timer()
{
    Timer1->stop();
    CopyDecisions decisions;
    const DistributionManifest manifest = DistributionManifest::Load(SourceDir);
    for (int i = 0; i < InstallFileCount; ++i) {
        const TInstallFile &file = InstallFiles[size_t(i)];
        const QString source = SourceDir + QLatin1String(file.Source);
        const QString target = QDir::cleanPath(TargetDir + QLatin1String(file.Target));
        showPaths(source, target);
        QApplication::processEvents();

        bool copy = false;
        // With OUR.DB present and answered No, an existing MENDELEV.DB or CONFIG.DB is skipped
        // unasked, while a missing one is still copied.
        switch (decisions.decide(file, QFileInfo::exists(target))) {
        case CopyDecisions::Step::Copy: copy = true; break;
        case CopyDecisions::Step::Skip: copy = false; break;
        case CopyDecisions::Step::Ask: {
            const MsgResult answer =
                MessageDlg(QStringLiteral("File ") + target + QStringLiteral(" already exists. It contains ")
                               + QLatin1String(file.Contents) + QStringLiteral(". Replace this file?"),
                           MsgKind::Confirmation, mbYes | mbNo | mbAll, 0);
            // Any result but All or Yes counts as No, which keeps the existing file.
            copy = decisions.answer(answer == mbAll   ? CopyDecisions::Answer::All
                                    : answer == mbYes ? CopyDecisions::Answer::Yes
                                                      : CopyDecisions::Answer::No);
            break;
        }
        }
        QApplication::processEvents();
        if (!copy) {
            // Only an existing file is kept: the user's from now on, so the
            // uninstaller leaves it. Should the log not take it, the next
            // copy's log fails too and stops the install.
            if (CurrentLog().Files.removeAll(QLatin1String(file.Target)) > 0)
                SaveCurrentLog();
            continue;
        }
        // Installing into the distribution folder: the file is already where
        // it belongs, and copying it onto itself would only put it at risk.
        if (IsSameFile(source, target))
            continue;

        // Retry runs the whole row again, as often as the user likes; any other answer ends the
        // copy, leaving the earlier files in place with their log entries.
        while (!copyRow(i, source, target, manifest.find(QLatin1String(file.Source)))) {
            if (MessageDlg(QStringLiteral("File transfer ERROR"), MsgKind::Error, mbAbort | mbRetry, 0) != mbRetry) {
                done(QDialog::Rejected);
                // done() only hides the window and sets its result; without the return the loop
                // would go on copying.
                return;
            }
        }
    }
    done(QDialog::Accepted);
}

} // namespace setupvx
