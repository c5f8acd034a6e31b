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

class TstBrowser : public QObject {
    Q_OBJECT

    QTemporaryDir bin;
    QByteArray savedPath;

    QString argvFile() const { return bin.filePath("argv.txt"); }

    // Waits for the fake opener to have written its arguments, one a line.
    QStringList recordedArguments()
    {
        QFile f(argvFile());
        if (!QTest::qWaitFor([&] { return QFile::exists(argvFile() + ".done"); }, 10000))
            return {"<not started>"};
        if (!f.open(QIODevice::ReadOnly))
            return {"<unreadable>"};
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
        script.write("#!/bin/sh\n"
                     "out=\"$(dirname \"$0\")/argv.txt\"\n"
                     ": > \"$out\"\n"
                     "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n"
                     ": > \"$out.done\"\n");
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    void init()
    {
        QFile::remove(argvFile());
        QFile::remove(argvFile() + ".done");
        QFile::remove(bin.filePath("pwned"));
        BrowserPath.clear();
        WebAvailable = false;
    }

    void cleanupTestCase() { qputenv("PATH", savedPath); }

    void notFoundLeavesWebUnavailable()
    {
        QTemporaryDir empty;
        qputenv("PATH", empty.path().toUtf8());
        BrowserPath = "unchanged";
        QVERIFY(!FindBrowser());
        QCOMPARE(BrowserPath, QString("unchanged"));
        InitCommon();
        QVERIFY(!WebAvailable);
        BrowserPath.clear();
        RunBrowser("https://example.org/"); // nothing to start, nothing happens
    }

    void foundOnPath()
    {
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
        QDir::setCurrent(bin.path());
        RunBrowser(url);
        const QStringList args = recordedArguments();
        QDir::setCurrent(startDir);
        QCOMPARE(args, QStringList{url});
        QVERIFY(!QFile::exists(bin.filePath("pwned")));
    }

    void unavailableStartsNothing()
    {
        BrowserPath = bin.filePath("xdg-open");
        WebAvailable = false;
        RunBrowser("https://example.org/");
        QTest::qWait(300);
        QVERIFY(!QFile::exists(argvFile() + ".done"));
    }

    void optionLikeAddressIsNotPassed()
    {
        BrowserPath = bin.filePath("xdg-open");
        WebAvailable = true;
        RunBrowser("--help");
        QTest::qWait(300);
        QVERIFY(!QFile::exists(argvFile() + ".done"));
    }

    void findProgram()
    {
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
