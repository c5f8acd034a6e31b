// The preview window's print item: where the sheet went and what the user is
// told, for a PDF file (chosen, or a new file for every print) and for a
// print system's queue whose answers come from the queue hook; the job's
// title; the printer list of the set-up, asked afresh at every opening.

#include "calculator/startup.h"
#include "engine/helpcontext.h"
#include "engine/settings.h"
#include "platform/messagebox.h"
#include "platform/printer.h"
#include "platform/printersetup.h"
#include "platform/printqueue.h"
#include "reportfixture.h"
#include "reports/formpreview.h"
#include "reports/massplusdlg.h"
#include "reports/printform.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>

using namespace vx;
using namespace vx::test;

namespace {

// The title of a PDF as pdfinfo gives it.
QString PdfTitle(const QString &pdfFile)
{
    // An empty answer stands for a failed start, a run of more than 30 seconds, an exit code other
    // than 0 or a PDF without a title. The tests compare it with a title that is not empty, so
    // each of these shows as a failure there.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdfFile});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // The dot does not match a line break, so the capture ends with the title's own line and the
    // fields that follow stay out.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Title:\\s+(.*)\\n")).match(out);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// What the queue hook saw of one job, read while the job's file still exists.
struct SeenJob {
    // A copy of what the hook was given. Its file name is still good for asking whether the file
    // exists, but the content can no longer be read after the print.
    QueueJob job;
    int pages = 0;
    QString text;
    QString pdfTitle;
};

} // namespace

// The tests trigger items of the preview menu and read the outcome from m_boxes and m_jobs, which
// the hooks fill while trigger() runs. No dialog waits for a user.
class TestPreviewPrint : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newFileForEveryPrint_data();
    void newFileForEveryPrint();
    void chosenFileIsWrittenAgain();
    void failedNewFileLeavesNothing();
    void queueAnswers_data();
    void queueAnswers();
    void setupListsPrintersAsTheyAreNow();

private:
    void makeWindows();
    void answerQueue(const QueueReply &reply);
    // Works only after makeWindows(), since it asks the live FormPreview for the item.
    QAction *item(const char *name) const { return FormPreview->MenuItem(QLatin1String(name)); }
    // The folder lies inside the fixture; init() points HOME at its parent, so a PDF without a
    // chosen name is expected here.
    QString documents() const { return m_fx->file(QStringLiteral("home/Documents")); }

    std::unique_ptr<ReportFixture> m_fx;
    // Message boxes since the last clear(). Tests that print twice clear it before each print, so
    // that a size of 1 speaks of that print alone.
    QList<MessageRequest> m_boxes;
    QList<SeenJob> m_jobs;
    // The HOME of the process, kept from init() to cleanup().
    QByteArray m_home;
};

void TestPreviewPrint::init()
{
    InitCommon();
    // The fixture comes before the lines below, which ask it for their file names.
    m_fx = std::make_unique<ReportFixture>();
    IniFileName = m_fx->file(QStringLiteral("vobrenix.ini"));
    m_fx->setLines({{1, "2", "H2", "4"}, {2, "1", "O2", "32"}, {9, "2", "H2O", "36"}});
    DishWeight = 0;
    // New files go to the documents folder of a home of the test's own.
    m_home = qgetenv("HOME");
    // The folder has to be made here: failedNewFileLeavesNothing() shows that a print does not
    // make it.
    QDir().mkpath(documents());
    qputenv("HOME", QFile::encodeName(m_fx->file(QStringLiteral("home"))));
    // On Linux, Qt looks in the configuration folder for a documents folder that was moved
    // elsewhere. Pointing it into the test's home keeps the user's own setting from leading prints
    // out of the fixture.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_fx->file(QStringLiteral("home/.config"))));
    m_boxes.clear();
    m_jobs.clear();
    // Answers OK at once and keeps the request, so that a test can check kind, text and help topic
    // after the trigger.
    SetMessageBoxHook([this](const MessageRequest &r) {
        m_boxes << r;
        return int(mrOk);
    });
    // An empty name means that no file is chosen. Tests for a chosen file or a queue change this
    // after init().
    SetPrinterToPdf(QString());
    Printer().setPageOrientation(QPageLayout::Portrait);
}

void TestPreviewPrint::cleanup()
{
    // The windows go first, while the hooks and the fixture they were made under are still in
    // place.
    DestroyLongLivedWindows();
    // The hooks hold `this` or references to a test's local variables, so none may stay set once
    // the test is over.
    SetMessageBoxHook({});
    SetPrinterSetupHook({});
    SetPrintQueueHook({});
    SetPrintQueueListHook({});
    SetPrinterToPdf(QString());
    qputenv("HOME", m_home);
    qunsetenv("XDG_CONFIG_HOME");
    m_fx.reset();
    // Language is global. Tests that do not set it, such as failedNewFileLeavesNothing(), expect
    // Russian texts and would fail after an English one.
    Language = LanguageRussian;
}

// Language must be set before this call, because both SetLanguage() calls take their texts from
// it. The windows live in globals, and cleanup() takes them down.
void TestPreviewPrint::makeWindows()
{
    FormPreview = new TFormPreview;
    PrintForm = new TPrintForm;
    MassPlusDlg = new TMassPlusDlg;
    FormPreview->SetLanguage();
    PrintForm->SetLanguage();
}

void TestPreviewPrint::answerQueue(const QueueReply &reply)
{
    // The reply is captured by value: the hook runs later, from the print item, when the caller's
    // temporary is gone.
    SetPrintQueueHook([this, reply](const QueueJob &job) {
        // Pages, text and title are read inside the hook, because the temporary PDF is removed by
        // the time the trigger returns.
        SeenJob seen{job, PdfPages(job.file), PdfText(job.file), PdfTitle(job.file)};
        m_jobs << seen;
        return reply;
    });
}

void TestPreviewPrint::newFileForEveryPrint_data()
{
    QTest::addColumn<int>("language");
    // The sentence expected in the message box; the title is looked for in the PDF.
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("title");
    QTest::newRow("Russian") << 1 << QStringLiteral("Расчет навесок напечатан в файл") << QStringLiteral("Расчет навесок");
    QTest::newRow("English") << 2 << QStringLiteral("The weighing sheet was printed to the file")
                             << QStringLiteral("Mass calculation");
}

void TestPreviewPrint::newFileForEveryPrint()
{
    QFETCH(int, language);
    QFETCH(QString, told);
    QFETCH(QString, title);
    Language = language;
    makeWindows();
    // A file that stood there before is never written over.
    const QString earlier = QDir(documents()).filePath(QStringLiteral("vobrenix.pdf"));
    QFile f(earlier);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("mine");
    f.close();

    QStringList files;
    // Two prints in quick succession, to show that the second gets a name of its own and does not
    // replace the first.
    for (int print = 0; print < 2; ++print) {
        m_boxes.clear();
        item("N4")->trigger();
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].kind, mtInformation);
        QCOMPARE(m_boxes[0].helpContext, HelpPreview);
        // The message must name the file that the report itself recorded as its destination, so
        // the path comes from there and not from a listing of the folder.
        const QString file = PrintForm->QuickReport.LastPrint().destination;
        QVERIFY2(m_boxes[0].text.contains(told), qPrintable(m_boxes[0].text));
        // Either way of writing the separators will do.
        QVERIFY2(m_boxes[0].text.contains(QDir::toNativeSeparators(file)) || m_boxes[0].text.contains(file),
                 qPrintable(m_boxes[0].text));
        QCOMPARE(QFileInfo(file).absolutePath(), QFileInfo(documents()).absoluteFilePath());
        // The hyphen matters: it tells a new file from the earlier vobrenix.pdf, which has the
        // same beginning.
        QVERIFY2(QFileInfo(file).fileName().startsWith(QStringLiteral("vobrenix-")), qPrintable(file));
        // The title is checked twice, as text drawn on the page and as the document's own title,
        // since one can be right without the other.
        QVERIFY2(PdfText(file).contains(title), qPrintable(file));
        QCOMPARE(PdfTitle(file), title);
        files << file;
    }
    QVERIFY2(files[0] != files[1], qPrintable(files.join(' ')));
    for (const QString &file : files)
        QVERIFY2(QFileInfo(file).size() > 0, qPrintable(file));
    // The earlier file must still hold its four bytes: neither print may have written to it.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("mine"));
    // The set-up shows no name: every print makes its own.
    QVERIFY(ChosenPdfFile().isEmpty());
}

// With a chosen file the second print goes to the same path again, without a question: the one box
// each time is the report of the print.
void TestPreviewPrint::chosenFileIsWrittenAgain()
{
    makeWindows();
    const QString chosen = m_fx->file(QStringLiteral("sheet.pdf"));
    SetPrinterToPdf(chosen);
    for (int print = 0; print < 2; ++print) {
        m_boxes.clear();
        item("N4")->trigger();
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY2(m_boxes[0].text.contains(chosen), qPrintable(m_boxes[0].text));
    }
    QVERIFY(QFileInfo(chosen).size() > 0);
    // The empty documents folder shows that the second print did not turn to a new file when it
    // found the chosen one already there.
    QCOMPARE(QDir(documents()).entryList(QDir::Files), QStringList());
    // Printing does not use up the choice; it holds for the next print.
    QCOMPARE(ChosenPdfFile(), chosen);
}

void TestPreviewPrint::failedNewFileLeavesNothing()
{
    // A home that is gone, documents folder and all: the print fails with
    // the file it meant to write, and leaves no file or folder behind.
    makeWindows();
    const QString home = m_fx->file(QStringLiteral("home"));
    // The folder goes after the windows are made and before the print, so the failure comes from
    // the print itself.
    QVERIFY(QDir(home).removeRecursively());
    item("N4")->trigger();
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].kind, mtError);
    QCOMPARE(m_boxes[0].helpContext, HelpPreview);
    // The quote stays open in the expected text, because the rest of the path is made up at print
    // time; the next check looks for the start of the file's name.
    QVERIFY2(m_boxes[0].text.contains(QStringLiteral("Не удалось напечатать расчет навесок в \"") + home),
             qPrintable(m_boxes[0].text));
    QVERIFY2(m_boxes[0].text.contains(QStringLiteral("/vobrenix-")), qPrintable(m_boxes[0].text));
    // Were the missing folders made on the way, the home would be back and this would fail.
    QVERIFY(!QFileInfo::exists(home));
}

void TestPreviewPrint::queueAnswers_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("kind"); // -1: no box
    // Pieces that the box must contain, in no fixed order; the rest of the text is left open.
    QTest::addColumn<QStringList>("told");

    const int none = -1;
    // A job that was accepted is not announced: the user gets no box in either language.
    QTest::newRow("accepts") << 1 << int(QueueAnswer::Accepted) << QString() << none << QStringList();
    QTest::newRow("accepts en") << 2 << int(QueueAnswer::Accepted) << QString() << none << QStringList();
    // The reason is given without its full stop here and expected with one, while the English row
    // below gives it with the stop already there.
    QTest::newRow("refuses") << 1 << int(QueueAnswer::Refused)
                             << QStringLiteral("The printer or class is not accepting jobs") << int(mtError)
                             << QStringList{QStringLiteral("Не удалось напечатать расчет навесок в \"Lab\"."),
                                            QStringLiteral("The printer or class is not accepting jobs."),
                                            QStringLiteral("Проверьте принтер")};
    QTest::newRow("refuses en") << 2 << int(QueueAnswer::Refused) << QStringLiteral("Paper jam.") << int(mtError)
                                << QStringList{QStringLiteral("The weighing sheet could not be printed to \"Lab\"."),
                                               QStringLiteral("Paper jam."), QStringLiteral("Check the printer")};
    // The box carries both the program's own sentence and the print system's reason. The English
    // row has no reason, and the sentence stands alone.
    QTest::newRow("gone") << 1 << int(QueueAnswer::Gone) << QStringLiteral("The printer or class does not exist.")
                          << int(mtError)
                          << QStringList{QStringLiteral("\"Lab\""),
                                         QStringLiteral("Этого принтера больше нет в системе печати."),
                                         QStringLiteral("The printer or class does not exist.")};
    QTest::newRow("gone en") << 2 << int(QueueAnswer::Gone) << QString() << int(mtError)
                             << QStringList{QStringLiteral("This printer is no longer in the print system.")};
    // For this answer the reason holds the server's address, which goes into the middle of the
    // sentence. Without it the sentence is worded without a name.
    QTest::newRow("server down") << 1 << int(QueueAnswer::ServerDown) << QStringLiteral("/run/cups/cups.sock")
                                 << int(mtError)
                                 << QStringList{QStringLiteral("Сервер печати \"/run/cups/cups.sock\" не отвечает."),
                                                QStringLiteral("Проверьте принтер")};
    QTest::newRow("server down en") << 2 << int(QueueAnswer::ServerDown) << QString() << int(mtError)
                                    << QStringList{QStringLiteral("The print server does not answer.")};
    // A warning and not an error: the job was taken and waits in the queue.
    QTest::newRow("stopped") << 1 << int(QueueAnswer::Stopped) << QString() << int(mtWarning)
                             << QStringList{QStringLiteral("Принтер \"Lab\" остановлен"),
                                            QStringLiteral("ждет в его очереди")};
    QTest::newRow("stopped en") << 2 << int(QueueAnswer::Stopped) << QString() << int(mtWarning)
                                << QStringList{QStringLiteral("The printer \"Lab\" is stopped"),
                                               QStringLiteral("waits in its queue")};
}

void TestPreviewPrint::queueAnswers()
{
    QFETCH(int, language);
    QFETCH(int, answer);
    QFETCH(QString, reason);
    QFETCH(int, kind);
    QFETCH(QStringList, told);
    Language = language;
    makeWindows();
    // Replaces the PDF choice that init() made; from here on the print goes to the queue hook.
    SetPrinterToSystem(QStringLiteral("Lab"));
    answerQueue({QueueAnswer(answer), reason, answer == int(QueueAnswer::Refused) ? 0 : 7});

    item("N4")->trigger();
    // The queue was handed the drawn sheet under the report's title.
    QCOMPARE(m_jobs.size(), 1);
    const SeenJob &job = m_jobs[0];
    QCOMPARE(job.job.printer, QStringLiteral("Lab"));
    const QString title =
        language == LanguageEnglish ? QStringLiteral("Mass calculation") : QStringLiteral("Расчет навесок");
    QCOMPARE(job.job.title, title);
    QCOMPARE(job.pdfTitle, title);
    QCOMPARE(job.pages, 1);
    QVERIFY2(job.text.contains(title) && job.text.contains(QStringLiteral("H")), qPrintable(job.text));
    QCOMPARE(job.job.media, QStringLiteral("A4"));
    QVERIFY2(!QFileInfo::exists(job.job.file), qPrintable(job.job.file)); // the temporary PDF is gone
    // No file is written beside the queue.
    QCOMPARE(QDir(documents()).entryList(QDir::Files), QStringList());

    // The rows with -1 end here, before the checks that read m_boxes[0].
    if (kind < 0) {
        // The message may be worked out even when the check passes, so it must not touch the first
        // box of an empty list.
        QVERIFY2(m_boxes.isEmpty(), m_boxes.isEmpty() ? "" : qPrintable(m_boxes[0].text));
        return;
    }
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(int(m_boxes[0].kind), kind);
    QCOMPARE(m_boxes[0].helpContext, HelpPreview);
    for (const QString &words : told)
        QVERIFY2(m_boxes[0].text.contains(words), qPrintable(m_boxes[0].text + "\n  lacks: " + words));
}

void TestPreviewPrint::setupListsPrintersAsTheyAreNow()
{
    makeWindows();
    QStringList printers{QStringLiteral("Lab")};
    // Captured by reference, so that a change to `printers` below is what the next opening finds.
    SetPrintQueueListHook([&printers] { return printers; });
    QStringList listed;
    QString gone;
    QString fileName;
    bool confirm = false;
    // Stands in for the user: it notes what the dialog shows and answers whether it was confirmed.
    // The variables are filled anew at each opening.
    SetPrinterSetupHook([&](TPrinterSetupDialog &d) {
        listed.clear();
        // The printers come before the PDF entry, so its index is also their number.
        for (int i = 0; i < d.PdfIndex(); ++i)
            listed << d.Destination->itemText(i);
        // isHidden() tells the label's own state. isVisible() would also be false whenever the
        // dialog itself is not on the screen.
        gone = d.Gone->isHidden() ? QString() : d.Gone->text();
        fileName = d.FileName->text();
        if (confirm)
            d.Destination->setCurrentIndex(d.Destination->findText(QStringLiteral("Office")));
        return confirm;
    });

    // Without a chosen file the set-up shows no name: a new one for each print.
    item("N12")->trigger();
    QCOMPARE(listed, QStringList{QStringLiteral("Lab")});
    QVERIFY(gone.isEmpty());
    QVERIFY(fileName.isEmpty());

    // A printer added while the program runs can be chosen at the next opening.
    printers << QStringLiteral("Office");
    confirm = true;
    item("N12")->trigger();
    QCOMPARE(listed, (QStringList{QStringLiteral("Lab"), QStringLiteral("Office")}));
    QCOMPARE(PrinterQueue(), QStringLiteral("Office"));

    // Removed, it is no longer listed, and the set-up says it is gone.
    printers = {QStringLiteral("Lab")};
    // Not confirmed, so the choice stays at the removed "Office". The opening in English below
    // needs that too, to have a printer to miss.
    confirm = false;
    item("N12")->trigger();
    QCOMPARE(listed, QStringList{QStringLiteral("Lab")});
    QVERIFY2(gone.contains(QStringLiteral("\"Office\"")) && gone.contains(QStringLiteral("больше нет")),
             qPrintable(gone));
    Language = LanguageEnglish;
    // The open preview window gets its new texts by this call; the dialog is then expected in
    // English at its next opening.
    FormPreview->SetLanguage();
    item("N12")->trigger();
    QVERIFY2(gone.contains(QStringLiteral("The printer \"Office\" is no longer in the print system")),
             qPrintable(gone));
}

// The tests make real windows, so they need the full application object that this macro sets up.
QTEST_MAIN(TestPreviewPrint)
#include "tst_previewprint.moc"
