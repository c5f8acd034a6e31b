// Program start: the splash window, the order of the long-lived windows, the
// run of the main window and its end; a second start of the program.

#include "calculator/programhelp.h"
#include "calculator/startup.h"
#include "calculator/tmpform.h"
#include "engine/savestatus.h"
#include "engine/schema.h"
#include "common/grab.h"
#include "mainwindowharness.h"
#include "platform/helpwindow.h"
#include "platform/table.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace vx;
using namespace vx::test;

namespace {
QByteArray FileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}
} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void splashLook()
    {
        InitCommon();
        TTmpForm splash;
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        splash.Timer1->stop(); // look only
        QVERIFY(splash.width() >= 434);
        QCOMPARE(splash.height(), 150);
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        for (QLabel *l : {splash.Label1, splash.Label2, splash.Label3}) {
            QCOMPARE(l->text(), QString("Preparing to work..."));
            QVERIFY(l->sizeHint().width() <= l->width());
        }
        QVERIFY(splash.Label8->sizeHint().width() <= splash.Label8->width());
        QCOMPARE(splash.Timer1->interval(), 100);
        QCOMPARE(splash.palette().color(QPalette::Window), QColor(Qt::red));
        QCOMPARE(TTmpForm::BrickWall().size(), QSize(460, 150));
        // In the middle of the screen.
        const QPoint centre = splash.screen()->geometry().center();
        QVERIFY2((splash.frameGeometry().center() - centre).manhattanLength() <= 2,
                 qPrintable(QString("%1,%2").arg(splash.frameGeometry().center().x()).arg(splash.frameGeometry().center().y())));
        test::GrabIfAsked(splash, "TmpForm");
    }

    // The first tick builds the windows, runs the main window until it is
    // closed, then frees it (which saves) and shows "Working..."; the next
    // tick closes the splash.
    void firstTickRunsTheProgram()
    {
        const QString cwd = QDir::currentPath();
        MainWindowHarness h;
        AddReactionCatalog(*h.fixture);
        QDir::setCurrent(h.fixture->path()); // the settings and the tables in the start folder
        InitCommon();
        TTmpForm splash;
        splash.show();
        bool balanceFirst = false, mainShown = false;
        QString helpAnchor;
        const QString helpFile = HelpFileName;
        HelpFileName = QStringLiteral(VX_SOURCE_DIR "/help");
        QTimer closer;
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, [&] {
            if (FormJustOne && FormJustOne->isVisible()) {
                mainShown = true;
                balanceFirst = FormBalance && FormSolution && !splash.isVisible();
                // The program's help is in place: F1 on a line.
                QTest::keyClick(FormJustOne->CoeffEdits[1], Qt::Key_F1);
                helpAnchor = HelpWindowShown() ? CurrentHelpAnchor() : QString();
                FormJustOne->close();
            }
        });
        closer.start();
        QTRY_VERIFY_WITH_TIMEOUT(splash.MainWindowClosed, 10000);
        QVERIFY(mainShown);
        QVERIFY(balanceFirst);
        QCOMPARE(helpAnchor, QString("71252"));
        QVERIFY(!HelpWindowShown()); // closed with the main window
        RemoveProgramHelp();
        HelpFileName = helpFile;
        QCOMPARE(FormJustOne, nullptr);
        QCOMPARE(splash.Label1->text(), QString("Working..."));
        QTRY_VERIFY(!splash.isVisible());
        {
            Table t;
            t.setDatabaseName(h.fixture->path());
            t.setTableName(ConfigDBName);
            t.Open();
            QVERIFY(t.FindKey({100}));
            QCOMPARE(t.FieldByName("Num").AsInteger(), 100);
        }
        QDir::setCurrent(cwd);
        DestroyLongLivedWindows();
    }

    // A table error while the windows are built (here the wizard cannot
    // read its saved inputs, nor the main window its lines) is shown where
    // it happened, and the start goes on to the main window instead of
    // leaving the splash up for ever.
    void tableErrorWhileBuildingIsShown()
    {
        const QString cwd = QDir::currentPath();
        MainWindowHarness h;
        AddReactionCatalog(*h.fixture);
        {
            auto t = h.fixture->open(ConfigDBName);
            t->InsertRecord(101);
        }
        h.dropConfigField("Mass");
        QDir::setCurrent(h.fixture->path());
        InitCommon();
        {
            TTmpForm splash;
            bool mainShown = false;
            QTimer closer;
            closer.setInterval(20);
            connect(&closer, &QTimer::timeout, [&] {
                if (FormJustOne && FormJustOne->isVisible()) {
                    mainShown = true;
                    FormJustOne->close();
                }
            });
            closer.start();
            splash.show();
            QTRY_VERIFY_WITH_TIMEOUT(splash.MainWindowClosed, 10000);
            QVERIFY(mainShown);
            QVERIFY(!h.errorBoxes().isEmpty());
            for (const auto &box : h.errorBoxes())
                QVERIFY2(box.text.contains("Mass"), qPrintable(box.text));
        }
        QDir::setCurrent(cwd);
        DestroyLongLivedWindows();
        ResetSaveStatus();
    }

    // A second start finds the first, opens nothing, saves nothing and ends.
    void secondInstanceEnds()
    {
        const QString program = QStringLiteral(VX_DIST_DIR "/vobrenix");
        if (!QFile::exists(program))
            QSKIP("the program is not built");
        QTemporaryDir runtime;
        Fixture f;
        f.addCompound("H2O", {{1, 2}, {8, 1}});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        QProcess first;
        first.setProcessEnvironment(env);
        first.setWorkingDirectory(f.path());
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        // Wait until the first one holds its lock.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(runtime.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).isEmpty(),
                                 10000);
        QTest::qWait(500);
        const QByteArray before = FileHash(f.file(ConfigDBName));
        QProcess second;
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(f.path());
        second.start(program, {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(FileHash(f.file(ConfigDBName)), before);
        QCOMPARE(first.state(), QProcess::Running);
        first.terminate();
        if (!first.waitForFinished(5000)) {
            first.kill();
            first.waitForFinished(5000);
        }
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
