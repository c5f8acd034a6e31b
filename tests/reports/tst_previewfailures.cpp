// The preview window when CONFIG.DB fails under it: the save of the report
// options and the dish weight at the end of the run, and the menu items that
// read the tables while the window is shown.  The database's message is shown
// where it happened, once, the window goes on, and nothing is half written.

#include "calculator/startup.h"
#include "common/tablefailure.h"
#include "engine/mendun.h"
#include "engine/savestatus.h"
#include "engine/settings.h"
#include "platform/messagebox.h"
#include "platform/printer.h"
#include "previewfixture.h"
#include "reportfixture.h"
#include "reports/formpreview.h"
#include "reports/massplusdlg.h"
#include "reports/printform.h"
#include "reports/reportoptions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <cstdio>

using namespace vx;
using namespace vx::test;

// Damages CONFIG.DB in the fixture's folder, or takes away the right to write it, then works the
// real preview window and checks the recorded boxes and what is left on disk. Saving is provoked
// by deleting FormPreview, reading by triggering a menu item. Locks and spoilt files are held by
// objects whose end releases the table, so their scope decides when it can be used again. One test
// also runs itself in a child process and judges it by its exit code and printed output.
class TestPreviewFailures : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void optionsSave_data();
    void optionsSave();
    void savedByUserWhoCannotWrite();
    void tableErrorStaysAtTheItem_data();
    void tableErrorStaysAtTheItem();

private:
    void makeWindows();
    QAction *item(const char *name) const { return FormPreview->MenuItem(QLatin1String(name)); }
    QList<MessageRequest> errorBoxes() const;

    std::unique_ptr<ReportFixture> m_fx;
    QList<MessageRequest> m_boxes;
};

void TestPreviewFailures::init()
{
    m_fx = StartPreviewFixture(m_boxes);
    // The failed-save flag outlives a window, so it is cleared here and in cleanup to keep one
    // test's failure out of the next.
    ResetSaveStatus();
}

void TestPreviewFailures::cleanup()
{
    // Deleting the preview saves to CONFIG.DB and may show a box, so the hook and the folder must
    // still be there. The flag is reset further down because this very save can set it.
    DestroyLongLivedWindows();
    SetMessageBoxHook({});
    m_fx.reset();
    ResetSaveStatus();
    Language = LanguageRussian;
}

void TestPreviewFailures::makeWindows()
{
    FormPreview = new TFormPreview;
    PrintForm = new TPrintForm;
    MassPlusDlg = new TMassPlusDlg;
}

// Picks out the error boxes, since a successful export shows an information box of its own. The
// result is a copy and survives clearing m_boxes.
QList<MessageRequest> TestPreviewFailures::errorBoxes() const
{
    QList<MessageRequest> errors;
    for (const MessageRequest &r : m_boxes)
        if (r.kind == mtError)
            errors << r;
    return errors;
}

void TestPreviewFailures::optionsSave_data()
{
    // One failing row runs in Russian, so the lost-options text is checked in both languages.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("language");
    QTest::newRow("none") << "none" << 2;
    QTest::newRow("file moved away") << "moved" << 2;
    QTest::newRow("file removed") << "removed" << 1;
    QTest::newRow("write lock held past the busy timeout") << "locked" << 2;
}

void TestPreviewFailures::optionsSave()
{
    QFETCH(QString, failure);
    QFETCH(int, language);
    Language = language;
    makeWindows();
    item("NHeader")->trigger();
    DishWeight = 2.5;
    // Taken after the header item has been triggered and before the window goes, as the window
    // holds the choice that the save must write.
    const ReportOptions chosen = FormPreview->Options();
    const QString config = m_fx->file(ConfigDBName);
    const QString moved = m_fx->file(QStringLiteral("moved.db"));
    // Declared outside the branches so that the lock is still held while the window is deleted.
    std::unique_ptr<TableLock> lock;
    if (failure == "moved")
        QVERIFY(QFile::rename(config, moved));
    else if (failure == "removed")
        QVERIFY(QFile::remove(config));
    else if (failure == "locked") {
        lock = std::make_unique<TableLock>(config);
        QVERIFY(lock->isHeld());
    }
    // Boxes from building the windows must not count: below, the list has to hold exactly one.
    m_boxes.clear();
    // The deletion runs the save, so a failure has to surface as a box from within it.
    delete FormPreview;
    FormPreview = nullptr;
    // Released before the checks, which open the same table.
    lock.reset();

    const QList<MessageRequest> errors = errorBoxes();
    if (failure == "none") {
        QVERIFY(errors.isEmpty());
        QVERIFY(!SaveFailedThisRun());
        // Record 104 carries the encoded options in one field and the dish weight as text in the
        // other.
        QString compound, mass;
        QVERIFY(m_fx->readRecord104(compound, mass));
        QCOMPARE(compound, EncodeReportOptions(chosen));
        QCOMPARE(mass, QStringLiteral("2.5"));
        return;
    }
    // Shown once, with the database's own message after what was lost.
    QCOMPARE(errors.size(), 1);
    QCOMPARE(m_boxes.size(), 1);
    const QString text = errors.first().text;
    QVERIFY2(text.startsWith(OptionsNotSavedText(language) + u'\n'), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("CONFIG.DB")), qPrintable(text));
    // At least 13 characters must follow the lost-options text. A line end and the bare name
    // CONFIG.DB make only 10, so the name alone is not enough of a message.
    QVERIFY2(text.size() > OptionsNotSavedText(language).size() + 12, qPrintable(text));
    QVERIFY(SaveFailedThisRun());
    // Nothing half written: the file the table held has no record 104.
    const QString held = failure == "moved" ? moved : config;
    // After a removal there is normally no file left to inspect, and the block is skipped.
    if (QFile::exists(held)) {
        // The fixture reads the table under its usual name, so it is moved back first.
        // QFile::rename does not overwrite, so this also fails if the save had created a new
        // CONFIG.DB in its place.
        if (failure == "moved")
            QVERIFY(QFile::rename(moved, config));
        QString compound, mass;
        QVERIFY(!m_fx->readRecord104(compound, mass));
        auto t = m_fx->open(ConfigDBName, true);
        // Sixteen records without number 104: a half-added one would make seventeen.
        QCOMPARE(t->RecordCount(), 16);
    }
}

void TestPreviewFailures::savedByUserWhoCannotWrite()
{
    // The same function serves both processes: UnwritableFolder is empty in the parent and names
    // the parent's folder in the child.
    if (!UnwritableFolder().isEmpty()) {
        // The child: a user who may read the tables but not write them.
        DBPath = UnwritableFolder();
        MendDBPath = DBPath;
        makeWindows();
        item("NHeader")->trigger();
        DishWeight = 2.5;
        delete FormPreview;
        FormPreview = nullptr;
        QCOMPARE(errorBoxes().size(), 1);
        QVERIFY(errorBoxes().first().text.startsWith(OptionsNotSavedText(Language) + u'\n'));
        QVERIFY(SaveFailedThisRun());
        // Standard output is the child's way back to the parent, which searches for this marker
        // followed by the lost-options text.
        std::printf("SHOWN[%s]\n", qPrintable(errorBoxes().first().text));
        return;
    }
    QProcess child;
    QString why;
    // The child is told which test to run by this string, so it must change along with the
    // function's name. Where rights cannot be dropped the test is skipped with the reason, not
    // failed.
    if (!RunWithoutWriteRights(child, m_fx->path(), "savedByUserWhoCannotWrite", why))
        QSKIP(qPrintable(why));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    // Qt Test exits with the number of failed tests, so a failed check in the child shows up as a
    // nonzero code. Its output then becomes the message here.
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(out + QString::fromUtf8(child.readAllStandardError())));
    QVERIFY2(out.contains(QStringLiteral("SHOWN[") + OptionsNotSavedText(Language) + u'\n'), qPrintable(out));
    QString compound, mass;
    // The parent reads the table itself, so the result on disk does not rest on the child's word.
    QVERIFY(!m_fx->readRecord104(compound, mass));
}

void TestPreviewFailures::tableErrorStaysAtTheItem_data()
{
    // The first four rows copy to the clipboard. The header and placement items only change the
    // sheet, but they read the tables too.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("failure");
    QTest::newRow("text export, file spoilt") << "N11" << "spoilt";
    QTest::newRow("tab-separated export, file spoilt") << "MSExcel501" << "spoilt";
    QTest::newRow("word-processor table, file spoilt") << "NWord" << "spoilt";
    QTest::newRow("text export, file locked") << "N11" << "locked";
    QTest::newRow("header item, file spoilt") << "NHeader" << "spoilt";
    QTest::newRow("placement item, file spoilt") << "NLeft" << "spoilt";
}

void TestPreviewFailures::tableErrorStaysAtTheItem()
{
    QFETCH(QString, name);
    QFETCH(QString, failure);
    makeWindows();
    FormPreview->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormPreview));
    QAction *a = item(name.toLatin1().constData());
    QVERIFY(a->isEnabled());
    const QString config = m_fx->file(ConfigDBName);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    m_boxes.clear();
    {
        // Just one of the two is made. Both end with this block, which makes the table usable
        // again before the second trigger.
        std::unique_ptr<SpoiltFile> spoilt;
        std::unique_ptr<TableLock> lock;
        if (failure == "spoilt")
            spoilt = std::make_unique<SpoiltFile>(config);
        else
            lock = std::make_unique<TableLock>(config);
        // The error stops at the item: nothing comes out of the menu.
        try {
            a->trigger();
        } catch (const std::exception &e) {
            // QFAIL leaves the test from inside the block, so the table is released on this path
            // too.
            QFAIL(qPrintable(QStringLiteral("an error left the menu item: ") + QString::fromUtf8(e.what())));
        }
    }
    const QList<MessageRequest> errors = errorBoxes();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().text.contains(QStringLiteral("CONFIG.DB")), qPrintable(errors.first().text));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before")); // no half sheet copied
    QVERIFY(FormPreview->isVisible());

    // With the file whole again the same window does its work.
    m_boxes.clear();
    a->trigger();
    QVERIFY(errorBoxes().isEmpty());
    // Only the exports replace the clipboard text, so the other two items are judged by the
    // absence of an error box.
    if (name == "N11" || name == "MSExcel501" || name == "NWord")
        QVERIFY(QGuiApplication::clipboard()->text() != QStringLiteral("before"));
    // A full rebuild of the sheet shows that the earlier failure left nothing behind in the window
    // that would break later reads.
    FormPreview->PrepareAndUpdate();
    QVERIFY(errorBoxes().isEmpty());
}

QTEST_MAIN(TestPreviewFailures)
#include "tst_previewfailures.moc"
