#pragma once
// The splash window: a red brick wall with "Preparing to work..." shown
// while the program builds its windows.  Its timer builds them on the first
// tick, runs the main window, and closes the splash (ending the program) on
// the first tick after the main window has been closed.

#include <QWidget>

class QLabel;
class QTimer;

namespace vx {

class InstanceGuard;

class TTmpForm : public QWidget {
    Q_OBJECT
public:
    // Reads the settings file.
    explicit TTmpForm(QWidget *parent = nullptr);

    void Timer1Timer();

    // A later start of the program asks the running one for its window here.
    void setInstanceGuard(InstanceGuard *guard) { m_guard = guard; }

    bool FirstTick = true;
    bool MainWindowClosed = false;

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label8 = nullptr;
    QTimer *Timer1 = nullptr;

    // The brick wall, 460 by 150 pixels in sixteen colours.
    static QImage BrickWall();

private:
    void FormCreate();
    void SetCaptions(const QString &text);

    InstanceGuard *m_guard = nullptr;
};

extern TTmpForm *TmpForm;

} // namespace vx
