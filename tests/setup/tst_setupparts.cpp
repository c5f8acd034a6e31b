// The pieces of the setup program on their own: the copy engine, the log,
// the backdrop, the folder help, the engine check, and the distribution
// folder the build makes.

#include "setupfixture.h"

#include "setup/debversion.h"
#include "setup/formcopy.h"
#include "setup/formmain.h"
#include "setup/gauge.h"
#include "setup/manifest.h"
#include "setup/uninstalllog.h"

#include <QMessageBox>
#include <QtTest>

using namespace setupvx;
using namespace setuptest;

namespace {

// Pictures for looking at by eye, saved only when VX_GRAB_DIR names a folder.
void grab(QWidget &w, const QString &name)
{
    // The folder must already exist, because saving a pixmap doesn't create one. QVERIFY here
    // returns only from this helper: a failed save marks the test as failed, but the calling test
    // runs on.
    const QString dir = qEnvironmentVariable("VX_GRAB_DIR");
    if (dir.isEmpty())
        return;
    // The window is shown and its pending events are run first, so that layout and painting are
    // done before the picture is taken.
    w.show();
    QCoreApplication::processEvents();
    QVERIFY(w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table first, and the
// slot of the same name then runs once per row, fetching its columns by name. Tests that touch
// files or windows build their own Fixture, so the folders they fill aren't shared between rows.
class TestSetupParts : public QObject {
    Q_OBJECT

private slots:
    void copySizes_data()
    {
        QTest::addColumn<int>("size");
        // The sizes lie around the 512-byte block: nothing, less than one block, exact multiples,
        // and blocks with a remainder. 10 * 512 + 7 leaves 7 bytes over, and 300000 is 585 blocks
        // and 480 bytes.
        for (int size : {0, 1, 511, 512, 1000, 1024, 10 * 512 + 7, 300000})
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }
    void copySizes()
    {
        QFETCH(int, size);
        Fixture fx;
        QByteArray bytes(size, '\0');
        // i * 7 alone repeats every 256 bytes, which would make all blocks alike. Adding i / 512
        // shifts each block by one: byte 0 is 0 and byte 512 is 1. A block written twice or in the
        // wrong place therefore changes the comparison below.
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i * 7 + i / 512);
        writeFile(fx.disk + "src", bytes);
        // For the sizes 0 and 1 this old text is longer than the new content, so a copy that
        // overwrote without truncating would leave a tail behind.
        writeFile(fx.root.path() + "/out/dst", "an older, longer file that must go entirely away");
        TGauge gauge;
        QVERIFY(CopyFileWithGauge(fx.disk + "src", fx.root.path() + "/out/dst", &gauge));
        QCOMPARE(readAll(fx.root.path() + "/out/dst"), bytes);
        // The gauge counts whole blocks only: 511 bytes give 0, 5127 give 10. With a maximum of 0
        // the fraction must still come out as 1.0, so the small sizes also cover a division by
        // zero.
        QCOMPARE(gauge.MaxValue, qint64(size / 512));
        QCOMPARE(gauge.Progress(), gauge.MaxValue);
        QCOMPARE(gauge.Fraction(), 1.0);
        // Nothing but the target may remain in the folder, so any temporary file the copy uses has
        // to be gone by now.
        QCOMPARE(filesBelow(fx.root.path() + "/out"), QStringList{"dst"});
    }

    void copyFailures()
    {
        Fixture fx;
        const QString target = fx.root.path() + "/dst";
        // Missing everywhere.
        QVERIFY(!CopyInstallFile(fx.disk + "nothing", target, nullptr));
        // A copy that fails for want of a source must not leave an empty target behind.
        QVERIFY(!QFileInfo::exists(target));
        // Found in DISK0 when the distribution folder lacks it.
        writeFile(fx.disk + "DISK0/second", "from the second folder");
        QVERIFY(CopyInstallFile(fx.disk + "second", target, nullptr));
        QCOMPARE(readAll(target), QByteArray("from the second folder"));
        // Never onto itself, by name or through a hard link.
        writeFile(fx.disk + "self", "only copy");
        QVERIFY(!CopyFileWithGauge(fx.disk + "self", fx.disk + "self", nullptr));
        // On Unix QFile::link makes a symbolic link, so the two paths differ as text but lead to
        // one file. Comparing the path strings would not be enough to refuse this copy.
        QVERIFY(QFile::link(fx.disk + "self", fx.root.path() + "/symlinked"));
        QVERIFY(!CopyFileWithGauge(fx.disk + "self", fx.root.path() + "/symlinked", nullptr));
        // Opening the target for writing would have emptied the source too, so the refusal has to
        // come before that.
        QCOMPARE(readAll(fx.disk + "self"), QByteArray("only copy"));
        // A write that silently stores less than it was given.
        SetBlockWriter([](QFileDevice &f, const char *data, qint64 size) -> qint64 {
            // Half the bytes are stored but the full size is reported: of the 9 bytes of "only
            // copy" just 4 arrive. The return value looks right, so the copy can only notice by
            // examining what was really stored.
            f.write(data, size / 2);
            return size;
        });
        writeFile(target, "previous");
        QVERIFY(!CopyFileWithGauge(fx.disk + "self", target, nullptr));
        // A failed copy must leave the earlier target as it was, so new content may not replace it
        // until it has proved complete.
        QCOMPARE(readAll(target), QByteArray("previous"));
    }

    void decisions_data()
    {
        // Rows: ask (the database), follow, follow, plain. Per row whether the
        // target exists; the answer to the question; what is copied.
        QTest::addColumn<QString>("exists");
        // The answer is 0 in the rows where no question is expected.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("copied");
        // Nothing exists, so nothing can be overwritten: there is no question and all four files
        // are copied.
        QTest::newRow("fresh") << "----" << 0 << "CCCC";
        // No keeps the database and the two tables that follow it. The plain file is copied all
        // the same, since the answer doesn't concern it.
        QTest::newRow("No") << "XXXX" << int(mbNo) << "---C";
        // After No, a following table is skipped only if it exists. The missing second one is
        // copied, the third is kept.
        QTest::newRow("No, second table missing") << "X-XX" << int(mbNo) << "-C-C";
        QTest::newRow("Yes") << "XXXX" << int(mbYes) << "CCCC";
        // Without an old database there is no question, and the tables that follow are replaced
        // even though they exist. The new database thus never ends up beside old tables.
        QTest::newRow("database missing, tables there") << "-XXX" << 0 << "CCCC";
    }
    void decisions()
    {
        QFETCH(QString, exists);
        QFETCH(int, answer);
        QFETCH(QString, copied);
        const TInstallFile rows[] = {
            {"a", "a", true, false, "the compound database", false},
            {"b", "b", false, true, "", false},
            {"c", "c", false, true, "", false},
            {"d", "d", false, false, "", false},
        };
        // One object must see all the rows in table order, because what it decides for the first
        // row governs the rows that follow it.
        CopyDecisions d;
        QString got;
        for (int i = 0; i < 4; ++i) {
            bool copy = false;
            switch (d.decide(rows[i], exists[i] == QLatin1Char('X'))) {
            case CopyDecisions::Step::Copy: copy = true; break;
            case CopyDecisions::Step::Skip: break;
            case CopyDecisions::Step::Ask:
                // answer() is called only after decide() has returned Ask. It stores the reply for
                // the following rows and also returns whether the asking row itself is copied.
                copy = d.answer(answer == mbYes ? CopyDecisions::Answer::Yes : CopyDecisions::Answer::No);
                break;
            }
            got += copy ? QLatin1Char('C') : QLatin1Char('-');
        }
        QCOMPARE(got, copied);
    }

    void logRoundTrip()
    {
        Fixture fx;
        UninstallLog log;
        // Each odd character could break a file of key=value lines: line ends would split the
        // value, a backslash could be mistaken for an escape, and the blank at the end would be
        // lost to trimming. The file name "odd = name" does the same for the separator.
        log.Group = QStringLiteral("a\\b\nc\r=[x] \"q\" Химия ");
        log.Files = {"vobrenix", "help/en/index.html", "odd = name"};
        log.Dirs = {"help"};
        log.Entries = {"vobrenix-1-program.desktop"};
        log.Menu = "vobrenix-1.menu";
        log.MenuDirs = {"/home/chemist/.local/share/applications", "/home/chemist/.config/menus"};
        const QString path = fx.root.path() + "/uninstal.log";
        QVERIFY(log.Write(path));
        UninstallLog back;
        // Reading goes into a fresh object, so every field compared below must have come from the
        // file.
        QCOMPARE(UninstallLog::Read(path, back), UninstallLog::ReadResult::Ok);
        QCOMPARE(back.Group, log.Group);
        QCOMPARE(back.Files, log.Files);
        QCOMPARE(back.Dirs, log.Dirs);
        QCOMPARE(back.Entries, log.Entries);
        QCOMPARE(back.Menu, log.Menu);
        QCOMPARE(back.MenuDirs, log.MenuDirs);
        // The group stands on one line of the file.
        QVERIFY(readAll(path).contains("GROUP=a\\\\b\\nc\\r=[x]"));

        // Keys of another section, or without the product's mark, are not ours.
        writeFile(path, "[other]\nPRODUCT=Vobrenix\nFILE1=x\n");
        // The product's key is there but stands in the wrong section, so the file counts as
        // Foreign. That result is kept apart from Missing, which means that there is no file at
        // all.
        QCOMPARE(UninstallLog::Read(path, back), UninstallLog::ReadResult::Foreign);
        QCOMPARE(UninstallLog::Read(fx.root.path() + "/none.log", back), UninstallLog::ReadResult::Missing);
    }

    void backdrop()
    {
        // 512 rows shared among 256 shades of blue give two rows a shade: rows 0 and 1 have 255,
        // row 2 has 254 and row 511 has 0. The column makes no difference.
        const QImage tall = TFormMain::Gradient(40, 512);
        QCOMPARE(tall.pixelColor(0, 0), QColor(0, 0, 255));
        QCOMPARE(tall.pixelColor(39, 1), QColor(0, 0, 255));
        QCOMPARE(tall.pixelColor(0, 2), QColor(0, 0, 254));
        QCOMPARE(tall.pixelColor(0, 511), QColor(0, 0, 0));
        // Counting the distinct colours down one column shows that no shade between the two ends
        // is missing.
        QSet<QRgb> bands;
        for (int y = 0; y < tall.height(); ++y)
            bands.insert(tall.pixel(0, y));
        QCOMPARE(bands.size(), 256);
        // With 100 rows for 256 shades, each row steps over two or three of them. The ends may
        // therefore miss pure blue and black slightly, hence the bounds 253 and 2.
        const QImage small = TFormMain::Gradient(10, 100);
        // Bands of no height leave out their colour, from the very first.
        QVERIFY(small.pixelColor(0, 0).blue() >= 253);
        QVERIFY(small.pixelColor(0, 99).blue() <= 2);

        Fixture fx;
        TFormMain form({fx.disk + "setup_vx"});
        // A timer fires only from the event loop, so stopping it before any events run keeps its
        // handler out of this test.
        form.Timer1->stop();
        form.show();
        form.resize(800, 600);
        // No events are processed after the resize, so the backdrop picture must have been remade
        // for the new size as part of the resize itself.
        QCOMPARE(form.Image1.size(), QSize(800, 600));
        QCOMPARE(form.windowTitle(), QStringLiteral("Vobrenix v.2.2 Setup"));
        QCOMPARE(form.Label2->text(), form.windowTitle());
        QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
        grab(form, QStringLiteral("setup-backdrop"));
    }

    void folderHelp_data()
    {
        QTest::addColumn<int>("context");
        QTest::addColumn<bool>("shown");
        QTest::newRow("1") << 1 << true;
        // Only the low 16 bits choose the topic: 0x50001 has 5 in the high word and 1 in the low
        // word, so it shows the same text as 1.
        QTest::newRow("1 in the low word") << 0x50001 << true;
        QTest::newRow("0") << 0 << false;
        QTest::newRow("2") << 2 << false;
    }
    void folderHelp()
    {
        QFETCH(int, context);
        QFETCH(bool, shown);
        Fixture fx;
        TFormMain::MyHelp(context);
        const QString text = QStringLiteral(
            "You must select the directory for Vobrenix.\n"
            "You can browse it (fields \"Directories\" and \"Drives\") or\n"
            "type its name by keyboard (field \"Directory Name\").\n"
            "Nonexisting directory will be created, but its name must be valid!");
        // For an unknown context the list of messages must be empty, which means no box at all
        // rather than a box without text.
        QCOMPARE(fx.texts(), shown ? QStringList{text} : QStringList());
    }

    void engineStep_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<int>("reinstall");     // the answer to the question
        QTest::addColumn<QString>("packageIn"); // "beside", "DISK1", "setup" or ""
        QTest::addColumn<QStringList>("chosen"); // folders typed in the folder window
        QTest::addColumn<bool>("installedMeanwhile");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("launched");  // the folder of the package opened
        const QString A = EngineTextA();
        const QString B = EngineTextB();
        const QString C = EngineTextC();
        // When the engine is installed, only question A is put, and No ends the step without
        // opening the package that lies ready.
        QTest::newRow("installed, No") << true << int(mbNo) << "beside" << QStringList() << false << QStringList{A} << "";
        QTest::newRow("installed, Yes") << true << int(mbYes) << "beside" << QStringList() << false << QStringList{A}
                                        << "beside";
        QTest::newRow("missing, on DISK1 in the folder")
            << false << 0 << "DISK1" << QStringList() << false << QStringList{B} << "DISK1";
        QTest::newRow("missing, in the setup folder") << false << 0 << "setup" << QStringList() << false << QStringList{B}
                                                      << "setup";
        // A folder without the package brings the "Invalid Disk1" message and another request, so
        // the second folder typed is the one used.
        QTest::newRow("missing, chosen after a wrong folder")
            << false << 0 << "" << QStringList{"wrong", "chosen"} << false << QStringList{B, "Invalid Disk1"} << "chosen";
        QTest::newRow("missing, aborted") << false << 0 << "" << QStringList() << false << QStringList{B, C} << "";
        // The engine is looked for again after the abort. If it has turned up by then, message C
        // is left out, unlike in the row before.
        QTest::newRow("aborted once installed meanwhile")
            << false << 0 << "" << QStringList() << true << QStringList{B} << "";
    }
    void engineStep()
    {
        QFETCH(bool, installed);
        QFETCH(int, reinstall);
        QFETCH(QString, packageIn);
        QFETCH(QStringList, chosen);
        QFETCH(bool, installedMeanwhile);
        QFETCH(QStringList, messages);
        QFETCH(QString, launched);
        Fixture fx;
        WindowDriver driver;
        const QString setupFolder = fx.root.path() + "/cd/setup/";
        // "beside" is a DISK1 next to the setup folder, "DISK1" is one inside it, and "setup" is
        // the folder itself. "chosen" lies outside all of these and is reached only when it is
        // typed.
        const QMap<QString, QString> places{
            {"beside", fx.root.path() + "/cd/DISK1/"},
            {"DISK1", setupFolder + "DISK1/"},
            {"setup", setupFolder},
            {"chosen", fx.root.path() + "/chosen/"},
        };
        const QString package = QStringLiteral("libqt6sql6-sqlite_6.4.2-1_amd64.deb");
        // An empty packageIn leaves the usual places without a package, so the step has to ask for
        // a folder.
        if (!packageIn.isEmpty())
            writeFile(places[packageIn] + package, "package");
        // The chosen folder holds two revisions in every row. The later one, 21, is expected to be
        // opened.
        writeFile(places["chosen"] + "libqt6sql6-sqlite_6.4.2+dfsg-10_amd64.deb", "package");
        writeFile(places["chosen"] + "libqt6sql6-sqlite_6.4.2+dfsg-21_amd64.deb", "package");
        // This makes the wrong folder exist and hold a setup program, which must not be accepted
        // in place of the package.
        writeFile(fx.root.path() + "/wrong/setup.exe", "not ours");
        for (const QString &c : chosen)
            driver.engineFolders.push_back(fx.root.path() + "/" + c);  // without the slash
        int checks = 0;
        fx.engineInstalled = installed;
        // The first check reports the row's installed value. From the second on, the answer is
        // true if the engine came meanwhile: in the last row check 1 gives false and check 2 gives
        // true.
        SetEngineCheckHook([&] { return ++checks > 1 && installedMeanwhile ? true : installed; });
        fx.on(QStringLiteral("REINSTALL"), reinstall);
        // The search for the package starts from this global, so it must be set before the step
        // runs.
        SourceDir = setupFolder;

        RunEngineStep();

        QCOMPARE(fx.texts(), messages);
        if (launched.isEmpty()) {
            QCOMPARE(fx.launched, QStringList());
        } else {
            // The command must carry the cleaned path, without ".." or doubled slashes. Comparing
            // the whole list also shows that the package was opened just once.
            const QString file = launched == "chosen" ? "libqt6sql6-sqlite_6.4.2+dfsg-21_amd64.deb" : package;
            QCOMPARE(fx.launched, QStringList{"xdg-open " + QDir::cleanPath(places[launched] + file)});
        }
    }

    // The driver package chooser takes the newest version as the package
    // tools order them, not the last name in alphabetical order.
    void newestPackage_data()
    {
        QTest::addColumn<QStringList>("versions");
        QTest::addColumn<QString>("chosen");
        // By letters "6.4" comes after "6.10", because 4 is greater than 1. By number 10 is
        // greater than 4, so 6.10.0 is the newer.
        QTest::newRow("a minor version of two digits") << QStringList({"6.4.2-1", "6.10.0-1"}) << "6.10.0-1";
        QTest::newRow("a revision of two digits") << QStringList({"6.4.2+dfsg-9", "6.4.2+dfsg-10"}) << "6.4.2+dfsg-10";
        QTest::newRow("a release candidate") << QStringList({"6.5.0-1", "6.5.0~rc1-1"}) << "6.5.0-1";
        // %3a is an escaped colon, so this version has epoch 1 while the other has none, which
        // counts as 0. The epoch outweighs 6.10 against 6.2. The path returned must keep the
        // escaped form, since that is the name on disk.
        QTest::newRow("an epoch, written as the archive writes it")
            << QStringList({"6.10.0-1", "1%3a6.2.0-1"}) << "1%3a6.2.0-1";
        QTest::newRow("one") << QStringList{"6.4.2-1"} << "6.4.2-1";
    }
    void newestPackage()
    {
        QFETCH(QStringList, versions);
        QFETCH(QString, chosen);
        Fixture fx;
        const QString folder = fx.root.path() + QStringLiteral("/DISK1/");
        for (const QString &v : versions)
            writeFile(folder + EnginePackage + "_" + v + "_amd64.deb", "package");
        // This name starts with the same package name and has a high version. Matching on the
        // beginning alone would pick it, so the underscore after the name has to be part of the
        // match.
        writeFile(folder + EnginePackage + "-extra_99_amd64.deb", "another package");
        QString cmd;
        QVERIFY(FindBdeSetup(folder, cmd));
        QCOMPARE(cmd, QDir::cleanPath(folder + EnginePackage + "_" + chosen + "_amd64.deb"));
    }

    void debianVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");  // -1: a is older, 0: the same, 1: a is newer
        // Two cases need care. "1.2-3-9" splits into 1.2-3 and revision 9, and is older than
        // "1.2.1-1" because a hyphen sorts before a full stop. The numbers of twenty digits don't
        // fit in 64 bits, so runs of digits can't be compared by converting them to integers.
        const struct {
            const char *a;
            const char *b;
            int order;
        } cases[] = {
            {"6.4.2-1", "6.10.0-1", -1},
            {"6.4.2-1", "6.4.2-1", 0},
            {"1.0-2", "1.0-10", -1},
            {"6.4.2+dfsg-10", "6.4.2+dfsg-21", -1},
            {"1:0.1", "9.9", 1},               // the epoch counts first
            {"1:2.0", "2:1.0", -1},
            {"0:1.0", "1.0", 0},
            {"1.0~rc1", "1.0", -1},            // "~" comes before the end
            {"1.0~~", "1.0~", -1},
            {"1.0~~a", "1.0~", -1},
            {"1.0-1~bpo12+1", "1.0-1", -1},
            {"1.0", "1.0a", -1},               // anything comes after the end
            {"1.0a", "1.0+", -1},              // letters come before other characters
            {"1.0", "1.0+dfsg", -1},
            {"1.0.1", "1.0a", 1},              // a full stop comes after a letter
            {"1.0", "1.0-0", 0},               // no revision is revision 0
            {"01.000", "1.0", 0},              // numbers, not digits
            {"1.2-3-4", "1.2-3-10", -1},       // the revision follows the last hyphen
            {"1.2-3-9", "1.2.1-1", -1},
            {"2.30", "2.4", 1},
            {"99999999999999999999", "99999999999999999998", 1},
        };
        for (const auto &c : cases)
            QTest::newRow(qPrintable(QStringLiteral("%1 vs %2").arg(c.a, c.b))) << c.a << c.b << c.order;
    }
    void debianVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(CompareDebianVersions(a, b), order);
        // Swapping the arguments must turn the sign round. As the comparison is exact, the
        // function has to return -1, 0 or 1, not just any negative or positive number.
        QCOMPARE(CompareDebianVersions(b, a), -order);
    }

    void engineTexts()
    {
        const QStringList a = EngineTextA().split(QChar(10));
        QCOMPARE(a.size(), 4);
        // The last line holds the word REINSTALL, which engineStep uses to give its answer to this
        // question.
        QCOMPARE(a[3], QString(11, QLatin1Char(' ')) + "REINSTALL QSQLITE?");
        QCOMPARE(EngineTextB().split(QChar(10)).size(), 2);
        QVERIFY(EngineTextC().endsWith(" may be found at https://packages.debian.org/bookworm/libqt6sql6-sqlite"));
    }

    // The distribution folder the build makes holds every file of the table.
    void builtDisk()
    {
        // The two string literals are joined by the compiler, so VX_DISK_DIR must be defined as a
        // quoted string.
        const QString disk = QStringLiteral(VX_DISK_DIR "/");
        for (const TInstallFile &f : InstallFiles) {
            const QFileInfo info(disk + QLatin1String(f.Source));
            QVERIFY2(info.isFile(), f.Source);
            if (f.Executable)
                QVERIFY2(info.isExecutable(), f.Source);
        }
        // The help page and its style sheet are stored under other names but must be byte for byte
        // the same as their sources.
        QCOMPARE(readAll(disk + "vobrenix.hl_"), readAll(VX_SOURCE_DIR "/help/en/index.html"));
        QCOMPARE(readAll(disk + "vobrenix.hc_"), readAll(VX_SOURCE_DIR "/help/help.css"));
        // Every SQLite database file begins with this text, so the tables must lie there as plain
        // databases, neither packed nor empty.
        for (const char *table : {"our.db_", "mendelev.db_", "config.db_"})
            QVERIFY2(readAll(disk + table).startsWith("SQLite format 3"), table);
        QVERIFY(readAll(disk + "license.txt").size() > 100);

        // Its list of files matches every file the copy takes from it.
        const DistributionManifest manifest = DistributionManifest::Load(disk);
        QTemporaryDir out;
        for (const TInstallFile &f : InstallFiles) {
            // A file absent from the list is reported here under its own name, before the pointer
            // is handed to the copy.
            const FileCheck *check = manifest.find(QLatin1String(f.Source));
            QVERIFY2(check, f.Source);
            // The copy is given the listed size and checksum, so a list that no longer fits the
            // files makes it fail. Each round writes over the same target, and the temporary
            // folder goes away with its object.
            QVERIFY2(CopyFileWithGauge(disk + QLatin1String(f.Source), out.filePath("copy"), nullptr, false, check),
                     f.Source);
        }
    }

    void manifestLines()
    {
        Fixture fx;
        const QByteArray sum(64, 'a');
        // A line is a size, a checksum of 64 hex digits and a name that runs to the end of the
        // line, blanks included. The first line also ends in a carriage return that must not
        // become part of the name. The faulty lines stand before a good one, to show that they are
        // dropped without stopping the reading.
        writeFile(fx.disk + "files.sha256", "12 " + sum + " name with blanks.txt\r\n"
                                            "x " + sum + " not-a-size\n"
                                            "5 short no-sum\n"
                                            "7 " + sum.toUpper() + " upper\n"
                                            "\n");
        const DistributionManifest m = DistributionManifest::Load(fx.disk);
        QVERIFY(m.find("name with blanks.txt"));
        QCOMPARE(m.find("name with blanks.txt")->size, qint64(12));
        QVERIFY(!m.find("not-a-size"));
        QVERIFY(!m.find("no-sum"));
        // The sum was written in capitals and must come back in small letters, so that later
        // comparisons needn't care about case.
        QCOMPARE(m.find("upper")->sha256, sum);
        // A folder without a list gives an empty manifest, not an error.
        QVERIFY(DistributionManifest::Load(fx.root.path() + "/none/").isEmpty());
    }

    void windowPictures()
    {
        Fixture fx;
        SourceDir = fx.disk;
        TargetDir = QStringLiteral("/home/chemist/Программы/vobrenix with a long name for the folder/");
        TFormLic lic;
        lic.Timer1->stop();
        // The handler is called directly, with its timer stopped, so the window is in the same
        // state in every run.
        lic.Timer1Timer();
        grab(lic, QStringLiteral("setup-agreement"));
        TFormCopy copy;
        copy.Timer1->stop();
        copy.Image1 = TFormMain::Gradient(427, 147);
        // The long folder name has no blank at which a line could break, so the path must be
        // shortened to fit its label. The file name at the end has to survive that, and the tool
        // tip keeps the full path.
        copy.showPaths(fx.disk + "a_long_folder_name_without_any_blank_in_it_at_all/our.db_", TargetDir + "OUR.DB");
        QVERIFY(copy.Label2->text().endsWith("our.db_"));
        for (QLabel *label : {copy.Label2, copy.Label4})
            QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
        QCOMPARE(copy.Label4->toolTip(), TargetDir + "OUR.DB");
        copy.Gauge1->MaxValue = 10;
        copy.Gauge1->SetProgress(4);
        grab(copy, QStringLiteral("setup-copy"));
        // Another menu folder exists in the user's data, yet the list must offer just the one
        // name, Vobrenix.
        writeFile(fx.xdgData + "/desktop-directories/x.directory", "[Desktop Entry]\nType=Directory\nName=Chemistry\n");
        TFormDDE group;
        QCOMPARE(group.ComboBox1->currentText(), QStringLiteral("Vobrenix"));
        QCOMPARE(group.ComboBox1->count(), 1);
        grab(group, QStringLiteral("setup-group"));
        TFormDirs dirs;
        grab(dirs, QStringLiteral("setup-engine-folder"));
        TDirChooser chooser(fx.disk, 1);
        grab(chooser, QStringLiteral("setup-folder-chooser"));
    }

    // A box of a short text is wide enough for its caption and the title
    // bar's buttons beside it, so the window manager does not cut it.
    void shortMessageShowsItsCaption()
    {
        Fixture fx;
        // With an empty hook ShowMessage opens a real box, whose width can be measured.
        SetMessageHook({});
        int width = 0;
        int caption = 0;
        // ShowMessage doesn't return until its box is closed, so the measuring and the click must
        // come from a timer that is started beforehand.
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // The timer may fire before the box is up. That round does nothing, and the next one
            // comes 10 ms later.
            if (!box || !box->isVisible())
                return;
            // Title bars often use bold type, so the caption is measured in the box's font made
            // bold, as an estimate on the wide side.
            QFont bold = box->font();
            bold.setBold(true);
            caption = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
            width = box->width();
            grab(*box, QStringLiteral("setup-message"));
            // The click closes the box and lets ShowMessage return, so both widths have to be
            // stored before it.
            box->buttons().first()->click();
        });
        answer.start();
        ShowMessage(QStringLiteral("OK"));
        QVERIFY(caption > 0);
        // 100 pixels are allowed for the buttons of the title bar: a caption of 130 pixels needs a
        // box at least 230 wide.
        QVERIFY2(width >= caption + 100, qPrintable(QStringLiteral("%1 for %2").arg(width).arg(caption)));
    }

    // The chooser's Help button and F1 reach the flow's help hook.
    void chooserHelp()
    {
        Fixture fx;
        QList<int> asked;
        SetChooserHelpHandler([&](int context) { asked << context; });
        TDirChooser chooser(fx.disk, 1);
        chooser.show();
        // The window must be on screen before the key is sent, so that F1 reaches it like a real
        // key press.
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        chooser.findChild<QPushButton *>("HelpBtn")->click();
        QTest::keyClick(&chooser, Qt::Key_F1);
        // The button and the key each report once, with the context given to the constructor.
        QCOMPARE(asked, QList<int>({1, 1}));
        // Context 0 means that there is no help, so the button isn't even created.
        TDirChooser without(fx.disk, 0);
        QVERIFY(!without.findChild<QPushButton *>("HelpBtn"));
        // The handler refers to a local list, so it must be removed before that list goes out of
        // scope.
        SetChooserHelpHandler({});
    }
};

// QTEST_MAIN supplies main() and runs the slots. As the Q_OBJECT class is declared in a .cpp file,
// its moc output has to be included here too.
QTEST_MAIN(TestSetupParts)
#include "tst_setupparts.moc"
