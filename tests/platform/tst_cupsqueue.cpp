// Printing through a real print server: a private cupsd of its own, in a
// temporary folder and on its own socket (CUPS_SERVER), never the system's.
// Its queues write to a file through the PDF printer driver's description.
// The sheet is drawn, handed to a queue that accepts it, one that is stopped,
// one that refuses jobs and one deleted after it was chosen, and at last to
// the server after it stopped.
//
// Runs only when VX_PRINT_SERVER_TEST is set (it needs cups and
// printer-driver-cups-pdf); skipped otherwise.

#include "platform/printer.h"
#include "platform/printjob.h"
#include "platform/printqueue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cups/cups.h>

using namespace vx;

namespace {

// Prints one small page to queues in different states and checks the outcome that PrintPages
// reports against what the server itself lists and writes. initTestCase starts the server and
// makes the queues with the command-line tools; print draws the page, and JobsOf asks the server
// for its jobs. The tests share one server process and one folder and depend on their order:
// QtTest runs them as declared, and serverDown has to stay last because it stops the server the
// others need.
const char *const Ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
const char *const Cupsd = "/usr/sbin/cupsd";

// Tests the condition first, so a state already reached costs no wait, then about every 100 ms
// until the time is up. QTest::qWait keeps the event loop running meanwhile.
bool WaitFor(const std::function<bool()> &done, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(100);
    }
    return true;
}

// The queue's jobs not yet completed, and the title of each job ever made.
struct Jobs {
    int pending = 0;
    QStringList titles;
};

// Asks twice, for active jobs and for all jobs, those of every user. The library returns -1 when a
// query fails; that counts as zero pending jobs and adds no titles, so a failure looks like an
// empty queue.
Jobs JobsOf(const QString &queue)
{
    Jobs jobs;
    cups_job_t *list = nullptr;
    const QByteArray name = queue.toUtf8();
    int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, name.constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    jobs.pending = qMax(0, n);
    cupsFreeJobs(n, list);
    n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, name.constData(), 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < n; ++i)
        jobs.titles << QString::fromUtf8(list[i].title);
    cupsFreeJobs(n, list);
    return jobs;
}

} // namespace

class TestCupsQueue : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void queueAnswers_data();
    void queueAnswers();
    void serverDown();

private:
    bool run(const QString &program, const QStringList &args);
    PrintOutcome print(const QString &queue);

    // The server's socket lies in this folder, and the path of a Unix socket may only be about a
    // hundred bytes long, so the folder's name has to stay short.
    QTemporaryDir m_dir{QStringLiteral("/tmp/vx-cups-XXXXXX")};
    // Declared after the folder and so destroyed before it: the process is gone before its files
    // are removed.
    QProcess m_cupsd;
};

// True only if the program started, ended within 30 seconds and returned 0; otherwise its error
// output goes to the test log, as the caller sees only the false.
bool TestCupsQueue::run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning().noquote() << program << args.join(' ') << p.readAllStandardError();
        return false;
    }
    return true;
}

void TestCupsQueue::initTestCase()
{
    // A skip here skips all the tests of the class, so nothing is started without the variable.
    if (qEnvironmentVariableIsEmpty("VX_PRINT_SERVER_TEST"))
        QSKIP("set VX_PRINT_SERVER_TEST=1 to print through a private print server");
    if (!QFileInfo::exists(QLatin1String(Cupsd)) || !QFileInfo::exists(QLatin1String(Ppd)))
        QSKIP("needs the packages cups and printer-driver-cups-pdf");
    QVERIFY(m_dir.isValid());
    const QDir dir(m_dir.path());
    for (const char *sub : {"conf", "spool", "tmp", "state", "cache", "log", "out"})
        QVERIFY(dir.mkpath(QLatin1String(sub)));
    // The filters and the file device run as the server's user, not root.
    QFile::setPermissions(m_dir.path(), QFileDevice::Permissions(0x7755));
    // The hex digits stand for owner, current user, group and others. 0x7777 lets anyone write
    // into these two folders, while 0x7755 above lets group and others only read and enter.
    for (const char *sub : {"tmp", "out"})
        QFile::setPermissions(dir.filePath(QLatin1String(sub)), QFileDevice::Permissions(0x7777));
    const QString socket = dir.filePath(QStringLiteral("cups.sock"));
    const auto write = [&](const char *name, const QString &text) {
        QFile f(dir.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    };
    // The policy asks for no login, so the administration commands below run without a password
    // prompt.
    write("conf/cupsd.conf", QStringLiteral("Listen %1\nLogLevel info\nBrowsing Off\nDefaultAuthType None\n"
                                            "WebInterface No\n<Location />\n  Order allow,deny\n  Allow all\n"
                                            "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                            "  </Limit>\n</Policy>\n")
                                 .arg(socket));
    // FileDevice Yes is needed because the queues print to file: addresses, which cupsd refuses by
    // default.
    write("conf/cups-files.conf",
          QStringLiteral("ServerRoot %1/conf\nRequestRoot %1/spool\nTempDir %1/tmp\nStateDir %1/state\n"
                         "CacheDir %1/cache\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                         "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                         "FileDevice Yes\nSandboxing Relaxed\n")
              .arg(m_dir.path()));
    // Every call of the print system's library goes to this server.
    qputenv("CUPS_SERVER", QFile::encodeName(socket));
    // With -f the server stays in the foreground, so m_cupsd is the server itself and terminate
    // reaches it.
    m_cupsd.start(QLatin1String(Cupsd), {QStringLiteral("-f"), QStringLiteral("-c"), dir.filePath(QStringLiteral("conf/cupsd.conf")),
                                         QStringLiteral("-s"), dir.filePath(QStringLiteral("conf/cups-files.conf"))});
    QVERIFY(m_cupsd.waitForStarted());
    // A started process does not yet listen; the commands below could fail if they ran before the
    // socket is there.
    QVERIFY2(WaitFor([&] { return QFileInfo::exists(socket); }), "the print server did not start");

    // After -p, the option -E enables the queue and lets it accept jobs, so all four start out
    // alike and the next two commands each change one.
    for (const char *queue : {"VxAccepts", "VxStopped", "VxRefuses", "VxGone"})
        QVERIFY(run(QStringLiteral("lpadmin"),
                    {QStringLiteral("-p"), QLatin1String(queue), QStringLiteral("-E"), QStringLiteral("-v"),
                     QStringLiteral("file://%1/out/%2.out").arg(m_dir.path(), QLatin1String(queue)),
                     QStringLiteral("-P"), QLatin1String(Ppd)}));
    // A disabled queue still takes jobs but does not print them; a rejecting one, as below, takes
    // none.
    QVERIFY(run(QStringLiteral("cupsdisable"), {QStringLiteral("VxStopped")}));
    QVERIFY(run(QStringLiteral("cupsreject"), {QStringLiteral("-r"), QStringLiteral("closed for the test"),
                                               QStringLiteral("VxRefuses")}));
}

void TestCupsQueue::cleanupTestCase()
{
    // serverDown has normally stopped the server already, and after a skip it was never started.
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        m_cupsd.waitForFinished(10000);
    }
}

// The title given here is the one queueAnswers looks for among the server's jobs.
PrintOutcome TestCupsQueue::print(const QString &queue)
{
    SetPrinterToSystem(queue);
    return PrintPages(Printer(), QStringLiteral("Mass calculation"), [](QPainter &p) {
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        p.drawText(QPointF(200, 400), QStringLiteral("Mass calculation: 2 H2 + O2 = 2 H2O"));
    });
}

void TestCupsQueue::queueAnswers_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("gone"); // deleted after it was chosen
    QTest::newRow("accepts") << QStringLiteral("VxAccepts") << int(QueueAnswer::Accepted) << false;
    QTest::newRow("stopped") << QStringLiteral("VxStopped") << int(QueueAnswer::Stopped) << false;
    QTest::newRow("refuses") << QStringLiteral("VxRefuses") << int(QueueAnswer::Refused) << false;
    QTest::newRow("gone") << QStringLiteral("VxGone") << int(QueueAnswer::Gone) << true;
}

void TestCupsQueue::queueAnswers()
{
    QFETCH(QString, queue);
    QFETCH(int, answer);
    QFETCH(bool, gone);
    // A stopped or refusing queue is listed like any other; its state shows only in the answer to
    // a print.
    QVERIFY(PrintQueueNames().contains(queue));
    SetPrinterToSystem(queue);
    if (gone) {
        QVERIFY(run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}));
        // Makes sure the deletion has taken effect, so that the print below really meets a missing
        // queue.
        QVERIFY(!PrintQueueNames().contains(queue));
    }
    const PrintOutcome out = print(queue);
    qInfo().noquote() << queue << "answer" << int(out.answer) << "job" << out.jobId << "reason:" << out.reason;
    QCOMPARE(int(out.answer), answer);
    QCOMPARE(out.toFile, false);
    QCOMPARE(out.destination, queue);
    // A stopped queue has taken the job as well, so it too must give a job number and show the
    // title; the other answers must bring a reason.
    if (answer == int(QueueAnswer::Accepted) || answer == int(QueueAnswer::Stopped)) {
        QVERIFY(out.jobId > 0);
        QVERIFY(JobsOf(queue).titles.contains(QStringLiteral("Mass calculation")));
    } else {
        QVERIFY(!out.reason.isEmpty());
    }
    const QString output = QDir(m_dir.path()).filePath(QStringLiteral("out/%1.out").arg(queue));
    // Acceptance only means that the job was queued. The filters run later in the server, so the
    // output file has to be waited for.
    if (answer == int(QueueAnswer::Accepted)) {
        // The server ran its filters and the device wrote the page.
        QVERIFY2(WaitFor([&] { return JobsOf(queue).pending == 0 && QFileInfo(output).size() > 0; }),
                 qPrintable(output));
        QFile f(output);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(4) == "%!PS" || f.peek(4) == "%PDF");
    }
    if (answer == int(QueueAnswer::Stopped)) {
        // The job stays in the stopped queue.
        QTest::qWait(500);
        // Exactly one job waits and no output exists, which tells a job held back from one that
        // was lost or printed.
        QCOMPARE(JobsOf(queue).pending, 1);
        QVERIFY(!QFileInfo::exists(output));
    }
}

void TestCupsQueue::serverDown()
{
    SetPrinterToSystem(QStringLiteral("VxAccepts"));
    m_cupsd.terminate();
    // Waits until the process has ended, so the print below cannot still reach a server that is
    // shutting down.
    QVERIFY(m_cupsd.waitForFinished(10000));
    const PrintOutcome out = print(QStringLiteral("VxAccepts"));
    qInfo().noquote() << "server down: answer" << int(out.answer) << "reason:" << out.reason;
    QCOMPARE(int(out.answer), int(QueueAnswer::ServerDown));
    QVERIFY(!out.reason.isEmpty());
}

// Unlike the table tests, this needs a GUI application object, because the page is drawn with
// fonts.
QTEST_MAIN(TestCupsQueue)
#include "tst_cupsqueue.moc"
