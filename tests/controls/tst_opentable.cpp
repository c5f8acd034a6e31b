// Opening a table or halting: the fatal box and a non-zero exit status.
#include "common/fixture.h"
#include "controls/opentable.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "platform/messagebox.h"
#include "platform/table.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace vx;

class TstOpenTable : public QObject {
    Q_OBJECT

    QList<MessageRequest> boxes;
    QList<int> halts;

    // Opens through OpenTableOrHalt; true when it came back normally.
    bool open(Table &t, const QString &name)
    {
        t.setTableName(name);
        try {
            OpenTableOrHalt(t);
            return true;
        } catch (const ProgramHalt &h) {
            if (h.status() != halts.value(halts.size() - 1, -12345))
                qWarning("halt status differs from the one handed to the handler");
            return false;
        }
    }

private slots:
    void init()
    {
        boxes.clear();
        halts.clear();
        SetMessageBoxHook([this](const MessageRequest &r) {
            boxes.append(r);
            return int(mrOk);
        });
        SetHaltHandler([this](int status) { halts.append(status); });
    }

    void cleanup()
    {
        SetMessageBoxHook({});
        SetHaltHandler({});
    }

    void opensInDatabaseFolder()
    {
        test::Fixture fx;
        DBPath = fx.path();
        Table t;
        t.setDatabaseName("/somewhere/else");
        QVERIFY(open(t, OurDBName));
        QVERIFY(t.Active());
        QCOMPARE(t.DatabaseName(), fx.path());
        QVERIFY(boxes.isEmpty());
        QVERIFY(halts.isEmpty());
    }

    void missingFileHalts()
    {
        test::Fixture fx;
        QTemporaryDir empty;
        DBPath = empty.path();
        // A file of that name in the current folder does not count.
        const QString startDir = QDir::currentPath();
        QDir::setCurrent(fx.path());
        Table t;
        bool afterwards = false;
        t.setTableName(OurDBName);
        try {
            OpenTableOrHalt(t);
            afterwards = true; // nothing after the failed open may run
        } catch (const ProgramHalt &h) {
            QVERIFY(h.status() != 0);
        }
        QDir::setCurrent(startDir);
        QVERIFY(!afterwards);
        QCOMPARE(halts.size(), 1);
        QVERIFY(halts.first() != 0);
        QCOMPARE(boxes.size(), 1);
        const MessageRequest &box = boxes.first();
        QCOMPARE(box.caption, QString("Error"));
        QCOMPARE(box.kind, MsgKind::Error);
        QCOMPARE(box.buttons, MsgButtons(mbOK));
        QCOMPARE(box.text, QString("File OUR.DB not found. Click the button for a termination"));
        QVERIFY(!QFile::exists(empty.filePath(OurDBName))); // nothing created
    }

    void brokenFileNamesTheDriver()
    {
        QTemporaryDir d;
        DBPath = d.path();
        QFile f(d.filePath(ConfigDBName));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'z')); // no database at all
        f.close();
        Table t;
        QVERIFY(!open(t, ConfigDBName));
        QCOMPARE(boxes.size(), 1);
        const QString text = boxes.first().text;
        QCOMPARE(text, QString("SQLite database driver error on a database file CONFIG.DB. Click the button for a "
                               "termination, then (re)install the SQLite database driver (it is provided by the "
                               "Debian package libqt6sql6-sqlite)"));
        QVERIFY(text.contains(EngineDownloadURL));
        QCOMPARE(boxes.first().caption, QString("Error"));
        QCOMPARE(halts, QList<int>{TableHaltStatus});
        QVERIFY(TableHaltStatus != 0);
    }

    void emptyFolderMeansCurrentFolder()
    {
        test::Fixture fx;
        DBPath.clear();
        const QString startDir = QDir::currentPath();
        QDir::setCurrent(fx.path());
        Table ok;
        const bool opened = open(ok, MendelevDBName);
        Table missing;
        const bool openedMissing = open(missing, "NOPE.DB");
        QDir::setCurrent(startDir);
        QVERIFY(opened);
        QVERIFY(!openedMissing);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text, QString("File NOPE.DB not found. Click the button for a termination"));
    }

    // Without a handler the program really ends, with a non-zero status.
    // The test runs itself as a child that does the halt.
    void realHaltEndsWithNonZeroStatus()
    {
        if (qEnvironmentVariableIsSet("VX_HALT_CHILD")) {
            SetHaltHandler({});
            QTemporaryDir d;
            DBPath = d.path();
            Table t;
            t.setTableName(OurDBName);
            OpenTableOrHalt(t);
            QFAIL("the program went on after the halt");
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VX_HALT_CHILD", "1");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"realHaltEndsWithNonZeroStatus"});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), TableHaltStatus);
        QVERIFY(child.exitCode() != 0);
        QVERIFY(!child.readAllStandardOutput().contains("went on after"));
    }

    void otherErrorsPassThrough_data()
    {
        QTest::addColumn<bool>("fromTheOpen");
        // An error raised inside the open that is no database error: a
        // component watching the table fails on the first record the open
        // stands on.
        QTest::newRow("raised by the open") << true;
        // A halt handler that throws something else.
        QTest::newRow("raised by the halt") << false;
    }

    void otherErrorsPassThrough()
    {
        QFETCH(bool, fromTheOpen);
        test::Fixture fx;
        DBPath = fx.path();
        Table t;
        if (fromTheOpen) {
            connect(&t, &Table::recordChanged, this, [] { throw std::logic_error("watcher"); });
            t.setTableName(ConfigDBName);
        } else {
            SetHaltHandler([](int) { throw std::logic_error("handler"); });
            t.setTableName("NONE.DB");
        }
        try {
            OpenTableOrHalt(t);
            QFAIL("the open came back normally");
        } catch (const DatabaseError &) {
            QFAIL("a database error came out");
        } catch (const std::logic_error &e) {
            QCOMPARE(QString(e.what()), QString(fromTheOpen ? "watcher" : "handler"));
        }
        // Only the failed open of a missing file shows the fatal box; an
        // error of another kind is no reason to end the program there.
        QCOMPARE(boxes.size(), fromTheOpen ? 0 : 1);
        QVERIFY(halts.isEmpty());
    }
};

QTEST_MAIN(TstOpenTable)
#include "tst_opentable.moc"
