// The browser: found on PATH, started with the address as one argument and
// never through a shell.
#include "engine/browser.h"
#include "engine/settings.h"
#include "platform/launcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vx;

// BrowserStart travels through a QVariant as the outcome column of refusedStartsNothing_data and
// comes back through QFETCH, which needs it known as a metatype. The macro has to stand at global
// scope, hence the qualified name.
Q_DECLARE_METATYPE(vx::BrowserStart)

class TstBrowser : public QObject {
    Q_OBJECT

    QTemporaryDir bin;
    // PATH as it was before the first test. The tests overwrite the variable for the whole
    // process, and cleanupTestCase puts this value back.
    QByteArray savedPath;

    // The opener script builds the same path from its own directory, so the name here and the one
    // in the script text must stay equal.
    QString argvFile() const { return bin.filePath("argv.txt"); }

    // Waits for the fake opener to have written its arguments, one a line.
    QStringList recordedArguments()
    {
        QFile f(argvFile());
        // The marker file is awaited rather than argv.txt, since the script creates argv.txt empty
        // and fills it line by line; reading it at once could give a partial list.
        if (!QTest::qWaitFor([&] { return QFile::exists(argvFile() + ".done"); }, 10000))
            return {"<not started>"};
        if (!f.open(QIODevice::ReadOnly))
            return {"<unreadable>"};
        // Each argument ends in a newline, so "a\n" splits into "a" and an empty string, and that
        // last one is dropped. A run without arguments gives an empty list.
        QStringList args = QString::fromUtf8(f.readAll()).split('\n');
        if (!args.isEmpty() && args.last().isEmpty())
            args.removeLast();
        return args;
    }

private slots:
    void initTestCase()
    {
        savedPath = qgetenv("PATH");
        // The fake opener writes each argument on its own line.
        QFile script(bin.filePath("xdg-open"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // "$@" keeps the arguments apart for argv.txt, which is emptied on each run, while
        // runs.txt grows by one line a run. The marker comes last, when both are complete.
        script.write("#!/bin/sh\n"
                     "out=\"$(dirname \"$0\")/argv.txt\"\n"
                     ": > \"$out\"\n"
                     "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n"
                     "printf '%s\\n' \"$*\" >> \"$(dirname \"$0\")/runs.txt\"\n"
                     ": > \"$out.done\"\n");
        // Closing writes out the buffered text; Linux also refuses to execute a file that is still
        // open for writing.
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    void init()
    {
        QFile::remove(argvFile());
        // Runs before each data row too. A marker left by the previous row would end the wait in
        // recordedArguments at once and hand back old arguments.
        QFile::remove(argvFile() + ".done");
        QFile::remove(bin.filePath("pwned"));
        QFile::remove(bin.filePath("runs.txt"));
        BrowserPath.clear();
        WebAvailable = false;
    }

    void cleanupTestCase() { qputenv("PATH", savedPath); }

    void notFoundLeavesWebUnavailable()
    {
        // With an empty directory as the whole of PATH, an xdg-open installed on the machine
        // cannot be found.
        QTemporaryDir empty;
        qputenv("PATH", empty.path().toUtf8());
        BrowserPath = "unchanged";
        QVERIFY(!FindBrowser());
        QCOMPARE(BrowserPath, QString("unchanged"));
        InitCommon();
        QVERIFY(!WebAvailable);
        BrowserPath.clear();
        QCOMPARE(RunBrowser("https://example.org/"), BrowserStart::Unavailable);
    }

    void foundOnPath()
    {
        // The fake opener's directory comes first so that it wins over a real xdg-open; the old
        // PATH stays behind it because the script calls dirname.
        qputenv("PATH", bin.path().toUtf8() + ":" + savedPath);
        QVERIFY(FindBrowser());
        QCOMPARE(BrowserPath, bin.filePath("xdg-open"));
        InitCommon();
        QVERIFY(WebAvailable);
    }

    void addressIsOneArgument_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("plain") << "https://vobrenix.example.org/vobrenix/";
        QTest::newRow("query") << "https://example.org/a b?x=1&y=2;z";
        QTest::newRow("shell characters") << "https://example.org/$(touch pwned)`touch pwned`;touch pwned|x>y";
        QTest::newRow("quotes") << "https://example.org/\"it's\"";
        QTest::newRow("long") << "https://example.org/" + QString(600, QLatin1Char('q'));
    }
    void addressIsOneArgument()
    {
        QFETCH(QString, url);
        qputenv("PATH", bin.path().toUtf8() + ":" + savedPath);
        InitCommon();
        QVERIFY(WebAvailable);
        const QString startDir = QDir::currentPath();
        // A shell that expanded "touch pwned" would create the file in the current directory, so
        // that is moved to where the last check looks.
        QDir::setCurrent(bin.path());
        QCOMPARE(RunBrowser(url), BrowserStart::Started);
        const QStringList args = recordedArguments();
        // Restored before the arguments are compared, since a failing QCOMPARE leaves the function
        // at once.
        QDir::setCurrent(startDir);
        QCOMPARE(args, QStringList{url});
        QVERIFY(!QFile::exists(bin.filePath("pwned")));
    }

    void refusedStartsNothing_data()
    {
        QTest::addColumn<bool>("web");
        QTest::addColumn<QString>("url");
        QTest::addColumn<BrowserStart>("outcome");
        QTest::newRow("web unavailable") << false << "https://example.org/" << BrowserStart::Unavailable;
        QTest::newRow("option-like address") << true << "--help" << BrowserStart::OptionLikeAddress;
        // Both reasons to refuse apply here, and the missing web is the one reported.
        QTest::newRow("option-like, no web") << false << "-x" << BrowserStart::Unavailable;
    }

    void refusedStartsNothing()
    {
        QFETCH(bool, web);
        QFETCH(QString, url);
        QFETCH(BrowserStart, outcome);
        BrowserPath = bin.filePath("xdg-open");
        WebAvailable = web;
        QCOMPARE(RunBrowser(url), outcome);
        // A start that goes ahead afterwards is the only run of the opener
        // (each run adds its arguments to runs.txt).
        WebAvailable = true;
        QCOMPARE(RunBrowser("https://example.org/control"), BrowserStart::Started);
        // This also waits for the marker, which the script writes after runs.txt, so the file read
        // next is complete.
        QCOMPARE(recordedArguments(), QStringList{"https://example.org/control"});
        QFile runs(bin.filePath("runs.txt"));
        QVERIFY(runs.open(QIODevice::ReadOnly));
        QCOMPARE(runs.readAll(), QByteArray("https://example.org/control\n"));
    }

    void failedStartIsReported()
    {
        // The web counts as available and the path is set, so only the launch itself can fail.
        BrowserPath = bin.filePath("missing-opener");
        WebAvailable = true;
        QCOMPARE(RunBrowser("https://example.org/"), BrowserStart::StartFailed);
    }

    void findProgram()
    {
        // A bare name is searched in PATH, a full path is taken as it stands. argv.txt was removed
        // by init, so its full path names no file and gives an empty string.
        qputenv("PATH", bin.path().toUtf8());
        QCOMPARE(FindProgram("xdg-open"), bin.filePath("xdg-open"));
        QCOMPARE(FindProgram("no-such-program-here"), QString());
        QCOMPARE(FindProgram(bin.filePath("xdg-open")), bin.filePath("xdg-open"));
        QCOMPARE(FindProgram(bin.filePath("argv.txt")), QString());
        QVERIFY(!StartProgram(bin.filePath("missing"), {}));
    }
};

QTEST_GUILESS_MAIN(TstBrowser)
#include "tst_browser.moc"
