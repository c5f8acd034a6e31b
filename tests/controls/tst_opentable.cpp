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
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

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

    // Runs one test function of this program in a child process that finds
    // `marker` set in its environment; true when the child ended.
    static bool runAsChild(QProcess &child, const char *marker, const char *function)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(marker, "1");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {function});
        return child.waitForFinished(60000);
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

    // A file the driver cannot read as a table of the program is named as
    // damaged; reinstalling the driver would not help.
    void damagedFileIsNamed_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("empty") << "empty";
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("text file") << "text";
        QTest::newRow("database without a table") << "no table";
        QTest::newRow("database with two tables") << "two tables";
    }
    void damagedFileIsNamed()
    {
        QFETCH(QString, damage);
        test::Fixture fx; // a whole CONFIG.DB to spoil
        const QString file = fx.file(ConfigDBName);
        QFile f(file);
        if (damage == "truncated") {
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.size() > 2048);
            QVERIFY(f.resize(f.size() / 2));
        } else if (damage == "no table" || damage == "two tables") {
            QVERIFY(f.remove());
            QList<FieldDef> fields{{"Num", FieldType::Integer}};
            Table::CreateFile(file, "a", fields, {"Num"});
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "spoil");
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(damage == "no table" ? "DROP TABLE a" : "CREATE TABLE b (x INTEGER)"));
            q = QSqlQuery();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase("spoil");
        } else {
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (damage == "garbage")
                f.write(QByteArray(4096, 'z'));
            else if (damage == "text")
                f.write("Num;Koeff;Compound;Mass\n1;2;H2O;18\n");
        }
        f.close();
        DBPath = fx.path();
        Table t;
        QVERIFY(!open(t, ConfigDBName));
        QCOMPARE(boxes.size(), 1);
        const QString text = boxes.first().text;
        QVERIFY2(text.startsWith("The database file CONFIG.DB is damaged or is not a table of Vobrenix ("), qPrintable(text));
        QVERIFY2(text.endsWith("). Click the button for a termination"), qPrintable(text));
        QVERIFY2(!text.contains("install") && !text.contains(EngineDownloadURL), qPrintable(text));
        QCOMPARE(boxes.first().caption, QString("Error"));
        QCOMPARE(boxes.first().kind, MsgKind::Error);
        QCOMPARE(halts, QList<int>{TableHaltStatus});
    }

    // Where the database driver itself is missing, the box still advises
    // installing it.  The test runs itself as a child that finds no driver.
    void missingDriverAdvisesInstalling()
    {
        if (qEnvironmentVariableIsSet("VX_NO_DRIVER_CHILD")) {
            QTemporaryDir empty;
            QCoreApplication::setLibraryPaths({empty.path()});
            QVERIFY(!QSqlDatabase::isDriverAvailable("QSQLITE"));
            QTemporaryDir d;
            DBPath = d.path();
            QFile f(d.filePath(ConfigDBName));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'z'));
            f.close();
            Table t;
            QVERIFY(!open(t, ConfigDBName));
            QCOMPARE(boxes.size(), 1);
            std::printf("BOX[%s]\n", qPrintable(boxes.first().text));
            return;
        }
        QProcess child;
        QVERIFY(runAsChild(child, "VX_NO_DRIVER_CHILD", "missingDriverAdvisesInstalling"));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(out.contains("BOX[SQLite database driver error on a database file CONFIG.DB. Click the button for a "
                              "termination, then (re)install the SQLite database driver (it is provided by the "
                              "Debian package libqt6sql6-sqlite)]"),
                 qPrintable(out));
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
        QVERIFY(runAsChild(child, "VX_HALT_CHILD", "realHaltEndsWithNonZeroStatus"));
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
