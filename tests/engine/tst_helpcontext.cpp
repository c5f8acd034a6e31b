// Help contexts of the two languages and the help page that holds each.

#include "engine/helpcontext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vx;

// Qt Test runs init and cleanup around every table row, so each lookup starts in the prepared
// temporary folder and the process returns to its former one afterwards.
class TestHelpContext : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void offsetByLanguage_data();
    void offsetByLanguage();
    void contextFor_data();
    void contextFor();
    void raisedOnlyOnce();
    void pageFor_data();
    void pageFor();
    void pageForMissingHelp();

private:
    void touch(const QString &relative);
    QString m_previousCurrent;
    // Lives as long as the test object, so init writes the same three files into it again for each
    // run.
    QTemporaryDir m_dir;
};

void TestHelpContext::touch(const QString &relative)
{
    const QString name = m_dir.filePath(relative);
    // Opening a file for writing does not create missing folders, so help/ru and help/en have to
    // be made first.
    QDir().mkpath(QFileInfo(name).path());
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html><body><a name=\"71250\"></a>x</body></html>");
}

void TestHelpContext::init()
{
    QVERIFY(m_dir.isValid());
    touch(QStringLiteral("help/ru/index.html"));
    touch(QStringLiteral("help/en/index.html"));
    touch(QStringLiteral("single.html"));
    // Must be read before the folder is changed, or cleanup would return to the temporary folder.
    m_previousCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TestHelpContext::cleanup()
{
    QDir::setCurrent(m_previousCurrent);
}

// Only language 2 moves the contexts; any other number tested here, even an unknown one, gets
// offset 0.
void TestHelpContext::offsetByLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("offset");
    QTest::newRow("Russian") << 1 << 0;
    QTest::newRow("English") << 2 << 100;
    QTest::newRow("picker's Russian 0") << 0 << 0;
    QTest::newRow("unknown") << 7 << 0;
}

void TestHelpContext::offsetByLanguage()
{
    QFETCH(int, language);
    QFETCH(int, offset);
    QCOMPARE(HelpOffset(language), offset);
}

// Contexts 71250 to 71259 are raised by 100 for English, so the wizard's 71259 becomes 71359. The
// neighbours just outside that range come back unchanged, and so does an English context, which is
// not lowered for Russian either.
void TestHelpContext::contextFor_data()
{
    QTest::addColumn<int>("context");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("expected");
    QTest::newRow("contents, Russian") << 71250 << 1 << 71250;
    QTest::newRow("contents, English") << 71250 << 2 << 71350;
    QTest::newRow("main window, English") << 71252 << 2 << 71352;
    QTest::newRow("wizard, English") << 71259 << 2 << 71359;
    QTest::newRow("already English, English") << 71352 << 2 << 71352;
    QTest::newRow("already English, Russian") << 71359 << 1 << 71359;
    QTest::newRow("no context") << 0 << 2 << 0;
    QTest::newRow("below the range") << 71249 << 2 << 71249;
    QTest::newRow("above the range") << 71260 << 2 << 71260;
    QTest::newRow("above the English range") << 71360 << 2 << 71360;
}

void TestHelpContext::contextFor()
{
    QFETCH(int, context);
    QFETCH(int, language);
    QFETCH(int, expected);
    QCOMPARE(HelpContextFor(context, language), expected);
}

// Applying the function to its own result must change nothing: 71250 gives 71350, and a second
// call still 71350. A caller may therefore pass a context that has already been converted.
void TestHelpContext::raisedOnlyOnce()
{
    for (int context = HelpFirstContext; context <= HelpLastContext; ++context) {
        const int once = HelpContextFor(context, 2);
        QCOMPARE(once, context + 100);
        QVERIFY(IsEnglishHelpContext(once));
        QVERIFY(!IsBaseHelpContext(once));
        QCOMPARE(HelpContextFor(once, 2), once);
        QCOMPARE(HelpAnchor(once), QString::number(context + 100));
    }
}

// The context decides the language of the page: one raised by 100 leads to the English folder, a
// base context or 0 to the Russian one. This holds even when the name given is the page of the
// other language; a page outside both folders is kept as it is.
void TestHelpContext::pageFor_data()
{
    QTest::addColumn<QString>("helpFile");
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("expected");
    QTest::newRow("former default, Russian") << "VOBRENIX.HLP" << 71252 << "help/ru/index.html";
    QTest::newRow("former default, English") << "VOBRENIX.HLP" << 71352 << "help/en/index.html";
    QTest::newRow("former default, no context") << "VOBRENIX.HLP" << 0 << "help/ru/index.html";
    QTest::newRow("empty name") << "" << 71359 << "help/en/index.html";
    QTest::newRow("help folder") << "help" << 71356 << "help/en/index.html";
    QTest::newRow("program folder") << "." << 71256 << "help/ru/index.html";
    QTest::newRow("Russian page, English context") << "help/ru/index.html" << 71351 << "help/en/index.html";
    QTest::newRow("English page, Russian context") << "help/en/index.html" << 71251 << "help/ru/index.html";
    QTest::newRow("page of both languages") << "single.html" << 71354 << "single.html";
    QTest::newRow("absolute former default") << "@/VOBRENIX.HLP" << 71357 << "help/en/index.html";
}

void TestHelpContext::pageFor()
{
    QFETCH(QString, helpFile);
    QFETCH(int, context);
    QFETCH(QString, expected);
    // The temporary path is not known when the table is written, so "@" stands for it and is
    // replaced in the fetched copy.
    helpFile.replace(QLatin1Char('@'), m_dir.path());
    const QString page = HelpPageFor(helpFile, context);
    // Canonical paths make a relative result and an absolute expectation comparable. For a missing
    // file that path is empty, and two empty paths would match, hence the existence check that
    // follows.
    QCOMPARE(QFileInfo(page).canonicalFilePath(), QFileInfo(m_dir.filePath(expected)).canonicalFilePath());
    QVERIFY(QFileInfo::exists(page));
}

void TestHelpContext::pageForMissingHelp()
{
    // Nothing found anywhere: the name still points where the help belongs,
    // so that the message can name it.
    QTemporaryDir empty;
    // Replaces the folder set by init, so none of the prepared pages can be found; cleanup still
    // returns to the folder saved earlier.
    QVERIFY(QDir::setCurrent(empty.path()));
    const QString page = HelpPageFor(QStringLiteral("VOBRENIX.HLP"), 71352);
    QVERIFY(!QFileInfo::exists(page));
    QVERIFY2(page.endsWith(QLatin1String("help/en/index.html")), qPrintable(page));
}

QTEST_GUILESS_MAIN(TestHelpContext)
#include "tst_helpcontext.moc"
