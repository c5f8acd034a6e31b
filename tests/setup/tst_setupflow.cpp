// The whole setup run as a user runs it: agreement, folder, copy, menu group,
// engine check; then the uninstall from the installed folder.

#include "setupfixture.h"

#include "setup/formmain.h"
#include "setup/uninstall.h"
#include "setup/uninstalllog.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>

using namespace setupvx;
using namespace setuptest;

namespace {

// Runs the setup program as started from `program` with `args`; the status
// it ends with.
int runSetup(const QString &program, const QStringList &args = {})
{
    // The form takes its command line as a list with the program path first, as argv has it. That
    // path matters: from an installed copy it tells which installation UNINSTALL is to remove.
    TFormMain form(QStringList{program} + args);
    // The timer would start the run from an event loop. Stopping it and calling its handler
    // directly makes the run happen once and in full, before ExitStatus is read.
    form.Timer1->stop();
    form.Timer1Timer();
    return form.ExitStatus();
}

// The string escapes of a desktop entry value, undone.
QString unescapeValue(const QString &v)
{
    QString out;
    // One pass from left to right, so an escaped backslash cannot start a second escape: two
    // backslashes and an s become one backslash and an s, not a blank. An unknown escape yields
    // its second character, and a lone backslash at the end is kept.
    for (int i = 0; i < v.size(); ++i) {
        if (v[i] == QLatin1Char('\\') && i + 1 < v.size()) {
            const QChar n = v[++i];
            out += n == QLatin1Char('s') ? QChar(' ') : n == QLatin1Char('n') ? QChar('\n')
                 : n == QLatin1Char('t') ? QChar('\t') : n == QLatin1Char('r') ? QChar('\r') : n;
        } else {
            out += v[i];
        }
    }
    return out;
}

// The arguments of an Exec value as a desktop would run them.
QStringList execArguments(const QString &value)
{
    // Two layers of escaping lie on an Exec value, and the string escapes must come off before the
    // quoting. The text "a\\$b" in the file becomes "a\$b" here, and the loop below then turns the
    // quoted \$ into a plain $, giving a$b.
    const QString v = unescapeValue(value);
    QStringList args;
    QString cur;
    bool inQuotes = false;
    // Set once the current argument has had a quote, so that an empty quoted argument counts. For
    // a "" b the result is three arguments, the middle one empty, while a run of blanks adds none,
    // since cur is empty and any is false.
    bool any = false;
    for (int i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (inQuotes) {
            // Within quotes a backslash makes the next character literal, so an escaped quote does
            // not end the argument. Outside quotes a backslash has no special meaning here and is
            // copied like other characters.
            if (c == QLatin1Char('\\') && i + 1 < v.size())
                cur += v[++i];
            else if (c == QLatin1Char('"'))
                inQuotes = false;
            else
                cur += c;
        } else if (c == QLatin1Char('"')) {
            // A quote does not end the argument, it only changes how blanks are read: a" "b is one
            // argument.
            inQuotes = any = true;
        } else if (c == QLatin1Char(' ')) {
            if (any || !cur.isEmpty())
                args << cur;
            cur.clear();
            any = false;
        } else {
            cur += c;
        }
    }
    // The last argument has no blank after it and has to be added here.
    if (any || !cur.isEmpty())
        args << cur;
    // Percent signs are undone last, on the finished arguments. A folder named %f must be written
    // as %%f and comes back as %f; a field code left unescaped in the file would look the same
    // here, so the validation of the files has to tell them apart.
    for (QString &a : args)
        a.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args;
}

// The keys of the [Desktop Entry] group of a file, values unescaped.
QMap<QString, QString> desktopKeys(const QString &path)
{
    // Values come back with their string escapes still in place; callers pass them through
    // unescapeValue or execArguments. Group headers are skipped only because they hold no equals
    // sign, and a key that occurs twice keeps its last value.
    QMap<QString, QString> keys;
    for (const QString &line : QString::fromUtf8(readAll(path)).split(QLatin1Char('\n'))) {
        // The split is at the first equals sign, so Name=a=b gives the key Name and the value a=b.
        // A line that starts with the sign has no key and is passed over.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            keys[line.left(eq)] = line.mid(eq + 1);
    }
    return keys;
}

// Gives one flat list of the files under both menu roots, each with a prefix telling its root. The
// data files come before the configuration files, an order that lists of expected files have to
// follow.
QStringList menuFiles(const Fixture &fx)
{
    QStringList out;
    for (const QString &f : filesBelow(fx.xdgData))
        out << QStringLiteral("data/") + f;
    for (const QString &f : filesBelow(fx.xdgConfig))
        out << QStringLiteral("config/") + f;
    return out;
}

// A log that cannot be read gives a warning and whatever Read left in the object, so the test
// fails at its own comparison and not here. The folder must end with a slash, because the log name
// is appended as it is.
UninstallLog readLog(const QString &folder)
{
    UninstallLog log;
    if (UninstallLog::Read(folder + QLatin1String(UninstallLogName), log) != UninstallLog::ReadResult::Ok)
        qWarning("no log of ours in %s", qPrintable(folder));
    return log;
}

// What a complete installation holds: the targets of the table and the log. It is sorted so that
// it can be compared as a whole with a listing from filesBelow.
QStringList allTargets()
{
    QStringList out;
    for (const TInstallFile &f : InstallFiles)
        out << QLatin1String(f.Target);
    out << QLatin1String(UninstallLogName);
    out.sort();
    return out;
}

// What a merged menu file says of the group it puts its entries in.
struct MenuGroup {
    QString name;             // the menus of one <Name> make one group
    QStringList directories;  // its .directory files, the last one found wins
};

// Reads the file the setup wrote and not the setup's own idea of the group. The stem comes from
// the installation folder, which is how the right menu file is found. A file that cannot be opened
// gives an empty group.
MenuGroup menuGroupOf(const QString &folder)
{
    MenuGroup group;
    QFile file(MergedMenusFolder() + QLatin1Char('/') + MenuFileStem(folder) + QStringLiteral(".menu"));
    if (!file.open(QIODevice::ReadOnly))
        return group;
    QXmlStreamReader xml(&file);
    // Counts the open Menu elements. In a merged menu the outer one, depth 1, names the parent
    // menu (such as Applications), and the one inside it, depth 2, is the group. Without the count
    // the parent's Name would be taken as well. readElementText also consumes the closing tag, so
    // Name and Directory leave the count alone.
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Menu"))
            ++depth;
        else if (xml.isEndElement() && xml.name() == QLatin1String("Menu"))
            --depth;
        else if (xml.isStartElement() && depth == 2 && xml.name() == QLatin1String("Name"))
            group.name = xml.readElementText();
        else if (xml.isStartElement() && depth == 2 && xml.name() == QLatin1String("Directory"))
            group.directories << xml.readElementText();
    }
    return group;
}

// The title the desktop gives the group of an installation's entries: the
// Name of the last of its .directory files that is there; empty when none is.
QString groupTitleOf(const QString &folder)
{
    const QStringList directories = menuGroupOf(folder).directories;
    // Goes backwards because the last file wins, and passes over those that are gone. A menu that
    // lists two files therefore still has a title after an uninstall has removed one of them.
    for (auto it = directories.rbegin(); it != directories.rend(); ++it) {
        const QString path = DirectoriesFolder() + QLatin1Char('/') + *it;
        if (QFileInfo::exists(path))
            return desktopKeys(path).value(QStringLiteral("Name"));
    }
    return {};
}

// Turns a name from menuFiles back into a path. The prefix data/ has five characters but only four
// are cut, so the slash stays to join the root and the rest: data/applications/x becomes the data
// root plus /applications/x. The same holds for config/ with six.
QString menuFilePath(const Fixture &fx, const QString &name)
{
    return name.startsWith(QLatin1String("data/")) ? fx.xdgData + name.mid(4) : fx.xdgConfig + name.mid(6);
}

// The menu folders that exist, relative to the fixture's root, sorted.
QStringList menuFolders(const Fixture &fx)
{
    // The two roots count as folders too, so an empty list means that neither root exists any
    // more. Sorting is needed because QDirIterator promises no order.
    QStringList out;
    const QDir base(fx.root.path());
    for (const QString &top : {fx.xdgData, fx.xdgConfig}) {
        if (!QFileInfo(top).isDir())
            continue;
        out << base.relativeFilePath(top);
        QDirIterator it(top, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << base.relativeFilePath(it.next());
    }
    out.sort();
    return out;
}

// Copies a folder with everything in it.
void copyFolder(const QString &from, const QString &to)
{
    // Goes by files, so empty folders are not copied. Both paths must end with a slash.
    // QFile::copy makes no parent folders, hence the mkpath, and it refuses to replace a file that
    // exists. A failed check leaves only this helper; the calling test runs on with the failure
    // recorded.
    for (const QString &f : filesBelow(from)) {
        QDir().mkpath(QFileInfo(to + f).path());
        QVERIFY2(QFile::copy(from + f, to + f), qPrintable(f));
    }
}

} // namespace

// Qt Test runs the slots in the order of their declaration, and a slot ending in _data supplies
// the rows for the one it is named after. Each test sets up its own Fixture and, where windows
// come up, a WindowDriver that answers them. The current folder and SourceDir belong to the whole
// process, so a test that depends on them sets them itself.
class TestSetupFlow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // When initTestCase fails, Qt Test runs none of the tests, so a missing validator is
        // reported once and not as a failure of each menu check.
        QVERIFY2(!desktopFileValidate().isEmpty(), "desktop-file-validate is not installed (desktop-file-utils)");
    }

    void freshInstall_data()
    {
        // The names are chosen for the quoting in the menu entries: blanks split an Exec value,
        // while quotes, dollar, backtick and backslash need escapes inside its quotes, and a
        // percent sign starts a field code. In the last row the C++ text \\b is one backslash and
        // a b.
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "chem";
        QTest::newRow("blanks") << "my chem programs";
        QTest::newRow("quotes") << "it's \"chem\"";
        QTest::newRow("non-Latin") << QStringLiteral("Химия 化学");
        QTest::newRow("shell and field characters") << "a $HOME `x` %f \\b;c&d";
    }
    void freshInstall()
    {
        QFETCH(QString, folder);
        Fixture fx;
        WindowDriver driver;
        const QString target = fx.installTo(folder);
        QDir::setCurrent(fx.root.path());  // not the distribution folder

        QCOMPARE(runSetup(fx.disk + QStringLiteral("setup_vx")), 0);

        // The windows in the order they came up, so a step left out, repeated or moved makes the
        // lists differ.
        QCOMPARE(driver.seen, QStringList({"FormLic", "FormCopy", "FormDDE"}));
        QCOMPARE(filesBelow(target), allTargets());
        // sourceBytes takes a row number of InstallFiles. The bare numbers in other tests are such
        // rows: 4 is vobrenix.ini, 5 is OUR.DB, 6 is MENDELEV.DB and 7 is CONFIG.DB. Moving rows
        // in the table means changing those numbers too.
        for (int i = 0; i < InstallFileCount; ++i) {
            const TInstallFile &f = InstallFiles[size_t(i)];
            QCOMPARE(readAll(target + QLatin1String(f.Target)), sourceBytes(i));
            QCOMPARE(QFileInfo(target + QLatin1String(f.Target)).isExecutable(), f.Executable);
        }
        // Asked to create the folder, then the engine question; nothing else.
        QCOMPARE(fx.count(QStringLiteral("Create it?")), 1);
        QCOMPARE(fx.count(QStringLiteral("REINSTALL QSQLITE?")), 1);
        QCOMPARE(int(fx.messages.size()), 2);
        QVERIFY(fx.launched.isEmpty());

        // The log does not count itself: Files has one name per row of the table, while the folder
        // holds one file more.
        const UninstallLog log = readLog(target);
        QCOMPARE(log.Group, QStringLiteral("Vobrenix"));
        QCOMPARE(log.Files.size(), InstallFileCount);
        QCOMPARE(log.Dirs, QStringList({"help", "help/en"}) << "help/ru");

        // The menu: three entries, the group and the merged menu; all valid.
        QCOMPARE(menuFiles(fx).size(), 5);
        // Only the data root holds files in the desktop entry format. The merged menu under the
        // configuration root is XML and is checked by reading it in other tests.
        for (const QString &f : filesBelow(fx.xdgData))
            QCOMPARE(validationErrors(fx.xdgData + QLatin1Char('/') + f), QString());
        const QString stem = MenuFileStem(target);
        const QString entries = EntriesFolder() + QLatin1Char('/') + stem;
        // target ends with a slash, which cleanPath takes off, so that the paths put together
        // below have a single slash between folder and file.
        const QString dir = QDir::cleanPath(target);
        const auto program = desktopKeys(entries + QStringLiteral("-program.desktop"));
        QCOMPARE(program["Name"], QStringLiteral("Vobrenix"));
        // The value is compared after parsing, not as text, so the setup may quote as it likes as
        // long as the path comes back as one argument, blanks and all.
        QCOMPARE(execArguments(program["Exec"]), QStringList{dir + QStringLiteral("/vobrenix")});
        QCOMPARE(unescapeValue(program["Path"]), dir);
        const auto help = desktopKeys(entries + QStringLiteral("-help.desktop"));
        QCOMPARE(help["Name"], QStringLiteral("Vobrenix Help"));
        QCOMPARE(execArguments(help["Exec"]), QStringList({"xdg-open", dir + "/help/en/index.html"}));
        const auto remove = desktopKeys(entries + QStringLiteral("-uninstall.desktop"));
        QCOMPARE(remove["Name"], QStringLiteral("Remove Vobrenix"));
        QCOMPARE(execArguments(remove["Exec"]), QStringList({dir + "/setup_vx", "UNINSTALL"}));
        QCOMPARE(unescapeValue(remove["Path"]), dir);

        // And out again, from the installed copy.
        fx.messages.clear();
        // The messages of the installation were cleared above, so the list compared below holds
        // just those of the removal.
        fx.on(QStringLiteral("Are you sure"), mbYes);
        QCOMPARE(runSetup(target + QStringLiteral("setup_vx"), {QStringLiteral("UNINSTALL")}), 0);
        QCOMPARE(fx.texts(), QStringList{"Are you sure to remove Vobrenix?"});
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(menuFiles(fx), QStringList());
        // The distribution holds the sources of the table and one more file. The count shows that
        // the removal took nothing from there.
        QCOMPARE(filesBelow(fx.disk).size(), InstallFileCount + 1);
    }

    // A second install into a folder that holds the user's tables.
    void existingDatabase_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("mendelevThere");
        QTest::addColumn<bool>("tablesReplaced");
        // The question is asked once and its answer holds for all three tables, so Yes and All
        // give the same result here. A closed box gives 0, which is no button at all and has to
        // count as No, since replacing would destroy the user's data.
        QTest::newRow("No") << int(mbNo) << true << false;
        QTest::newRow("No, periodic table missing") << int(mbNo) << false << false;
        QTest::newRow("Yes") << int(mbYes) << true << true;
        QTest::newRow("All") << int(mbAll) << true << true;
        QTest::newRow("box closed") << 0 << true << false;
    }
    void existingDatabase()
    {
        QFETCH(int, answer);
        QFETCH(bool, mendelevThere);
        QFETCH(bool, tablesReplaced);
        Fixture fx;
        WindowDriver driver;
        // A group that is reset means that no menu group is made, which is not the same as a group
        // with an empty name. It keeps the menu out of a test that is about files.
        driver.group.reset();
        const QString target = fx.target(QStringLiteral("chem"));
        writeFile(target + QStringLiteral("OUR.DB"), "my compounds");
        if (mendelevThere)
            writeFile(target + QStringLiteral("MENDELEV.DB"), "my elements");
        writeFile(target + QStringLiteral("CONFIG.DB"), "my equation");
        writeFile(target + QStringLiteral("vobrenix.ini"), "my settings");
        writeFile(target + QStringLiteral("notes.txt"), "my notes");
        // The fixture hands out these folders one by one, each time a folder is asked for.
        fx.folders = {target};
        fx.on(QStringLiteral("already exists"), answer);

        runSetup(fx.disk + QStringLiteral("setup_vx"));

        QCOMPARE(fx.count(QStringLiteral("already exists")), 1);
        // The folder exists already, so there is no question about creating it and the first
        // message is the one about the database.
        QCOMPARE(fx.messages.front().text, QStringLiteral("File ") + target
                     + QStringLiteral("OUR.DB already exists. It contains the compound database. Replace this file?"));
        QCOMPARE(fx.messages.front().buttons, mbYes | mbNo | mbAll);
        // Comparing the equality with a flag covers both outcomes in one line: the table must be
        // the distribution's when replaced and must differ from it when kept.
        QCOMPARE(readAll(target + "OUR.DB") == sourceBytes(5), tablesReplaced);
        QCOMPARE(readAll(target + "CONFIG.DB") == sourceBytes(7), tablesReplaced);
        // A table that was not there is always copied.
        QCOMPARE(readAll(target + "MENDELEV.DB") == sourceBytes(6), tablesReplaced || !mendelevThere);
        // The settings file is replaced without a question, whatever was answered about the
        // tables.
        QCOMPARE(readAll(target + "vobrenix.ini"), sourceBytes(4));
        QCOMPARE(readAll(target + "notes.txt"), QByteArray("my notes"));

        // What was kept is the user's: the log does not name it, so the
        // uninstaller keeps it, and the folder with it.
        const UninstallLog log = readLog(target);
        QCOMPARE(log.Files.contains("OUR.DB"), tablesReplaced);
        Uninstall(target);
        // Only what the setup did not copy is left. With No and the periodic table missing,
        // MENDELEV.DB was copied, logged and so removed again, which leaves CONFIG.DB, OUR.DB and
        // notes.txt. vobrenix.ini goes in each row, because it was replaced and logged.
        QStringList kept{"notes.txt"};
        if (!tablesReplaced) {
            kept << "CONFIG.DB" << "OUR.DB";
            if (mendelevThere)
                kept << "MENDELEV.DB";
        }
        kept.sort();
        QCOMPARE(filesBelow(target), kept);
    }

    // A file the distribution lacks: the error box, then Abort or Retry.
    void copyError_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::newRow("aborted") << false;
        QTest::newRow("retried after the file came back") << true;
    }
    void copyError()
    {
        QFETCH(bool, retry);
        Fixture fx;
        WindowDriver driver;
        const QString target = fx.installTo(QStringLiteral("chem"));
        // The file is moved aside and not deleted, so that the retry can bring the same bytes
        // back.
        QVERIFY(QFile::rename(fx.disk + "our.db_", fx.root.path() + "/our.db_"));
        // The rule runs when the error box comes up, which puts the file back while the copy is
        // waiting for its answer. A file restored before the run would cause no error at all.
        fx.rules.emplace_back(QStringLiteral("File transfer ERROR"), [&] {
            if (!retry)
                return MsgResult(mbAbort);
            QFile::rename(fx.root.path() + "/our.db_", fx.disk + "our.db_");
            return MsgResult(mbRetry);
        });

        const int status = runSetup(fx.disk + QStringLiteral("setup_vx"));

        QCOMPARE(status, retry ? 0 : 1);
        QCOMPARE(fx.count(QStringLiteral("File transfer ERROR")), 1);
        // Message 0 is the question about creating the folder, so the copy error is message 1.
        QCOMPARE(fx.messages[1].kind, MsgKind::Error);
        QCOMPARE(fx.messages[1].buttons, mbAbort | mbRetry);
        if (retry) {
            QCOMPARE(filesBelow(target), allTargets());
            QCOMPARE(readAll(target + "OUR.DB"), sourceBytes(5));
            return;
        }
        QCOMPARE(fx.texts().last(), QStringLiteral("Vobrenix NOT installed"));
        QVERIFY(!driver.seen.contains("FormDDE"));
        // The rows before stay, with the log naming exactly them.
        QStringList before;
        // The missing file belongs to row 5, so rows 0 to 4 were copied before the abort and are
        // what the log must name.
        for (int i = 0; i < 5; ++i)
            before << QLatin1String(InstallFiles[size_t(i)].Target);
        QCOMPARE(readLog(target).Files, before);
        QVERIFY(!QFileInfo::exists(target + "OUR.DB"));
        // The log of an aborted copy has to be good enough for a removal: the five files, the log
        // and the folder made for them all go.
        Uninstall(target);
        QVERIFY(!QFileInfo::exists(target));
    }

    // A distribution file that does not match the folder's list of files.
    void damagedDistributionFile_data()
    {
        QTest::addColumn<bool>("goodCopyInDisk0");
        QTest::newRow("only the damaged one") << false;
        QTest::newRow("a good one in DISK0") << true;
    }
    void damagedDistributionFile()
    {
        QFETCH(bool, goodCopyInDisk0);
        Fixture fx;
        WindowDriver driver;
        const QString target = fx.installTo(QStringLiteral("chem"));
        // Both files are there in this row, the damaged one in the distribution folder itself. The
        // copy must notice the damage and go on to DISK0 without showing an error box.
        if (goodCopyInDisk0)
            writeFile(fx.disk + "DISK0/our.db_", sourceBytes(5));
        writeFile(fx.disk + "our.db_", sourceBytes(5).left(1000));  // cut short
        // Used only in the row without a good copy; the count below checks that the other row
        // never asks.
        fx.on(QStringLiteral("File transfer ERROR"), mbAbort);

        const int status = runSetup(fx.disk + QStringLiteral("setup_vx"));

        QCOMPARE(status, goodCopyInDisk0 ? 0 : 1);
        QCOMPARE(fx.count(QStringLiteral("File transfer ERROR")), goodCopyInDisk0 ? 0 : 1);
        QCOMPARE(QFileInfo::exists(target + "OUR.DB"), goodCopyInDisk0);
        if (goodCopyInDisk0)
            QCOMPARE(readAll(target + "OUR.DB"), sourceBytes(5));
        else
            QCOMPARE(fx.texts().last(), QStringLiteral("Vobrenix NOT installed"));
    }

    // The disk filling up: writes fail from some point on.
    void diskFull_data()
    {
        QTest::addColumn<QString>("failing");  // the target whose copy fails
        QTest::addColumn<bool>("existing");    // whether the user had it before
        QTest::newRow("new file") << "MENDELEV.DB" << false;
        QTest::newRow("replacing the user's database") << "OUR.DB" << true;
        QTest::newRow("the program, in its second block") << "vobrenix" << false;
    }
    void diskFull()
    {
        QFETCH(QString, failing);
        QFETCH(bool, existing);
        Fixture fx;
        WindowDriver driver;
        const QString target = fx.target(QStringLiteral("chem"));
        QDir().mkpath(target);
        if (existing)
            writeFile(target + failing, "the user's own");
        fx.folders = {target};
        // Matters only in the row where the user has a database: it sends the copy on to replace
        // it, and that is the write that then fails.
        fx.on(QStringLiteral("already exists"), mbYes);
        int errors = 0;
        fx.rules.emplace_back(QStringLiteral("File transfer ERROR"), [&] {
            // The first two errors are answered with Retry and the third with Abort, so the count
            // must end at exactly 3. This also shows that a failed retry brings the box up again.
            return MsgResult(++errors < 3 ? mbRetry : mbAbort);
        });
        // Counted over all attempts and not set back by a retry. Once the sum passes 512, each
        // later block of this file fails, so the retries fail as well. The source must have more
        // than 512 bytes, or the first attempt would go through.
        qint64 written = 0;
        // The return type is spelled out because the two returns differ in type, int for -1 and
        // qint64 for write, which a lambda cannot deduce. Files with other names are written
        // normally.
        SetBlockWriter([&](QFileDevice &file, const char *data, qint64 size) -> qint64 {
            if (QFileInfo(file.fileName()).fileName() == failing) {
                if ((written += size) > 512)
                    return -1;  // no space left
            }
            return file.write(data, size);
        });

        QCOMPARE(runSetup(fx.disk + QStringLiteral("setup_vx")), 1);

        QCOMPARE(errors, 3);
        QCOMPARE(fx.texts().last(), QStringLiteral("Vobrenix NOT installed"));
        if (existing)
            QCOMPARE(readAll(target + failing), QByteArray("the user's own"));
        else
            QVERIFY(!QFileInfo::exists(target + failing));
        // No temporary or half-written file anywhere.
        for (const QString &f : filesBelow(target))
            QVERIFY2(allTargets().contains(f), qPrintable(f));
        // A failed file must stay out of the log. If it were named there, a later removal would
        // delete the database the user had before.
        QVERIFY(!readLog(target).Files.contains(failing));
    }

    void installIntoTheDistributionFolder()
    {
        Fixture fx;
        WindowDriver driver;
        driver.group.reset();
        // Source and target folder are the same here, so a file whose two names are equal would be
        // copied onto itself.
        fx.folders = {fx.disk};
        const QStringList before = filesBelow(fx.disk);

        runSetup(fx.disk + QStringLiteral("setup_vx"));

        QVERIFY(!fx.texts().contains("Vobrenix NOT installed"));
        // Both names are checked for each row. Where they differ, the source must still be there
        // beside its copy; where they are equal, the file must not have been emptied by being
        // opened for reading and writing at once.
        for (int i = 0; i < InstallFileCount; ++i) {
            QCOMPARE(readAll(fx.disk + QLatin1String(InstallFiles[size_t(i)].Source)), sourceBytes(i));
            QCOMPARE(readAll(fx.disk + QLatin1String(InstallFiles[size_t(i)].Target)), sourceBytes(i));
        }
        // The files that are their own targets were not copied, so the
        // uninstaller leaves the distribution as it was.
        QVERIFY(!readLog(fx.disk).Files.contains("setup_vx"));
        Uninstall(fx.disk);
        QCOMPARE(filesBelow(fx.disk), before);
    }

    void agreement_data()
    {
        QTest::addColumn<QString>("licenseAt");  // "disk", "current" or "none"
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("complete");  // the copy took every file
        // The three flags part at the second row: the agreement is found in the current folder and
        // accepted, so files are installed, but the copy then misses license.txt in the
        // distribution and the run ends with status 1.
        QTest::newRow("from the distribution folder") << "disk" << true << true << true;
        // The distribution lacks the file the copy installs as well.
        QTest::newRow("only in the current folder") << "current" << true << true << false;
        QTest::newRow("nowhere") << "none" << true << false << false;
        QTest::newRow("cancelled") << "disk" << false << false << false;
    }
    void agreement()
    {
        QFETCH(QString, licenseAt);
        QFETCH(bool, accept);
        QFETCH(bool, installed);
        QFETCH(bool, complete);
        Fixture fx;
        WindowDriver driver;
        driver.acceptAgreement = accept;
        const QString target = fx.installTo(QStringLiteral("chem"));
        const QString current = fx.root.path() + QStringLiteral("/elsewhere");
        QDir().mkpath(current);
        // A current folder apart from the distribution shows which of the two the agreement was
        // read from.
        QDir::setCurrent(current);
        if (licenseAt != QLatin1String("disk"))
            QVERIFY(QFile::remove(fx.disk + "license.txt"));
        if (licenseAt == QLatin1String("current"))
            writeFile(current + "/license.txt", "the agreement");

        const int status = runSetup(fx.disk + QStringLiteral("setup_vx"));

        QCOMPARE(status, complete ? 0 : 1);
        QCOMPARE(fx.texts().contains("Vobrenix NOT installed"), !complete);
        QCOMPARE(QFileInfo::exists(target + "vobrenix"), installed);
        // Without an accepted agreement the run ends before a folder is made, so not even an empty
        // target may exist.
        if (!installed) {
            QCOMPARE(fx.texts().last(), QStringLiteral("Vobrenix NOT installed"));
            QVERIFY(!QFileInfo::exists(target));
        }
        QCOMPARE(fx.count(QStringLiteral("File license.txt not found.")), licenseAt == QLatin1String("none") ? 1 : 0);
    }

    void agreementWindow()
    {
        Fixture fx;
        // The window is built here without the main form, so the folder it looks in for the
        // agreement has to be set by hand.
        SourceDir = fx.disk;
        writeFile(fx.disk + "license.txt", "Line one\nLine two\n");
        TFormLic lic;
        lic.Timer1->stop();
        QCOMPARE(lic.windowTitle(), QStringLiteral("Vobrenix v.2.2 Setup"));
        QCOMPARE(lic.Label1->text(), QStringLiteral("Welcome to Vobrenix v.2.2 Setup!"));
        // The button stays disabled until the timer's handler has loaded the text, so that nobody
        // can accept an agreement before it is shown.
        QVERIFY(!lic.BitBtn1->isEnabled());
        lic.Timer1Timer();
        QVERIFY(lic.BitBtn1->isEnabled());
        QCOMPARE(lic.Memo1->toPlainText(), QStringLiteral("Line one\nLine two"));

        // An empty agreement is not a missing one: the button must still become enabled, and the
        // box simply shows nothing.
        writeFile(fx.disk + "license.txt", "");
        TFormLic empty;
        empty.Timer1->stop();
        empty.Timer1Timer();
        QVERIFY(empty.BitBtn1->isEnabled());
        QCOMPARE(empty.Memo1->toPlainText(), QString());
    }

    void folderChoice()
    {
        Fixture fx;
        WindowDriver driver;
        driver.group.reset();
        writeFile(fx.root.path() + "/a file", "x");
        const QString declined = fx.target(QStringLiteral("declined"));
        const QString target = fx.target(QStringLiteral("chosen"));
        // Empty, under a file, declined, then a good one.
        fx.folders = {QStringLiteral(" "), fx.root.path() + "/a file/sub", declined, target};
        // The rule reads the last message, which works because the fixture records a message
        // before it looks for the answer. One rule can so refuse one folder and accept the others.
        fx.rules.emplace_back(QStringLiteral("Create it?"), [&]() -> MsgResult {
            return fx.messages.back().text.contains("declined") ? mbNo : mbYes;
        });

        QCOMPARE(runSetup(fx.disk + QStringLiteral("setup_vx")), 0);

        QCOMPARE(fx.count(QStringLiteral("Invalid selection")), 2);
        QVERIFY(!QFileInfo::exists(declined));
        QVERIFY(QFileInfo::exists(target + "vobrenix"));

        // Cancelled: nothing is made.
        Fixture again;
        // This fixture has no folders to hand out, so the choice counts as cancelled and the run
        // must end with status 1.
        WindowDriver driver2;
        QCOMPARE(runSetup(again.disk + QStringLiteral("setup_vx")), 1);
        QCOMPARE(again.texts(), QStringList{"Vobrenix NOT installed"});
    }

    void folderThatCannotBeWritten()
    {
        Fixture fx;
        WindowDriver driver;
        QString target = fx.target(QStringLiteral("locked"));
        QDir().mkpath(target);
        // The owner may list and enter the folder but not create files in it.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // With rights that pass over folder permissions, a folder of the
        // kernel's that takes no new files at all.
        if (QFileInfo(target).isWritable())
            target = QStringLiteral("/proc/");
        fx.folders = {target};
        QCOMPARE(runSetup(fx.disk + QStringLiteral("setup_vx")), 1);
        QCOMPARE(fx.texts(), QStringList({"Cannot write into " + target, "Vobrenix NOT installed"}));
        // The write test has to come before the copy: no copy window may have come up.
        QVERIFY(!driver.seen.contains("FormCopy"));
    }

    void groupNames_data()
    {
        QTest::addColumn<QString>("group");
        // The name goes into a desktop file, an XML menu and the log, so each row holds something
        // that one of these formats treats specially. The line break would start a new line that
        // reads as a group header if it were written as it is. The long name takes 400 bytes in
        // UTF-8, more than the 255 that common file systems allow for a file name.
        QTest::newRow("quotes") << "My \"chem\" 'tools'";
        QTest::newRow("slashes") << "chem/tools\\old";
        QTest::newRow("brackets and commands") << "x)]\n[DeleteGroup (Main)]";
        QTest::newRow("200 characters") << QString(200, QChar(0x416));
        QTest::newRow("leading blanks and markup") << "  <Menu> & ; = %f";
        QTest::newRow("empty") << "";
    }
    void groupNames()
    {
        QFETCH(QString, group);
        Fixture fx;
        WindowDriver driver;
        driver.group = group;
        const QString target = fx.installTo(QStringLiteral("chem"));

        runSetup(fx.disk + QStringLiteral("setup_vx"));

        // The log must give the name back unchanged, with its line breaks, blanks and quotes.
        QCOMPARE(readLog(target).Group, group);
        if (group.isEmpty()) {
            // Recorded empty, and no group is made.
            QCOMPARE(menuFiles(fx), QStringList());
            return;
        }
        const QString stem = MenuFileStem(target);
        // The file names come from the folder's stem and not from the group, so slashes or length
        // in the group's name cannot harm them. The order is that of menuFiles: data before
        // config, sorted within each.
        QStringList expected{"data/applications/" + stem + "-help.desktop",
                             "data/applications/" + stem + "-program.desktop",
                             "data/applications/" + stem + "-uninstall.desktop",
                             "data/desktop-directories/" + stem + ".directory",
                             "config/menus/applications-merged/" + stem + ".menu"};
        QCOMPARE(menuFiles(fx), expected);
        const QString directory = DirectoriesFolder() + "/" + stem + ".directory";
        QCOMPARE(validationErrors(directory), QString());
        QCOMPARE(unescapeValue(desktopKeys(directory)["Name"]), group);
        // The setup's own reading of existing groups must undo the escapes too, or the user would
        // be offered a changed name.
        QCOMPARE(ExistingGroups(), QStringList{group});

        Uninstall(target);
        QCOMPARE(menuFiles(fx), QStringList());
    }

    // The user's own group of that name is joined, and kept at uninstall.
    void existingGroup()
    {
        Fixture fx;
        WindowDriver driver;
        // The title Chemistry is in the .directory file, while the menu calls itself Chem. The
        // group must be found by the title and joined by the inner name; a menu named Chemistry
        // would show up as a second group with the same title.
        driver.group = QStringLiteral("Chemistry");
        writeFile(fx.xdgData + "/desktop-directories/chemistry.directory",
                  "[Desktop Entry]\nType=Directory\nName=Chemistry\n");
        writeFile(fx.xdgData + "/applications/molview.desktop",
                  "[Desktop Entry]\nType=Application\nName=Molecules\nExec=molview\n");
        writeFile(fx.xdgConfig + "/menus/applications-merged/chemistry.menu",
                  "<Menu><Name>Applications</Name><Menu><Name>Chem</Name>"
                  "<Directory>chemistry.directory</Directory><Include><Filename>molview.desktop</Filename>"
                  "</Include></Menu></Menu>");
        const QStringList before = menuFiles(fx);
        const QString target = fx.installTo(QStringLiteral("chem"));

        runSetup(fx.disk + QStringLiteral("setup_vx"));

        const QString menu = QString::fromUtf8(
            readAll(MergedMenusFolder() + "/" + MenuFileStem(target) + ".menu"));
        QVERIFY2(menu.contains("<Name>Chem</Name>"), qPrintable(menu));
        QVERIFY(menu.contains("<Directory>chemistry.directory</Directory>"));
        const UninstallLog log = readLog(target);
        // Empty because the setup wrote no .directory file of its own. The user's file must not be
        // logged, or the removal would take the title from the user's group.
        QCOMPARE(log.Directory, QString());
        QCOMPARE(log.Entries.size(), 3);

        Uninstall(target);
        QCOMPARE(menuFiles(fx), before);
    }

    // Installing again into the same folder, now without icons: the menu
    // files of the first install are still removed with it.
    void reinstall()
    {
        Fixture fx;
        WindowDriver driver;
        const QString target = fx.installTo(QStringLiteral("chem"));
        runSetup(fx.disk + QStringLiteral("setup_vx"));
        QCOMPARE(menuFiles(fx).size(), 5);

        // The second run makes no group and keeps the tables, so what its log says about the menu
        // must come from the first run's log.
        driver.group.reset();
        fx.folders = {target};
        fx.on(QStringLiteral("already exists"), mbNo);
        runSetup(fx.disk + QStringLiteral("setup_vx"));
        const UninstallLog log = readLog(target);
        // The group is that of the latest run, thus empty, but the three entries are carried over,
        // since no other record of them remains for the removal.
        QCOMPARE(log.Group, QString());
        QCOMPARE(log.Entries.size(), 3);

        fx.on(QStringLiteral("Are you sure"), mbYes);
        runSetup(target + QStringLiteral("setup_vx"), {QStringLiteral("UNINSTALL")});
        QCOMPARE(menuFiles(fx), QStringList());
        // The tables kept by answering No are the user's and stay.
        QCOMPARE(filesBelow(target), QStringList({"CONFIG.DB", "MENDELEV.DB", "OUR.DB"}));
    }

    void uninstallWithoutGroup()
    {
        Fixture fx;
        WindowDriver driver;
        driver.group.reset();
        const QString target = fx.installTo(QStringLiteral("chem"));
        runSetup(fx.disk + QStringLiteral("setup_vx"));
        QCOMPARE(readLog(target).Group, QString());
        QCOMPARE(menuFiles(fx), QStringList());

        // A file the user added keeps the folder.
        writeFile(target + "my results.txt", "keep");
        // The file added above is in no log, so it must survive and the folder with it, while all
        // that was installed goes.
        fx.on(QStringLiteral("Are you sure"), mbYes);
        runSetup(target + QStringLiteral("setup_vx"), {QStringLiteral("UNINSTALL")});
        QCOMPARE(filesBelow(target), QStringList{"my results.txt"});
    }

    void uninstallRefused_data()
    {
        // The value "ours" stands for keeping the log the installation wrote; other text replaces
        // that log, and an empty value removes it.
        QTest::addColumn<QByteArray>("log");  // empty: no log at all
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("no log") << QByteArray() << "UNINSTALL" << int(mbYes)
                                << "File UNINSTAL.LOG not found - uninstallaton aborted.";
        // The log lacks the PRODUCT line but names a file that is really there, so a removal that
        // accepted it would be noticed by the missing program.
        QTest::newRow("another product's log")
            << QByteArray("[]\nGROUP=Other\nFILE1=vobrenix\n") << "UNINSTALL" << int(mbYes)
            << "File UNINSTAL.LOG was not written by Vobrenix v.2.2 Setup - uninstallation aborted.";
        QTest::newRow("not confirmed") << QByteArray("ours") << "UNINSTALL" << int(mbNo) << "";
    }
    void uninstallRefused()
    {
        QFETCH(QByteArray, log);
        QFETCH(QString, argument);
        QFETCH(int, answer);
        QFETCH(QString, message);
        Fixture fx;
        WindowDriver driver;
        const QString target = fx.installTo(QStringLiteral("chem"));
        runSetup(fx.disk + QStringLiteral("setup_vx"));
        if (log.isEmpty())
            QVERIFY(QFile::remove(target + QLatin1String(UninstallLogName)));
        else if (log != "ours")
            writeFile(target + QLatin1String(UninstallLogName), log);
        // Taken after the log was changed, so that the comparison at the end shows what the
        // refused run did and not what the test did.
        const QStringList files = filesBelow(target);
        const QStringList menus = menuFiles(fx);
        fx.messages.clear();
        fx.on(QStringLiteral("Are you sure"), answer);

        // Nothing removed, so the run did not do what it was started for.
        QCOMPARE(runSetup(target + QStringLiteral("setup_vx"), {argument}), 1);

        // The question comes first and the log is looked at after it, so both refusals over the
        // log still show the question. When the answer is No, nothing follows.
        QStringList expected{"Are you sure to remove Vobrenix?"};
        if (!message.isEmpty())
            expected << message;
        QCOMPARE(fx.texts(), expected);
        QCOMPARE(filesBelow(target), files);
        QCOMPARE(menuFiles(fx), menus);
    }

    // Only the exact argument uninstalls; anything else installs.
    void uninstallArgumentIsExact()
    {
        Fixture fx;
        WindowDriver driver;
        // The lower-case word must lead into an installation. No folder is prepared, so that
        // installation ends as cancelled with status 1, and the agreement window proves which way
        // was taken.
        QCOMPARE(runSetup(fx.disk + QStringLiteral("setup_vx"), {QStringLiteral("uninstall")}), 1);
        QVERIFY(driver.seen.contains("FormLic"));
        QCOMPARE(fx.texts(), QStringList{"Vobrenix NOT installed"});
    }

    // A log that names things outside the installation: they stay.
    void logNamingOutsideFiles()
    {
        Fixture fx;
        const QString target = fx.target(QStringLiteral("chem"));
        const QString outside = fx.target(QStringLiteral("outside"));
        writeFile(outside + "victim", "keep");
        writeFile(fx.root.path() + "/victim", "keep");
        writeFile(fx.xdgData + "/applications/other.desktop", "keep");
        writeFile(target + "vobrenix", "ours");
        // The link lies inside the installation but leads out of it, so a check of the path's text
        // alone would let link/victim pass.
        QVERIFY(QFile::link(outside, target + "link"));
        // Each line tries another way out: a parent folder, an absolute path, a link, the folder
        // itself, and menu files by path or by a foreign name. FILE4 is the one proper name among
        // them and stands in the middle, so the lines after it are reached too.
        writeFile(target + QLatin1String(UninstallLogName),
                  "[]\nPRODUCT=Vobrenix\nGROUP=x\nFILE1=../victim\nFILE2=" + outside.toUtf8()
                      + "victim\nFILE3=link/victim\nFILE4=vobrenix\nFILE5=.\nDIR1=link\nDIR2=..\n"
                        "ENTRY1=../applications/other.desktop\nENTRY2=other.desktop\nMENU=/etc/x.menu\n");

        Uninstall(target);

        QCOMPARE(readAll(outside + "victim"), QByteArray("keep"));
        QCOMPARE(readAll(fx.root.path() + "/victim"), QByteArray("keep"));
        QCOMPARE(readAll(fx.xdgData + "/applications/other.desktop"), QByteArray("keep"));
        // Looks at the link itself and not at what it points to: DIR1 must neither remove the link
        // nor empty the folder behind it.
        QVERIFY(QFileInfo(target + "link").isSymLink());
        // The proper file and the log are gone, which shows that bad lines are skipped one by one
        // and do not stop the removal.
        QVERIFY(!QFileInfo::exists(target + "vobrenix"));
        QVERIFY(!QFileInfo::exists(target + QLatin1String(UninstallLogName)));
    }

    // Removing an installation removes its own menu files only, whatever its
    // log names: the entries of an installation in another folder stay.
    void otherInstallationsMenu_data()
    {
        // In the first row the copied log is the other installation's, naming its menu files
        // truthfully; in the second a log of the right folder is altered to name them. In both,
        // the names belong to another folder's stem and must be left alone.
        QTest::addColumn<bool>("copiedFolder");
        QTest::newRow("a copy of the other installation's folder") << true;
        QTest::newRow("a log naming the other installation's files") << false;
    }
    void otherInstallationsMenu()
    {
        QFETCH(bool, copiedFolder);
        Fixture fx;
        WindowDriver driver;
        driver.group = QStringLiteral("Other tools");
        const QString other = fx.installTo(QStringLiteral("other"));
        QCOMPARE(runSetup(fx.disk + QStringLiteral("setup_vx")), 0);
        const QStringList others = menuFiles(fx);
        QCOMPARE(others.size(), 5);
        // The bytes are kept as well as the names, since a removal that rewrote another
        // installation's menu would leave the list of files unchanged.
        QMap<QString, QByteArray> contents;
        for (const QString &f : others)
            contents[f] = readAll(menuFilePath(fx, f));

        const QString target = fx.target(QStringLiteral("chem"));
        if (copiedFolder) {
            copyFolder(other, target);
        } else {
            // An empty group makes no menu files, so everything named in the altered log belongs
            // to the other installation.
            driver.group = QString();  // no menu of its own
            fx.installTo(QStringLiteral("chem"));
            QCOMPARE(runSetup(fx.disk + QStringLiteral("setup_vx")), 0);
            const UninstallLog theirs = readLog(other);
            UninstallLog log = readLog(target);
            log.Entries = theirs.Entries;
            log.Directory = theirs.Directory;
            log.Menu = theirs.Menu;
            QVERIFY(log.Write(target + QLatin1String(UninstallLogName)));
        }
        fx.on(QStringLiteral("Are you sure"), mbYes);
        QCOMPARE(runSetup(target + QStringLiteral("setup_vx"), {QStringLiteral("UNINSTALL")}), 0);

        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(menuFiles(fx), others);
        for (const QString &f : others)
            QCOMPARE(readAll(menuFilePath(fx, f)), contents[f]);
        QCOMPARE(filesBelow(other), allTargets());
    }

    // Setup run again into the installed folder, one file failing and the
    // copy aborted: the log still names everything the installs made there,
    // so the removal leaves nothing of them but the tables the user kept.
    void abortedReinstall_data()
    {
        // The answer decides whose the tables are after the second run. With No they count as the
        // user's, though the first run had copied them, and they leave the log.
        QTest::addColumn<int>("answer");        // to the compound database question
        QTest::addColumn<QStringList>("kept");  // what the removal leaves
        QTest::newRow("tables replaced") << int(mbYes) << QStringList();
        QTest::newRow("tables kept") << int(mbNo) << QStringList({"CONFIG.DB", "MENDELEV.DB", "OUR.DB"});
    }
    void abortedReinstall()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, kept);
        Fixture fx;
        WindowDriver driver;
        const QString target = fx.installTo(QStringLiteral("chem"));
        QCOMPARE(runSetup(fx.disk + QStringLiteral("setup_vx")), 0);

        fx.folders = {target};
        fx.on(QStringLiteral("already exists"), answer);
        fx.on(QStringLiteral("File transfer ERROR"), mbAbort);
        // Makes the second copy fail at a file that the first run had installed. Its target is
        // still in the folder, so the log must go on naming it although this run did not copy it.
        QVERIFY(QFile::remove(fx.disk + QStringLiteral("read_me.eng")));
        QCOMPARE(runSetup(fx.disk + QStringLiteral("setup_vx")), 1);
        QCOMPARE(fx.texts().last(), QStringLiteral("Vobrenix NOT installed"));

        const UninstallLog log = readLog(target);
        QStringList logged = log.Files;
        logged << QLatin1String(UninstallLogName);
        logged.sort();
        // The expected log is the full list less the tables kept. Both sides are sorted, because a
        // merged log need not follow the order of the table.
        QStringList ours = allTargets();
        for (const QString &k : kept)
            ours.removeAll(k);
        QCOMPARE(logged, ours);
        QCOMPARE(log.Entries.size(), 3);

        fx.messages.clear();
        fx.on(QStringLiteral("Are you sure"), mbYes);
        QCOMPARE(runSetup(target + QStringLiteral("setup_vx"), {QStringLiteral("UNINSTALL")}), 0);
        QCOMPARE(fx.texts(), QStringList{"Are you sure to remove Vobrenix?"});
        QCOMPARE(filesBelow(target), kept);
        QCOMPARE(QFileInfo::exists(target), !kept.isEmpty());
        QCOMPARE(menuFiles(fx), QStringList());
        // The folders made for the menu must go too, which needs the aborted run to carry their
        // record over from the first log.
        QCOMPARE(menuFolders(fx), QStringList());
    }

    // Two installations that put their entries into one group: the group
    // keeps its title while either still has entries in it.
    void twoInstallsOneGroup_data()
    {
        QTest::addColumn<bool>("firstRemovedFirst");
        QTest::addColumn<bool>("joinedTheFirstsFile");  // as installs made before did
        QTest::newRow("first removed first") << true << false;
        QTest::newRow("second removed first") << false << false;
        QTest::newRow("first removed first, its file shared") << true << true;
    }
    void twoInstallsOneGroup()
    {
        QFETCH(bool, firstRemovedFirst);
        QFETCH(bool, joinedTheFirstsFile);
        Fixture fx;
        WindowDriver driver;
        driver.group = QStringLiteral("Chemistry");
        const QString first = fx.installTo(QStringLiteral("first"));
        QCOMPARE(runSetup(fx.disk + QStringLiteral("setup_vx")), 0);
        const QString second = fx.installTo(QStringLiteral("second"));
        QCOMPARE(runSetup(fx.disk + QStringLiteral("setup_vx")), 0);

        // One group: both menus go by one name, each titled by the group.
        QCOMPARE(menuGroupOf(second).name, menuGroupOf(first).name);
        QCOMPARE(groupTitleOf(first), QStringLiteral("Chemistry"));
        QCOMPARE(groupTitleOf(second), QStringLiteral("Chemistry"));
        QCOMPARE(ExistingGroups(), QStringList{"Chemistry"});
        // Builds by hand the state in which the second installation depends on the first's title
        // file. The menu, the file on disk and the log must all be changed together, or the log
        // would claim a file that the menu does not use.
        if (joinedTheFirstsFile) {
            // The second's menu shows the first's .directory and no own one.
            const QString own = MenuFileStem(second) + QStringLiteral(".directory");
            const QString firsts = MenuFileStem(first) + QStringLiteral(".directory");
            const QString menu = MergedMenusFolder() + QLatin1Char('/') + MenuFileStem(second) + ".menu";
            writeFile(menu, readAll(menu).replace(own.toUtf8(), firsts.toUtf8()));
            QVERIFY(QFile::remove(DirectoriesFolder() + QLatin1Char('/') + own));
            UninstallLog log = readLog(second);
            log.Directory.clear();
            QVERIFY(log.Write(second + QLatin1String(UninstallLogName)));
            QCOMPARE(groupTitleOf(second), QStringLiteral("Chemistry"));
        }

        const QString gone = firstRemovedFirst ? first : second;
        const QString stays = firstRemovedFirst ? second : first;
        const QString goneMenu = MergedMenusFolder() + QLatin1Char('/') + MenuFileStem(gone) + ".menu";
        QVERIFY(Uninstall(gone));
        QVERIFY(!QFileInfo::exists(gone));
        QVERIFY(!QFileInfo::exists(goneMenu));
        // The hard case is the shared file: it belongs to the installation just removed, yet the
        // remaining menu has no other title, so the group must not lose it.
        QCOMPARE(groupTitleOf(stays), QStringLiteral("Chemistry"));
        QCOMPARE(ExistingGroups(), QStringList{"Chemistry"});
        // Three entries are left, those of the remaining installation; the removal took the other
        // three.
        QCOMPARE(menuFiles(fx).filter(QStringLiteral(".desktop")).size(), 3);

        QVERIFY(Uninstall(stays));
        QVERIFY(!QFileInfo::exists(stays));
        // Entries and menus must be gone in each row. A title file may be left over when it was
        // shared, so the check for no menu files at all is made only for the other rows.
        QCOMPARE(menuFiles(fx).filter(QRegularExpression(QStringLiteral("\\.(desktop|menu)$"))), QStringList());
        if (!joinedTheFirstsFile)
            QCOMPARE(menuFiles(fx), QStringList());
    }

    // The menu folders an install made go with it once they are empty;
    // folders that were there before, or that hold other files, stay.
    void menuFoldersMade_data()
    {
        QTest::addColumn<QStringList>("before");  // folders there before the install
        QTest::addColumn<QStringList>("added");   // files another program adds meanwhile
        QTest::addColumn<QStringList>("left");    // folders left after the removal
        // Parents are listed as well, in the sorted order of menuFolders. Creating the three
        // innermost folders creates all six, so the second row must find all six afterwards.
        const QStringList all{"xdg-config", "xdg-config/menus", "xdg-config/menus/applications-merged",
                              "xdg-data", "xdg-data/applications", "xdg-data/desktop-directories"};
        QTest::newRow("none there") << QStringList() << QStringList() << QStringList();
        QTest::newRow("all there") << QStringList({"xdg-data/applications", "xdg-data/desktop-directories",
                                                   "xdg-config/menus/applications-merged"})
                                   << QStringList() << all;
        // Only the menus folder and its parent were there before. applications-merged was made by
        // the install and must go, as must everything under the data root.
        QTest::newRow("the menus folder there") << QStringList{"xdg-config/menus"} << QStringList()
                                                << QStringList({"xdg-config", "xdg-config/menus"});
        // The foreign entry keeps applications and, because that is no longer empty, the data root
        // above it. desktop-directories is empty after the removal and goes.
        QTest::newRow("another program's entry") << QStringList() << QStringList{"xdg-data/applications/other.desktop"}
                                                 << QStringList({"xdg-data", "xdg-data/applications"});
    }
    void menuFoldersMade()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, added);
        QFETCH(QStringList, left);
        Fixture fx;
        WindowDriver driver;
        for (const QString &f : before)
            QVERIFY(QDir().mkpath(fx.root.path() + QLatin1Char('/') + f));
        const QString target = fx.installTo(QStringLiteral("chem"));
        QCOMPARE(runSetup(fx.disk + QStringLiteral("setup_vx")), 0);
        QCOMPARE(menuFiles(fx).size(), 5);
        // Added between installation and removal, so the setup has these folders on record as its
        // own and must still leave them once they hold a foreign file.
        for (const QString &f : added)
            writeFile(fx.root.path() + QLatin1Char('/') + f, "[Desktop Entry]\n");

        fx.on(QStringLiteral("Are you sure"), mbYes);
        QCOMPARE(runSetup(target + QStringLiteral("setup_vx"), {QStringLiteral("UNINSTALL")}), 0);

        QCOMPARE(menuFolders(fx), left);
        QVERIFY(!QFileInfo::exists(target));
    }

    // A menu that cannot be written (here a file stands where the merged
    // menus' folder must go): setup goes on without icons, leaving no menu
    // file and no folder it made for them.
    void menuThatCannotBeWritten()
    {
        Fixture fx;
        WindowDriver driver;
        // A plain file in the place of a folder makes the creation fail whatever rights the test
        // runs with, which locked permissions would not do.
        writeFile(fx.xdgConfig + "/menus", "not a folder");
        const QString target = fx.installTo(QStringLiteral("chem"));

        QCOMPARE(runSetup(fx.disk + QStringLiteral("setup_vx")), 0);

        // The one entry is the plain file placed above, which the setup must neither replace nor
        // remove.
        QCOMPARE(menuFiles(fx), QStringList{"config/menus"});
        QCOMPARE(menuFolders(fx), QStringList{"xdg-config"});
        const UninstallLog log = readLog(target);
        QCOMPARE(log.Entries, QStringList());
        // The folders made before the failure were taken back, so the log must not list them; the
        // data root is gone as well, as the folder list above shows.
        QCOMPARE(log.MenuDirs, QStringList());
        QCOMPARE(filesBelow(target), allTargets());
    }

    // An error where no step expects one ends in a message and the end.
    void unexpectedError()
    {
        Fixture fx;
        WindowDriver driver;
        const QString target = fx.installTo(QStringLiteral("chem"));
        // The return type is needed because a lambda that only throws would be deduced as
        // returning void, which does not fit a rule.
        fx.rules.emplace_back(QStringLiteral("REINSTALL"), []() -> MsgResult { throw std::runtime_error("boom"); });
        // Built here and not through runSetup, because the form is examined after the run.
        TFormMain form({fx.disk + QStringLiteral("setup_vx")});
        form.Timer1->stop();
        // Shown first, so that the check for a hidden window proves that the error closed it and
        // not that it was never open.
        form.show();
        form.Timer1Timer();
        QCOMPARE(fx.texts().last(), QStringLiteral("Setup stopped by an error: boom.\nVobrenix NOT installed"));
        QVERIFY(!form.isVisible());
        QCOMPARE(form.ExitStatus(), 1);
    }
};

// Creates the application object that the windows need, then runs the slots. The moc file is
// included below because the class with Q_OBJECT is defined in this source file and has no header.
QTEST_MAIN(TestSetupFlow)
#include "tst_setupflow.moc"
