// Finding and starting the desktop's display settings tool, with fake tools
// on a PATH of their own.
#include "platform/displayapplet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace vx;

// Tests the search for a display settings tool against small shell scripts created in a temporary
// bin folder, which is the whole PATH while a test runs. Before each test and each data row,
// init() empties that folder, drops the marker file and clears XDG_CURRENT_DESKTOP, so the search
// meets just the tools added with addTool(). The choice rows check which tool wins; the start test
// lets a script run and reads back what it wrote to the marker. The real environment is saved once
// at the start and put back at the end.
class TstDisplayApplet : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QByteArray savedPath;
    QByteArray savedDesktop;

    QString bin() const { return dir.filePath(QStringLiteral("bin")); }
    QString marker() const { return dir.filePath(QStringLiteral("started.txt")); }

    // A fake tool that writes its name and arguments into the marker file.
    void addTool(const QString &name, bool executable = true)
    {
        QFile f(QDir(bin()).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nprintf '%s\\n' \"${0##*/}\" \"$@\" > '" + marker().toUtf8() + "'\n");
        f.close();
        QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            p |= QFile::ExeOwner;
        QVERIFY(f.setPermissions(p));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        savedPath = qgetenv("PATH");
        savedDesktop = qgetenv("XDG_CURRENT_DESKTOP");
    }
    void init()
    {
        QDir(bin()).removeRecursively();
        QVERIFY(QDir().mkpath(bin()));
        // A marker left by an earlier run would satisfy the wait in startsTheToolFound() before
        // the new tool had written anything.
        QFile::remove(marker());
        qputenv("PATH", QFile::encodeName(bin()));
        qunsetenv("XDG_CURRENT_DESKTOP");
    }
    void cleanupTestCase()
    {
        qputenv("PATH", savedPath);
        // An unset variable was saved as a null array; it is removed again rather than left set to
        // an empty text.
        if (savedDesktop.isNull())
            qunsetenv("XDG_CURRENT_DESKTOP");
        else
            qputenv("XDG_CURRENT_DESKTOP", savedDesktop);
    }

    void noToolMeansUnavailable()
    {
        // The first file has a known name but cannot be run, the second can be run but has an
        // unknown name; neither may count as a tool.
        addTool(QStringLiteral("gnome-control-center"), false); // not executable
        addTool(QStringLiteral("some-other-settings"));
        QVERIFY(!FindDisplayApplet().isValid());
        QVERIFY(!DisplayAppletAvailable());
        QVERIFY(!RunDisplayApplet());
    }

    void choice_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");

        QTest::newRow("arandr alone") << QStringList{"arandr"} << QString() << "arandr" << QStringList{};
        QTest::newRow("list order") << QStringList{"arandr", "xfce4-display-settings", "cinnamon-settings"}
                                    << QString() << "xfce4-display-settings" << QStringList{};
        QTest::newRow("gnome first") << QStringList{"systemsettings", "gnome-control-center"} << QString()
                                     << "gnome-control-center" << QStringList{"display"};
        QTest::newRow("desktop's own tool") << QStringList{"systemsettings", "gnome-control-center"}
                                            << "KDE" << "systemsettings" << QStringList{"kcm_kscreen"};
        // The variable is a colon-separated list: the unknown "foo" is passed over, and
        // "x-cinnamon" matches whatever its case.
        QTest::newRow("desktop list, any case") << QStringList{"gnome-control-center", "cinnamon-settings"}
                                                << "foo:x-cinnamon" << "cinnamon-settings"
                                                << QStringList{"display"};
        // GNOME's own tool is not installed, so the choice falls back to the general order, where
        // lxqt-config-monitor precedes mate-display-properties.
        QTest::newRow("desktop tool missing") << QStringList{"mate-display-properties", "lxqt-config-monitor"}
                                              << "GNOME" << "lxqt-config-monitor" << QStringList{};
        QTest::newRow("older kde") << QStringList{"kcmshell5", "arandr"} << "KDE" << "kcmshell5"
                                   << QStringList{"kcm_kscreen"};
    }
    void choice()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, desktop);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        for (const QString &tool : installed)
            addTool(tool);
        const DisplayApplet applet = FindDisplayApplet(desktop);
        QVERIFY(applet.isValid());
        QCOMPARE(QFileInfo(applet.program).fileName(), program);
        // A bare program name would resolve against the current folder here, so this also requires
        // a full path.
        QCOMPARE(QFileInfo(applet.program).absolutePath(), QFileInfo(bin()).absoluteFilePath());
        QCOMPARE(applet.arguments, arguments);
    }

    void startsTheToolFound()
    {
        addTool(QStringLiteral("arandr"));
        addTool(QStringLiteral("gnome-control-center"));
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        QVERIFY(DisplayAppletAvailable());
        QVERIFY(RunDisplayApplet());
        // The tool runs as a process of its own. The shell creates the marker empty before printf
        // fills it, hence the wait for a size and not for mere existence.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(marker()).size() > 0, 10000);
        QFile f(marker());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("gnome-control-center\ndisplay\n"));
    }

    void everyKnownToolIsAPlainProgramName()
    {
        const QList<DisplayTool> tools = KnownDisplayTools();
        QVERIFY(!tools.isEmpty());
        QCOMPARE(tools.first().program, QStringLiteral("gnome-control-center"));
        QCOMPARE(tools.last().program, QStringLiteral("arandr"));
        for (const DisplayTool &t : tools) {
            QVERIFY(!t.program.contains(QLatin1Char('/')));
            QVERIFY(!t.program.contains(QLatin1Char(' ')));
        }
    }
};

QTEST_GUILESS_MAIN(TstDisplayApplet)
#include "tst_displayapplet.moc"
