#pragma once
// Only one copy of the program per user: the first start holds a lock file
// and listens on a local socket; a later start finds the lock, asks the first
// one over the socket to bring its main window to the front, and ends.
//
//   vx::InstanceGuard guard;            // first thing in main()
//   if (!guard.IsFirst()) return 0;     // nothing opened, nothing saved
//   ...
//   QObject::connect(&guard, &vx::InstanceGuard::activateRequested, mainWindow,
//                    [mainWindow] { vx::RestoreOrActivate(mainWindow); });

#include <QObject>
#include <QString>

class QLocalServer;
class QLockFile;
class QWidget;

namespace vx {

class InstanceGuard : public QObject {
    Q_OBJECT
public:
    // `name` tells programs apart; empty means this program for this user.
    // The lock file and the socket live in the user's runtime folder (the
    // temporary folder when there is none).
    explicit InstanceGuard(const QString &name = QString(), QObject *parent = nullptr);
    ~InstanceGuard() override;

    // True when no other instance runs: this one then holds the lock and
    // listens for later starts.  False when another instance runs; it has
    // then been asked to come to the front.  The answer is decided on the
    // first call and kept.  A lock left by a crashed instance is taken over.
    bool IsFirst();

    // Asks the running instance to restore or activate its main window;
    // true when the request was delivered.
    bool ActivatePreviousInstance();

    QString Name() const { return m_name; }
    QString LockFilePath() const;
    QString ServerPath() const;

Q_SIGNALS:
    // In the first instance: a later start asked for the main window.
    void activateRequested();

private:
    void Listen();
    void OnNewConnection();

    QString m_name;
    QString m_folder;
    QLockFile *m_lock = nullptr;
    QLocalServer *m_server = nullptr;
    int m_state = 0; // 0 undecided, 1 first, 2 not first
};

// The request's answer: restore a minimised window, else bring it to the
// front and activate it.
void RestoreOrActivate(QWidget *window);

} // namespace vx
