#pragma once
// The database engine check: the program needs the SQLite driver of Qt.
// When it is missing, or when the user asks to reinstall it, the driver's
// Debian package is looked for beside the distribution and opened with the
// desktop's package installer.

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace setupvx {

extern const QString EngineName;
extern const QString EnginePackage;
extern const QString EngineDownloadURL;
QString EngineTextA();
QString EngineTextB();
QString EngineTextC();

// Whether the driver is available to the installed program.
bool IsBdeInstalled();
// The installer in Dir (a folder ending in "/", or empty for the current
// folder): the driver's package file; Cmd gets its full name.
bool FindBdeSetup(const QString &dir, QString &cmd);
// Opens the package file with the desktop's package installer, without a
// shell, and returns at once.
void OpenInstaller(const QString &packageFile);

// Hooks for tests: the engine check's answer, and the installer launch.
void SetEngineCheckHook(std::function<bool()> hook);
void SetInstallerHook(std::function<void(const QString &program, const QStringList &arguments)> hook);

// The engine step of the setup flow.
void RunEngineStep();

class TFormDirs : public QDialog {
    Q_OBJECT
public:
    explicit TFormDirs(QWidget *parent = nullptr);
    // The result of Abort.
    static constexpr int ModalAbort = 3;

    QLabel *Label1;
    QLineEdit *Edit1;
    QPushButton *Button1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

    void Button1Click();
    void BitBtn1Click();
};

} // namespace setupvx
