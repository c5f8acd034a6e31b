#include "controls/instanceguard.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QWidget>

#include <unistd.h>

namespace vx {

namespace {

const QByteArray ActivateMessage = QByteArrayLiteral("activate\n");
constexpr int ConnectTimeoutMs = 500;
constexpr int ConnectAttempts = 6;

QString DefaultName()
{
    return QStringLiteral("vobrenix-%1").arg(::getuid());
}

QString RuntimeFolder()
{
    // The user's own runtime folder; without one the temporary folder, where
    // the user id in the name keeps users apart.
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!folder.isEmpty() && QDir(folder).exists())
        return folder;
    return QDir::tempPath();
}

} // namespace

InstanceGuard::InstanceGuard(const QString &name, QObject *parent)
    : QObject(parent), m_name(name.isEmpty() ? DefaultName() : name), m_folder(RuntimeFolder())
{
    setObjectName(QStringLiteral("JustOne1"));
}

InstanceGuard::~InstanceGuard()
{
    if (m_server)
        m_server->close();
    if (m_lock)
        m_lock->unlock();
    delete m_lock;
}

QString InstanceGuard::LockFilePath() const
{
    return QDir(m_folder).filePath(m_name + QStringLiteral(".lock"));
}

QString InstanceGuard::ServerPath() const
{
    return QDir(m_folder).filePath(m_name + QStringLiteral(".socket"));
}

bool InstanceGuard::IsFirst()
{
    if (m_state != 0)
        return m_state == 1;
    m_lock = new QLockFile(LockFilePath());
    // Never count a lock as stale by its age: only a lock whose process is
    // gone (a crashed instance) is taken over, and QLockFile does that itself.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        m_state = 1;
        Listen();
        return true;
    }
    if (m_lock->error() != QLockFile::LockFailedError) {
        // The lock cannot be made at all (folder not writable): run without
        // the guard rather than refuse to start.
        qWarning("InstanceGuard: cannot create %s", qPrintable(LockFilePath()));
        m_state = 1;
        Listen();
        return true;
    }
    m_state = 2;
    ActivatePreviousInstance();
    return false;
}

bool InstanceGuard::ActivatePreviousInstance()
{
    // The other instance may still be between taking its lock and
    // listening; try for a few moments.
    for (int attempt = 0; attempt < ConnectAttempts; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(ServerPath());
        if (socket.waitForConnected(ConnectTimeoutMs)) {
            socket.write(ActivateMessage);
            const bool written = socket.waitForBytesWritten(ConnectTimeoutMs);
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(ConnectTimeoutMs);
            return written;
        }
        ::usleep(ConnectTimeoutMs * 1000 / 5);
    }
    return false;
}

void InstanceGuard::Listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a crashed instance would block listening; we hold
    // the lock, so no live instance can own it.
    QLocalServer::removeServer(ServerPath());
    if (!m_server->listen(ServerPath())) {
        qWarning("InstanceGuard: cannot listen on %s: %s", qPrintable(ServerPath()),
                 qPrintable(m_server->errorString()));
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &InstanceGuard::OnNewConnection);
}

void InstanceGuard::OnNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        QPointer<QLocalSocket> guarded(socket);
        auto check = [this, guarded] {
            if (!guarded)
                return;
            if (guarded->bytesAvailable() >= ActivateMessage.size() || guarded->canReadLine()) {
                const QByteArray line = guarded->readLine(64);
                if (line == ActivateMessage)
                    Q_EMIT activateRequested();
                guarded->disconnectFromServer();
                guarded->deleteLater();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, check);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        check();
    }
}

void RestoreOrActivate(QWidget *window)
{
    if (!window)
        return;
    if (window->isMinimized()) {
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window->show();
    } else {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

} // namespace vx
