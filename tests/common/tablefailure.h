#pragma once
// Ways a table file really fails under a program that holds it open: another
// connection keeps a write lock on it past the busy timeout, the file is
// moved away or removed, or its content is spoilt.  Running as root, file
// modes alone stop no write, so tests use these.

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace vx::test {

// Holds an exclusive lock on a table file through a connection of its own
// until it is released or destroyed: every other connection that reads or
// writes the file waits out its busy timeout and fails.
class TableLock {
public:
    explicit TableLock(const QString &path);
    ~TableLock();
    TableLock(const TableLock &) = delete;
    TableLock &operator=(const TableLock &) = delete;
    bool isHeld() const { return m_held; }
    void release();

private:
    QString m_connection;
    bool m_held = false;
};

// Overwrites the content of a file in place (the same file, as an open
// connection sees it) and gives it back on restore() or destruction.
class SpoiltFile {
public:
    explicit SpoiltFile(const QString &path, const QByteArray &content = QByteArray(4096, 'z'));
    ~SpoiltFile();
    SpoiltFile(const SpoiltFile &) = delete;
    SpoiltFile &operator=(const SpoiltFile &) = delete;
    void restore();

private:
    QString m_path;
    QByteArray m_saved;
    bool m_spoilt = false;
};

// Makes the table file refuse to add a record whose first field is `num`,
// with `message` as the database's error (as a full disk would refuse the
// page the record needs); the records before it are written as usual.
bool RefuseInsertOf(const QString &path, int num, const QString &message);

// The folder a child started by RunWithoutWriteRights finds in its
// environment, or empty in any other run.
QString UnwritableFolder();

// Makes `folder` and its files readable and not writable, and runs the test
// function `function` of this test program in a child that cannot write
// them: as the user nobody when this runs as root (file modes stop no write
// for root), else as this user.  The child finds the folder through
// UnwritableFolder().  False, with `why`, when no such child can be run.
bool RunWithoutWriteRights(QProcess &child, const QString &folder, const char *function, QString &why);

} // namespace vx::test
