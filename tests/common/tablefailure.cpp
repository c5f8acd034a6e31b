/*
 * Provokes storage failures for tests by acting on the database file from outside: through
 * separate SQLite connections, through raw file writes, and through access rights tried out in a
 * child process. The lock and the spoilt content are undone by their destructors, while the
 * refusing trigger stays in the file. Connection names are numbered from one shared counter, so
 * they do not collide.
 */
#include "tablefailure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <atomic>

#include <unistd.h>

namespace vx::test {

namespace {
std::atomic<int> lockCounter{0};
}

TableLock::TableLock(const QString &path) : m_connection(QStringLiteral("test_lock_%1").arg(lockCounter++))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    if (!db.open())
        return;
    QSqlQuery q(db);
    // EXCLUSIVE takes the lock at once rather than at the first write; if that is refused, m_held
    // is false and release() has nothing to roll back.
    m_held = q.exec(QStringLiteral("BEGIN EXCLUSIVE"));
}

TableLock::~TableLock()
{
    release();
    QSqlDatabase::removeDatabase(m_connection);
}

void TableLock::release()
{
    {
        // The false fetches the connection without opening it. The block ends the handle's life
        // before the destructor removes the connection, which Qt requires.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (m_held) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("ROLLBACK"));
        }
        db.close();
    }
    m_held = false;
}

SpoiltFile::SpoiltFile(const QString &path, const QByteArray &content) : m_path(path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return;
    m_saved = f.readAll();
    f.seek(0);
    f.resize(0);
    f.write(content);
    // Set only once the old bytes are in m_saved; otherwise restore() would empty a file that
    // could not be read here.
    m_spoilt = true;
}

SpoiltFile::~SpoiltFile()
{
    restore();
}

void SpoiltFile::restore()
{
    if (!m_spoilt)
        return;
    QFile f(m_path);
    if (f.open(QIODevice::ReadWrite)) {
        f.resize(0);
        f.write(m_saved);
    }
    m_spoilt = false;
}

// Puts a trigger on the first table found in the file; with num 5, an insert whose first field is
// 5 fails with the message, while other inserts pass. True means the trigger was created.
bool RefuseInsertOf(const QString &path, int num, const QString &message)
{
    const QString connection = QStringLiteral("test_refuse_%1").arg(lockCounter++);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'"))
                && q.next()) {
                const QString table = q.value(0).toString();
                QString quotedMessage = message;
                quotedMessage.replace(QLatin1Char('\''), QStringLiteral("''"));
                q.finish();
                // The first field is the record number in every table of the program.
                QSqlQuery info(db);
                if (info.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1') WHERE cid = 0").arg(table))
                    && info.next()) {
                    const QString field = info.value(0).toString();
                    info.finish();
                    // The first arg fills both %1; the second fills %2 to %4 in one pass, so a
                    // percent sign with a digit inside the message stays as it is.
                    ok = q.exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON \"%2\" WHEN NEW.\"%3\" = %1 "
                                               "BEGIN SELECT RAISE(ABORT, '%4'); END")
                                    .arg(num)
                                    .arg(table, field, quotedMessage));
                }
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

QString UnwritableFolder()
{
    return qEnvironmentVariable("VX_UNWRITABLE_FOLDER");
}

// Runs this same program again with one function name as its argument, over a folder without write
// rights. True says only that the child ran and ended; its exit code is left to the caller.
bool RunWithoutWriteRights(QProcess &child, const QString &folder, const char *function, QString &why)
{
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto exe = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files))
        QFile::setPermissions(f.filePath(), readOnly);
    QFile::setPermissions(folder, readOnly | exe);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VX_UNWRITABLE_FOLDER"), folder);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    const QString self = QCoreApplication::applicationFilePath();
    // Root passes over the permission bits, so the child has to run as another user.
    if (::geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty()) {
            why = QStringLiteral("setpriv is not installed");
            return false;
        }
        // The child needs a home and a runtime folder of its own.
        env.insert(QStringLiteral("HOME"), folder);
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        // The process holds a copy of env, so the changes must be set again.
        child.setProcessEnvironment(env);
        child.start(setpriv, {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups"), self, QString::fromLatin1(function)});
    } else {
        child.start(self, {QString::fromLatin1(function)});
    }
    const bool ended = child.waitForFinished(120000);
    // Writable again, so that the folder can be cleaned up.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files))
        QFile::setPermissions(f.filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!ended) {
        why = QStringLiteral("the child did not end");
        return false;
    }
    // A machine that lets no process change its user cannot run the child.
    child.setReadChannel(QProcess::StandardError);
    // Peeking leaves the text in the buffer for the caller.
    const QByteArray err = child.peek(4096);
    child.setReadChannel(QProcess::StandardOutput);
    if (err.startsWith("setpriv:")) {
        why = QString::fromUtf8(err).trimmed();
        return false;
    }
    return true;
}

} // namespace vx::test
