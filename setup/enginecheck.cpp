/*
 * Checks for the database driver and starts the installation of its package when it is missing or
 * the user wants it again. RunEngineStep stores that decision in ReinstallBde, searches the source
 * folders with FindBdeSetup and hands the first find to OpenInstaller. If they hold no package,
 * TFormDirs asks for a folder and goes through the same two functions. The two hooks replace the
 * driver test and the start of the installer for as long as they are set.
 */
#include "setup/enginecheck.h"

#include "setup/debversion.h"
#include "setup/dialoglayout.h"
#include "setup/dirchooser.h"
#include "setup/messages.h"
#include "setup/setupglobals.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QStandardPaths>

namespace setupvx {

const QString EngineName = QStringLiteral("QSQLITE");
const QString EnginePackage = QStringLiteral("libqt6sql6-sqlite");
const QString EngineDownloadURL = QStringLiteral("https://packages.debian.org/bookworm/libqt6sql6-sqlite");

namespace {

// While this is empty, IsBdeInstalled asks Qt itself.
std::function<bool()> &engineHook()
{
    static std::function<bool()> h;
    return h;
}

std::function<void(const QString &, const QStringList &)> &installerHook()
{
    static std::function<void(const QString &, const QStringList &)> h;
    return h;
}

} // namespace

QString EngineTextA()
{
    return QStringLiteral("Vobrenix requires Qt SQLite database driver (QSQLITE).\n"
                          "Your system already contain this powerful library.\n"
                          "But if you have any reasons to change QSQLITE version...\n"
                          "           REINSTALL QSQLITE?");
}

QString EngineTextB()
{
    return QStringLiteral("Vobrenix requires Qt SQLite database driver (QSQLITE).\n"
                          "QSQLITE's setup will be started now.");
}

QString EngineTextC()
{
    return QStringLiteral("QSQLITE not installed - Vobrenix will not work properly! "
                          "Last QSQLITE version may be found at ")
           + EngineDownloadURL;
}

void SetEngineCheckHook(std::function<bool()> hook)
{
    engineHook() = std::move(hook);
}

void SetInstallerHook(std::function<void(const QString &, const QStringList &)> hook)
{
    installerHook() = std::move(hook);
}

bool IsBdeInstalled()
{
    if (engineHook())
        return engineHook()();
    // Asks only whether Qt offers a driver of this name; no database is opened.
    return QSqlDatabase::isDriverAvailable(EngineName);
}

// An empty dir means the current directory. cmd is written only on success, as an absolute path.
bool FindBdeSetup(const QString &dir, QString &cmd)
{
    const QDir folder(dir.isEmpty() ? QDir::currentPath() : dir);
    // The underscore after the package name keeps out packages whose names merely begin the same
    // way.
    const QStringList packages =
        folder.entryList({EnginePackage + QStringLiteral("_*.deb")}, QDir::Files | QDir::Readable, QDir::Name);
    // The newest version; of two files of one version, the last by name.
    QString newest;
    // Sorting by name is not enough, as it puts 6.4.10 before 6.4.9; the version comparison picks
    // 6.4.10. With >= an equal version replaces the earlier one, so of two files differing only in
    // _amd64 and _arm64 the latter is taken.
    for (const QString &p : packages)
        if (newest.isEmpty()
            || CompareDebianVersions(DebianFileVersion(p, EnginePackage), DebianFileVersion(newest, EnginePackage))
                   >= 0)
            newest = p;
    if (newest.isEmpty())
        return false;
    cmd = QDir::cleanPath(folder.absoluteFilePath(newest));
    return true;
}

void OpenInstaller(const QString &packageFile)
{
    const QString program = QStringLiteral("xdg-open");
    const QStringList arguments{QFileInfo(packageFile).absoluteFilePath()};
    // The hook comes before the search for the program, so it is called even where xdg-open is not
    // installed.
    if (installerHook()) {
        installerHook()(program, arguments);
        return;
    }
    // Its outcome is the installer's own business.
    const QString found = QStandardPaths::findExecutable(program);
    // Started detached: setup goes on without waiting for the installer to end. Nothing is started
    // when the program is not found.
    if (!found.isEmpty())
        QProcess::startDetached(found, arguments);
}

void RunEngineStep()
{
    if (IsBdeInstalled()) {
        // With the driver present the user decides; without it the step goes ahead after a mere
        // notice.
        ReinstallBde = MessageDlg(EngineTextA(), MsgKind::Information, mbYes | mbNo, 0) == mbYes;
    } else {
        ReinstallBde = true;
        ShowMessage(EngineTextB());
    }
    if (!ReinstallBde)
        return;

    // Searched in this order: DISK1 beside the source folder, DISK1 inside it, then the folder
    // itself. SourceDir must end in a slash for the joins to work: /media/cd/DISK0/ gives
    // /media/cd/DISK1/ first. cleanPath drops the final slash, hence WithTrailingSlash.
    const QString places[] = {
        WithTrailingSlash(QDir::cleanPath(SourceDir + QStringLiteral("../DISK1"))),
        SourceDir + QStringLiteral("DISK1/"),
        SourceDir,
    };
    for (const QString &place : places) {
        QString cmd;
        // The first folder with a package wins, even if a later one holds a newer version.
        if (FindBdeSetup(place, cmd)) {
            OpenInstaller(cmd);
            return;
        }
    }

    TFormDirs dirs;
    // An accepted dialog has already handed a package over, so no warning follows. Otherwise the
    // driver is tested again, as it may have been there from the start when only a reinstallation
    // was asked for.
    if (dirs.exec() != QDialog::Accepted && !IsBdeInstalled())
        ShowMessage(EngineTextC());
}

TFormDirs::TFormDirs(QWidget *parent)
    : QDialog(parent), Label1(new QLabel(QStringLiteral("Insert DISK1 or select directory with QSQLITE setup"), this)),
      Edit1(new QLineEdit(QStringLiteral("/media/"), this)), Button1(new QPushButton(QStringLiteral("Browse"), this)),
      BitBtn1(new QPushButton(QStringLiteral("OK"), this)), BitBtn2(new QPushButton(QStringLiteral("Abort"), this))
{
    setObjectName(QStringLiteral("FormDirs"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Button1->setObjectName(QStringLiteral("Button1"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    setWindowTitle(AppTitle);

    auto *row = new QHBoxLayout;
    row->addWidget(Edit1, 1);
    row->addWidget(Button1);
    LayOutDialog(this, Label1, row, {BitBtn1, BitBtn2});
    resize(435, 136);

    // Lets the Enter key press OK.
    BitBtn1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TFormDirs::Button1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormDirs::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(ModalAbort); });
}

void TFormDirs::Button1Click()
{
    QString dir = Edit1->text();
    // The default options neither create folders nor show a Help button; unless an existing folder
    // is chosen, the field keeps its text.
    if (SelectDirectory(dir, SelectOptions{}) == SelectResult::Chosen)
        Edit1->setText(WithTrailingSlash(dir));
}

void TFormDirs::BitBtn1Click()
{
    const QString dir = WithTrailingSlash(Edit1->text());
    QString cmd;
    if (FindBdeSetup(dir, cmd)) {
        OpenInstaller(cmd);
        accept();
        return;
    }
    // The dialog stays open after this message, so another folder can be tried.
    ShowMessage(QStringLiteral("Invalid Disk1"));
}

} // namespace setupvx
