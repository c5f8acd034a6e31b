// setup_vx: installs Vobrenix from its distribution folder; with the single
// argument UNINSTALL, run from the installation folder, removes it again.

#include "setup/formmain.h"
#include "setup/setupglobals.h"

#include <QApplication>

#include <exception>

namespace {

// An error escaping an event handler of any window ends the program with a
// message instead of leaving the borderless backdrop behind.
class SetupApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &e) {
            fail(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            fail(QStringLiteral("unknown error"));
        }
        return false;
    }

private:
    void fail(const QString &what)
    {
        static bool reported = false;
        if (!reported) {
            reported = true;
            setupvx::ReportFatalError(what);
        }
        exit(1);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    SetupApplication app(argc, argv);
    QApplication::setApplicationName(setupvx::AppTitle);

    // The program's own full name, whatever it was started by.
    QStringList arguments = QApplication::arguments();
    arguments[0] = QApplication::applicationFilePath();
    setupvx::TFormMain form(arguments);
    form.showMaximized();
    const int status = app.exec();
    return status != 0 ? status : form.ExitStatus();
}
