#include "tablefailure.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <atomic>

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

} // namespace vx::test
