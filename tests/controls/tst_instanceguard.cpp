// The single-instance guard: a second guard of the same name is not first and
// asks the first to come to the front, in this process and from another one;
// a lock left by a crashed instance is taken over.
#include "controls/instanceguard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QUuid>
#include <QWidget>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace vx;

namespace {

QString UniqueName()
{
    return QStringLiteral("vx-test-%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
}

// Child modes of this executable:
//   --hold NAME     take the guard; print "first" or "second"; when first,
//                   wait for one activation request and exit 0 (1 on timeout)
//   --crash NAME    take the guard, print "first", then die without cleanup
//   --second NAME   exit 0 when not first, 1 when first
int RunChild(const char *mode, const QString &name, int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InstanceGuard guard(name);
    const bool first = guard.IsFirst();
    std::printf("%s\n", first ? "first" : "second");
    std::fflush(stdout);
    if (std::strcmp(mode, "--second") == 0)
        return first ? 1 : 0;
    if (std::strcmp(mode, "--crash") == 0)
        ::_exit(first ? 3 : 4);
    if (!first)
        return 2;
    QObject::connect(&guard, &InstanceGuard::activateRequested, &app, [] { QCoreApplication::exit(0); });
    QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(1); });
    return app.exec();
}

} // namespace

class TstInstanceGuard : public QObject {
    Q_OBJECT

    QString self() const { return QCoreApplication::applicationFilePath(); }

    // Starts a child guard and waits for its first line.
    bool startChild(QProcess &child, const char *mode, const QString &name, QByteArray &line)
    {
        child.start(self(), {QString::fromLatin1(mode), name});
        if (!child.waitForStarted(5000))
            return false;
        while (!child.canReadLine()) {
            if (!child.waitForReadyRead(10000))
                return false;
        }
        line = child.readLine().trimmed();
        return true;
    }

    // waitForFinished() is false for a child that has already ended.
    static bool finished(QProcess &child)
    {
        return child.state() == QProcess::NotRunning || child.waitForFinished(10000);
    }

private slots:
    void firstAndSecondInOneProcess()
    {
        const QString name = UniqueName();
        InstanceGuard first(name);
        QSignalSpy spy(&first, &InstanceGuard::activateRequested);
        QVERIFY(first.IsFirst());
        QVERIFY(first.IsFirst()); // the answer is kept
        QVERIFY(QFile::exists(first.LockFilePath()));
        {
            InstanceGuard second(name);
            QVERIFY(!second.IsFirst());
        }
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.count(), 1);
        // Another name is another program.
        InstanceGuard unrelated(UniqueName());
        QVERIFY(unrelated.IsFirst());
        QCOMPARE(spy.count(), 1);
    }

    void lockReleasedAtEnd()
    {
        const QString name = UniqueName();
        QString lock;
        {
            InstanceGuard first(name);
            QVERIFY(first.IsFirst());
            lock = first.LockFilePath();
        }
        QVERIFY(!QFile::exists(lock));
        InstanceGuard again(name);
        QVERIFY(again.IsFirst());
    }

    // This process runs first; a second program start asks it for its window.
    void secondStartFromAnotherProcess()
    {
        const QString name = UniqueName();
        InstanceGuard first(name);
        QSignalSpy spy(&first, &InstanceGuard::activateRequested);
        QVERIFY(first.IsFirst());
        QProcess child;
        child.start(self(), {QStringLiteral("--second"), name});
        QVERIFY(child.waitForStarted(5000));
        QVERIFY(spy.wait(10000));
        QVERIFY(finished(child));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(spy.count(), 1);
    }

    // Another process runs first; this one is second and reaches it.
    void firstInAnotherProcess()
    {
        const QString name = UniqueName();
        QProcess child;
        QByteArray line;
        QVERIFY(startChild(child, "--hold", name, line));
        QCOMPARE(line, QByteArray("first"));
        InstanceGuard second(name);
        QVERIFY(!second.IsFirst());
        QVERIFY(finished(child));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0); // it received the request
    }

    // A crashed instance leaves its lock file and socket behind; the next
    // start runs as the first and later starts reach it.
    void staleLockTakenOver()
    {
        const QString name = UniqueName();
        QProcess child;
        QByteArray line;
        QVERIFY(startChild(child, "--crash", name, line));
        QCOMPARE(line, QByteArray("first"));
        QVERIFY(finished(child));
        QCOMPARE(child.exitCode(), 3);
        InstanceGuard probe(name);
        QVERIFY(QFile::exists(probe.LockFilePath()));
        QVERIFY(QFile::exists(probe.ServerPath()));

        InstanceGuard next(name);
        QSignalSpy spy(&next, &InstanceGuard::activateRequested);
        QVERIFY(next.IsFirst());
        InstanceGuard later(name);
        QVERIFY(!later.IsFirst());
        QVERIFY(spy.wait(5000));
    }

    void restoreOrActivate()
    {
        QWidget window;
        window.resize(200, 100);
        window.show();
        window.setWindowState(Qt::WindowMinimized);
        QVERIFY(window.isMinimized());
        RestoreOrActivate(&window);
        QVERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());
        RestoreOrActivate(&window);
        QTRY_VERIFY(window.isActiveWindow());
        RestoreOrActivate(nullptr);
    }
};

int main(int argc, char **argv)
{
    if (argc == 3
        && (std::strcmp(argv[1], "--hold") == 0 || std::strcmp(argv[1], "--crash") == 0
            || std::strcmp(argv[1], "--second") == 0))
        return RunChild(argv[1], QString::fromLocal8Bit(argv[2]), argc, argv);
    QApplication app(argc, argv);
    TstInstanceGuard test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_instanceguard.moc"
