#pragma once
// The backdrop of the setup program: a borderless, maximised blue window with
// a gradient and the title. Its one-shot timer runs the whole setup (or the
// uninstall) through the modal windows, and closes the backdrop at the end.

#include <QImage>
#include <QStringList>
#include <QWidget>

class QLabel;
class QTimer;

namespace setupvx {

class TFormMain : public QWidget {
    Q_OBJECT
public:
    // `arguments` as the command line gives them, the program first.
    explicit TFormMain(const QStringList &arguments, QWidget *parent = nullptr);

    QImage Image1;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QTimer *Timer1;

    void FormCreate();
    void Timer1Timer();
    // How the flow ended, for the exit status: 0 when it installed or
    // removed the product, 1 when it did not.
    int ExitStatus() const { return m_exitStatus; }

    // The 256 bands from blue at the top to black at the bottom.
    static QImage Gradient(int width, int height);
    // The help hook of the flow: the folder chooser's Help shows this text.
    static void MyHelp(int context);
    static QString FolderHelpText();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void runFlow();
    void install();
    bool chooseFolder(bool &created);
    void notInstalled();

    QStringList m_arguments;
    int m_exitStatus = 0;
};

// Shows an error that reached no other handler, and ends the program.
void ReportFatalError(const QString &what);

} // namespace setupvx
