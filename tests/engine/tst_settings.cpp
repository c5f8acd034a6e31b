// The settings file: defaults, the current layout, migration of the older
// layout in one save, and refused writes.
#include "engine/mendun.h"
#include "engine/settings.h"
#include "platform/profilefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vx;

// Drives the process-wide settings (paths, fonts, page addresses) through LoadSettings and
// SaveSettings against a real file in a temporary folder. init gives every test a new folder and
// fresh start values, and cleanup takes both away again. Tests put raw text into the file, load
// it, then compare the globals, the bytes on disk, or both. Because the settings are globals, a
// test that loads a second time calls SetDefaults first, so that values left from the first load
// cannot pass for values read.
class TstSettings : public QObject {
    Q_OBJECT

    QString startDir;
    // Owned by hand: init creates it and cleanup deletes it, so each test and each data row starts
    // in an empty folder.
    QTemporaryDir *dir = nullptr;

    // Built from the folder and not from the current directory, so it still points at the right
    // file after a test has moved elsewhere.
    QString iniPath() const { return dir->filePath("vobrenix.ini"); }

    // Replaces the whole file. A failed QVERIFY in here marks the test as failed but returns only
    // from this helper, so the caller runs on. The QFile destructor flushes and closes the file
    // before LoadSettings reads it.
    void writeIni(const QByteArray &text)
    {
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // A file that is missing or cannot be opened gives the same empty array as an empty file, so
    // tests that care about the difference ask QFile::exists.
    QByteArray iniContent() const
    {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // TFont takes face, size, style set and colour. The graph font differs from the other two in
    // size and colour, which shows up a mix-up between the sections.
    static void checkDefaultFonts()
    {
        QCOMPARE(MainFont, TFont("System", 10, 0, clBlack));
        QCOMPARE(GraphFont, TFont("Arial Cyr", 14, fsBold, clBlue));
        QCOMPARE(PrintFont, TFont("Arial Cyr", 10, fsBold, clBlack));
    }

    // The five sections of the current layout, as SaveSettings writes them
    // with every default in force and the given database folder.
    static QByteArray defaultLayout(const QByteArray &dbPath)
    {
        // Compared byte for byte, so section order, key order and the blank lines all count. A
        // style set becomes four 0/1 keys, and a colour is a decimal number with blue in the high
        // byte: clBlue is 0xFF0000, written as 16711680. The site address is spelled out here, so
        // it has to change together with ProductSiteURL.
        return "[Path]\nDBPath=" + dbPath + "\nHELPFILENAME=VOBRENIX.HLP\n\n"
               "[MainFont]\nName=System\nSize=10\nColor=0\nBold=0\nItalic=0\nStrikeOut=0\nUnderline=0\n\n"
               "[GraphFont]\nName=Arial Cyr\nSize=14\nColor=16711680\nBold=1\nItalic=0\nStrikeOut=0\nUnderline=0\n\n"
               "[PrintFont]\nName=Arial Cyr\nSize=10\nColor=0\nBold=1\nItalic=0\nStrikeOut=0\nUnderline=0\n\n"
               "[WWW]\nHomeURL_RU=https://vobrenix.example.org/vobrenix/\n"
               "HomeURL_EN=https://vobrenix.example.org/vobrenix/VBX_DSCR.HTML\n"
               "QuestionURL_RU=https://vobrenix.example.org/vobrenix/com1251.html\n"
               "QuestionURL_EN=https://vobrenix.example.org/vobrenix/comform.html\n";
    }

private slots:
    void initTestCase() { startDir = QDir::currentPath(); }

    void init()
    {
        dir = new QTemporaryDir;
        QVERIFY(dir->isValid());
        // The current folder must be set before InitCommon, which derives IniFileName from it.
        QVERIFY(QDir::setCurrent(dir->path()));
        InitCommon();
        // A marker that no test expects, so a later comparison of MendDBPath proves that
        // LoadSettings assigned it, even when the new value is empty.
        MendDBPath = "unset";
    }

    void cleanup()
    {
        // Gives write access back after the tests that take it away. The result is ignored because
        // many tests leave no such file.
        QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Step out of the temporary folder before it is removed, or the process would be left in a
        // directory that no longer exists.
        QDir::setCurrent(startDir);
        delete dir;
        dir = nullptr;
        DBPath.clear();
        MendDBPath.clear();
    }

    // Looks at what InitCommon alone sets up; nothing has been loaded yet.
    void startValues()
    {
        QCOMPARE(Language, 1);
        QCOMPARE(IniFileName, QDir(dir->path()).filePath("vobrenix.ini"));
        QVERIFY(DBPath.isEmpty());
        QCOMPARE(HelpFileName, QString("VOBRENIX.HLP"));
        QCOMPARE(PrintingAvailable, false);
        checkDefaultFonts();
        QCOMPARE(HomeURL[LanguageRussian], ProductSiteURL + "/vobrenix/");
        QCOMPARE(HomeURL[LanguageEnglish], ProductSiteURL + "/vobrenix/VBX_DSCR.HTML");
        QCOMPARE(QuestionURL[LanguageRussian], ProductSiteURL + "/vobrenix/com1251.html");
        QCOMPARE(QuestionURL[LanguageEnglish], ProductSiteURL + "/vobrenix/comform.html");
        // The page paths above begin with a slash, so one at the end of the site address would
        // double it.
        QVERIFY(!ProductSiteURL.endsWith('/'));
    }

    // The current folder changes after InitCommon has fixed IniFileName. Loading must still find
    // the file in the first folder, and saving must not create a second one in the new folder.
    void settingsFileStaysWhereProgramStarted()
    {
        QTemporaryDir other;
        QDir::setCurrent(other.path());
        writeIni("[Path]\nDBPath=/first\n");
        LoadSettings();
        QCOMPARE(DBPath, QString("/first"));
        SaveSettings();
        QVERIFY(!QFile::exists(other.filePath("vobrenix.ini")));
    }

    void missingFileKeepsDefaults()
    {
        LoadSettings();
        QVERIFY(DBPath.isEmpty());
        // Even without a file, LoadSettings copies the empty DBPath over the "unset" marker.
        QCOMPARE(MendDBPath, QString());
        checkDefaultFonts();
        QVERIFY(!QFile::exists(iniPath())); // reading creates nothing
        SaveSettings();                    // the first font change writes it
        QCOMPARE(iniContent(), defaultLayout(""));
    }

    // Something of the settings file's name that is no regular file is not
    // read at all: start-up goes on with the defaults, as without a file.
    void nonRegularFileMeansDefaults_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "fifo";
        QTest::newRow("link to a named pipe") << "link";
        QTest::newRow("folder") << "folder";
    }
    // Opening a named pipe for reading blocks until a writer appears, so the load runs in its own
    // thread and a 30 second limit turns a hang into a failure.
    void nonRegularFileMeansDefaults()
    {
        QFETCH(QString, kind);
        const QString pipe = dir->filePath("pipe");
        // The pipe is made in every row: the first renames it to the settings name, the second
        // links to it, and the folder row leaves it unused.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        if (kind == "fifo")
            QVERIFY(QFile::rename(pipe, iniPath()));
        else if (kind == "link")
            QVERIFY(QFile::link(pipe, iniPath()));
        else
            QVERIFY(QDir(dir->path()).mkdir("vobrenix.ini"));
        // After the rename the old name is gone, so the pipe has to be reached by its new one.
        const QString fifo = kind == "fifo" ? iniPath() : pipe;
        auto reading = std::async(std::launch::async, [] { LoadSettings(); });
        if (reading.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            // Let the blocked read go (a writer that closes at once), then fail.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            // The thread has to end before QFAIL returns, since the future's destructor would wait
            // for it anyway.
            reading.wait();
            QFAIL("reading the settings waited on a file that is no regular file");
        }
        // Rethrows here whatever LoadSettings may have thrown in the other thread.
        reading.get();
        QVERIFY(DBPath.isEmpty());
        checkDefaultFonts();
        QCOMPARE(QFileInfo(iniPath()).isFile(), false); // left as it was
    }

    // Section and key names match in any case, and a missing key leaves the default. Numbers may
    // be decimal or hexadecimal with 0x or $: Size=$0C gives 12, and Color=0x00FF00 sets the
    // middle byte, which is clLime. PrintFont has no Bold key, so its default bold stays beside
    // the new strike-out.
    void currentLayoutIsRead()
    {
        writeIni("[path]\ndbpath=/data/chem\nHelpFileName=/opt/vx/help\n"
                 "[MAINFONT]\nNAME=DejaVu Sans\nSIZE=12\nCOLOR=255\nBOLD=1\nITALIC=1\n"
                 "[GraphFont]\nColor=0x00FF00\nBold=0\nUnderline=1\n"
                 "[PrintFont]\nName=Liberation Serif\nSize=$0C\nStrikeOut=1\n"
                 "[www]\nhomeurl_ru=https://ru.example/\nQuestionURL_EN=https://en.example/q\n");
        const QByteArray before = iniContent();
        LoadSettings();
        QCOMPARE(DBPath, QString("/data/chem"));
        QCOMPARE(MendDBPath, QString("/data/chem"));
        QCOMPARE(HelpFileName, QString("/opt/vx/help"));
        QCOMPARE(MainFont, TFont("DejaVu Sans", 12, fsBold | fsItalic, clRed));
        QCOMPARE(GraphFont, TFont("Arial Cyr", 14, fsUnderline, clLime));
        QCOMPARE(PrintFont, TFont("Liberation Serif", 12, fsBold | fsStrikeOut, clBlack));
        QCOMPARE(HomeURL[LanguageRussian], QString("https://ru.example/"));
        QCOMPARE(HomeURL[LanguageEnglish], ProductSiteURL + "/vobrenix/VBX_DSCR.HTML");
        QCOMPARE(QuestionURL[LanguageRussian], ProductSiteURL + "/vobrenix/com1251.html");
        QCOMPARE(QuestionURL[LanguageEnglish], QString("https://en.example/q"));
        QCOMPARE(iniContent(), before); // the current layout is only read
    }

    void badValuesKeepCurrent_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::newRow("words") << QByteArray("Size=big\nColor=blue\nBold=yes\nItalic=no\n");
        // 12.5 must not be cut to 12, nor "1x" read as 1: a value counts only if all of it is a
        // whole number.
        QTest::newRow("reals and blanks") << QByteArray("Size=12.5\nColor=1 2\nBold=\nItalic=1x\n");
        // Both numbers need more than 32 bits, so a silent wrap-around would show as a changed
        // size or colour.
        QTest::newRow("out of range") << QByteArray("Size=99999999999\nColor=0x1FFFFFFFF\nBold=-\n");
    }
    void badValuesKeepCurrent()
    {
        QFETCH(QByteArray, section);
        // GraphFont starts with size 14, bold and blue, all non-zero, so a bad value taken as 0
        // would be noticed.
        writeIni("[GraphFont]\n" + section);
        LoadSettings();
        QCOMPARE(GraphFont, TFont("Arial Cyr", 14, fsBold, clBlue));
    }

    // A [config] section with one empty key is enough to start the migration, and the file then
    // equals a fresh save of the defaults.
    void emptyOldLayoutIsMigrated()
    {
        writeIni("[config]\nDBPATH=\n");
        LoadSettings();
        QVERIFY(DBPath.isEmpty());
        QCOMPARE(MendDBPath, QString());
        checkDefaultFonts();
        QCOMPARE(iniContent(), defaultLayout(""));
    }

    void oldLayoutIsMigrated()
    {
        // The old section and a current [GraphFont] stand side by side, and the old one wins:
        // "Stale" and 255 are overwritten. The unrelated [Other] section has to survive the
        // rewrite.
        writeIni("[Config]\nDBPATH=/var/chem\nHELPFILENAME=/opt/help\nGRAPHFONTNAME=Times New Roman Cyr\n"
                 "PRINTFONTNAME=Courier New\nGRAPHFONTSIZE=16\nPRINTFONTSIZE=0x0B\nPRINTFONTBold=0\n"
                 "PRINTFONTItalic=1\nPRINTFONTStrikeOut=0\nprintfontunderline=1\nPrintFontColor=0xFF\n"
                 "[Other]\nkeep=me\n"
                 "[GraphFont]\nName=Stale\nColor=255\n");
        LoadSettings();
        QCOMPARE(DBPath, QString("/var/chem"));
        QCOMPARE(MendDBPath, QString("/var/chem"));
        QCOMPARE(HelpFileName, QString("/opt/help"));
        QCOMPARE(MainFont, TFont("System", 10, 0, clBlack));
        // Only face and size of the column-title font were kept in the old file.
        QCOMPARE(GraphFont, TFont("Times New Roman Cyr", 16, fsBold, clBlue));
        QCOMPARE(PrintFont, TFont("Courier New", 11, fsItalic | fsUnderline, clRed));

        // A separate reader looks at the file itself. The fallback values passed below differ from
        // the expected ones, so a missing key fails too.
        ProfileFile ini(iniPath());
        QVERIFY(!ini.SectionExists("config"));
        QCOMPARE(ini.ReadString("Other", "keep", ""), QString("me"));
        QCOMPARE(ini.ReadString("GraphFont", "Name", ""), QString("Times New Roman Cyr"));
        QCOMPARE(ini.ReadInteger("GraphFont", "Color", 0), int(clBlue));
        QCOMPARE(ini.ReadInteger("PrintFont", "Color", 0), int(clRed));
        QCOMPARE(ini.ReadInteger("PrintFont", "Size", 0), 11);
        QCOMPARE(ini.ReadBool("PrintFont", "Underline", false), true);
        QCOMPARE(ini.ReadString("Path", "DBPath", ""), QString("/var/chem"));
        QCOMPARE(ini.ReadString("WWW", "HomeURL_EN", ""), ProductSiteURL + "/vobrenix/VBX_DSCR.HTML");

        // Read again at the next start: the current layout now.
        SetDefaults();
        LoadSettings();
        QCOMPARE(PrintFont, TFont("Courier New", 11, fsItalic | fsUnderline, clRed));
        QCOMPARE(DBPath, QString("/var/chem"));
    }

    void refusedMigrationKeepsOldFile()
    {
        const QByteArray old = "[config]\nDBPATH=/var/chem\nPRINTFONTSIZE=12\n";
        writeIni(old);
        QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        // The exception is the expected way out; QFAIL is reached only if the load returns
        // normally.
        try {
            LoadSettings();
            QFAIL("the migration wrote into a read-only file");
        } catch (const ProfileWriteError &e) {
            QCOMPARE(e.message(), "Unable to write to " + IniFileName);
        }
        QCOMPARE(iniContent(), old); // the old section is still there, whole
        // What was read stays in force for this run.
        QCOMPARE(DBPath, QString("/var/chem"));
        QCOMPARE(PrintFont.Size, 12);
        // Once the file can be written, the next start migrates it.
        QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        SetDefaults();
        LoadSettings();
        QVERIFY(!ProfileFile(iniPath()).SectionExists("config"));
        QCOMPARE(ProfileFile(iniPath()).ReadInteger("PrintFont", "Size", 0), 12);
    }

    void refusedSaveKeepsFile()
    {
        writeIni("[Path]\nDBPath=/a\n");
        // With no [config] section this load writes nothing, so the refused write can only come
        // from SaveSettings.
        LoadSettings();
        QFile::setPermissions(iniPath(), QFileDevice::ReadOwner);
        MainFont.Size = 20;
        QVERIFY_THROWS_EXCEPTION(ProfileWriteError, SaveSettings());
        QCOMPARE(iniContent(), QByteArray("[Path]\nDBPath=/a\n"));
    }

    void saveWritesWholeCurrentLayout()
    {
        writeIni("[Path]\nDBPATH=/b\n");
        LoadSettings();
        GraphFont.Color = clWindowText; // a system colour survives the round trip
        GraphFont.set(fsItalic, true);
        SaveSettings();
        // "DBPath" written and "DBPATH" read are the same key: one line.
        const QByteArray text = iniContent();
        // The count is case-sensitive, so this line and the next together prove that the existing
        // spelling was kept and no second key added.
        QCOMPARE(text.count("DBPATH="), 1);
        QVERIFY(!text.contains("DBPath="));
        SetDefaults();
        LoadSettings();
        QCOMPARE(DBPath, QString("/b"));
        QCOMPARE(GraphFont.Color, clWindowText);
        QVERIFY(GraphFont.has(fsItalic));
        QCOMPARE(HomeURL[LanguageEnglish], ProductSiteURL + "/vobrenix/VBX_DSCR.HTML");
    }

    void longPathsAreKept()
    {
        // 5 + 300 + 7 = 312 characters, so a cut at 255 would show. The paths pass first through
        // the migration and then through a save and a second load; the page address joins for the
        // second trip.
        const QString longPath = "/srv/" + QString(300, QLatin1Char('x')) + "/tables";
        const QString longHelp = "/opt/" + QString(300, QLatin1Char('h')) + "/help.html";
        const QString longURL = "https://example.org/" + QString(300, QLatin1Char('u'));
        writeIni(("[config]\nDBPATH=" + longPath + "\nHELPFILENAME=" + longHelp + "\n").toUtf8());
        LoadSettings();
        QCOMPARE(DBPath, longPath);
        QCOMPARE(HelpFileName, longHelp);
        HomeURL[LanguageRussian] = longURL;
        SaveSettings();
        SetDefaults();
        LoadSettings();
        QCOMPARE(DBPath, longPath);
        QCOMPARE(HelpFileName, longHelp);
        QCOMPARE(HomeURL[LanguageRussian], longURL);
    }
};

// Runs without a window system. The moc file is included below because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
