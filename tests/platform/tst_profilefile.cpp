// The profile file: value rules, case of names, erasing, saving.
#include "platform/profilefile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vx;

// Tests reading, editing and saving of INI files in a temporary folder. write() puts exact bytes
// on disk and a ProfileFile is opened on them; edits stay in that object until UpdateFile() saves
// them. Afterwards content() gives the raw bytes of the file, while a second ProfileFile on the
// same path shows what a later reader would get. The folder is shared by all the tests, so those
// that must start without a file remove it first.
class TstProfileFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString write(const QString &name, const QByteArray &text)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        // A file left read-only, as refusedWriteKeepsOldFile() makes one, could not be opened for
        // writing. For a file that does not exist yet the call just fails, and its result is not
        // used.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // QVERIFY returns without a value and so cannot be used in a function that returns a path;
        // a failure ends the program instead.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        f.write(text);
        return path;
    }

    static QByteArray content(const QString &path)
    {
        QFile f(path);
        // A missing or unreadable file looks the same as an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void integers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // 777 is the default
        QTest::newRow("decimal") << "12" << 12;
        QTest::newRow("negative") << "-40" << -40;
        QTest::newRow("plus") << "+5" << 5;
        QTest::newRow("hex 0x") << "0xFF" << 255;
        QTest::newRow("hex 0X") << "0X1f" << 31;
        QTest::newRow("hex dollar") << "$ff" << 255;
        // Hex values may fill all 32 bits and are taken as the bit pattern of an int, so eight F
        // digits give -1. The nine-digit 0x100000000 further down no longer fits and yields the
        // default.
        QTest::newRow("hex full word") << "0xFFFFFFFF" << -1;
        QTest::newRow("blue") << "16711680" << 16711680;
        QTest::newRow("blanks around") << "  42  " << 42;
        QTest::newRow("empty") << "" << 777;
        QTest::newRow("word") << "yes" << 777;
        // The whole text must be a number; the leading 12 is not used on its own.
        QTest::newRow("trailing letter") << "12a" << 777;
        QTest::newRow("inner blank") << "1 2" << 777;
        QTest::newRow("real") << "1.5" << 777;
        QTest::newRow("bare 0x") << "0x" << 777;
        QTest::newRow("bare $") << "$" << 777;
        QTest::newRow("hex too long") << "0x100000000" << 777;
        // One more than the largest int. Decimal numbers are held to the signed range, unlike the
        // hex ones.
        QTest::newRow("decimal too big") << "2147483648" << 777;
        // Written as a subtraction because 2147483648 alone does not fit an int, so negating it
        // would not be an int constant.
        QTest::newRow("decimal min") << "-2147483648" << int(-2147483647 - 1);
        QTest::newRow("bad hex digit") << "0xFG" << 777;
        QTest::newRow("sign only") << "-" << 777;
    }
    void integers()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const QString path = write("int.ini", "[S]\nK=" + text.toUtf8() + "\n");
        ProfileFile ini(path);
        QCOMPARE(ini.ReadInteger("S", "K", 777), expected);
    }

    void booleans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << "1" << false << true;
        QTest::newRow("0") << "0" << true << false;
        // Booleans follow the integer rules: whatever reads as a number other than 0 is true, here
        // -3 and below it 0x10.
        QTest::newRow("any non-zero") << "-3" << false << true;
        QTest::newRow("hex non-zero") << "0x10" << false << true;
        QTest::newRow("word keeps default true") << "yes" << true << true;
        // Even the word "true" is not a number, so the default false stands.
        QTest::newRow("word keeps default false") << "true" << false << false;
        QTest::newRow("empty keeps default") << "" << true << true;
    }
    void booleans()
    {
        QFETCH(QString, text);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        const QString path = write("bool.ini", "[S]\nB=" + text.toUtf8() + "\n");
        ProfileFile ini(path);
        QCOMPARE(ini.ReadBool("S", "B", defaultValue), expected);
    }

    void textsAndMissing()
    {
        // Covers a comment line, blanks around the equals sign and after the value, a quoted
        // value, an empty one, and a value that has an equals sign of its own.
        const QString path = write("t.ini", "; a comment\n[Path]\nDBPath = /data/chem \nQuoted=\"a b\"\n"
                                            "Empty=\n[WWW]\nHomeURL_RU=https://x.example/?a=b\n");
        ProfileFile ini(path);
        QCOMPARE(ini.ReadString("Path", "DBPath", "d"), QString("/data/chem"));
        QCOMPARE(ini.ReadString("Path", "Quoted", "d"), QString("a b"));
        // A key that is present but empty gives the empty text; the default is for missing keys
        // and sections only.
        QCOMPARE(ini.ReadString("Path", "Empty", "d"), QString());
        QCOMPARE(ini.ReadString("Path", "Missing", "d"), QString("d"));
        QCOMPARE(ini.ReadString("Nowhere", "DBPath", "d"), QString("d"));
        // Only the first equals sign separates key from value, so "?a=b" survives.
        QCOMPARE(ini.ReadString("WWW", "HomeURL_RU", "d"), QString("https://x.example/?a=b"));
        QCOMPARE(ini.ReadInteger("Path", "Missing", 9), 9);
        QVERIFY(ini.ValueExists("Path", "Empty"));
        QVERIFY(!ini.ValueExists("Path", "Missing"));
    }

    void namesIgnoreCase()
    {
        const QString path = write("case.ini", "[config]\nDBPATH=/old\n");
        ProfileFile ini(path);
        QCOMPARE(ini.ReadString("CONFIG", "dbpath", "d"), QString("/old"));
        QVERIFY(ini.SectionExists("Config"));
        // Writing a key in another case changes the same key.
        ini.WriteString("Config", "DBPath", "/new");
        // The key keeps the spelling it had in the file; the write replaces its value and adds no
        // second key.
        QCOMPARE(ini.ReadSection("config"), QStringList{"DBPATH"});
        QCOMPARE(ini.ReadString("config", "DBPATH", "d"), QString("/new"));
        ini.UpdateFile();
        QCOMPARE(content(path), QByteArray("[config]\nDBPATH=/new\n"));
    }

    void eraseSection()
    {
        const QString path = write("erase.ini", "[A]\nx=1\n\n[config]\nDBPATH=\nGRAPHFONTSIZE=12\n\n[B]\ny=2\n");
        ProfileFile ini(path);
        ini.EraseSection("CONFIG");
        QVERIFY(!ini.SectionExists("config"));
        // The erased DBPATH was present but empty, so getting this odd default back proves the key
        // is gone and not merely blank.
        QCOMPARE(ini.ReadString("config", "DBPATH", "/*\\"), QString("/*\\"));
        ini.UpdateFile();
        // The blank line that followed the erased section goes with it, leaving a single one
        // between A and B.
        QCOMPARE(content(path), QByteArray("[A]\nx=1\n\n[B]\ny=2\n"));
        ProfileFile again(path);
        QCOMPARE(again.ReadSections(), (QStringList{"A", "B"}));
    }

    void writeAndReadBack()
    {
        const QString path = dir.filePath("new.ini");
        QFile::remove(path);
        ProfileFile ini(path);
        ini.WriteString("Path", "DBPath", "/tmp/чистый путь");
        ini.WriteInteger("GraphFont", "Color", 16711680);
        ini.WriteInteger("GraphFont", "Neg", -5);
        ini.WriteBool("GraphFont", "Bold", true);
        ini.WriteBool("GraphFont", "Italic", false);
        QVERIFY(!QFile::exists(path)); // nothing is written before UpdateFile
        ini.UpdateFile();
        // Sections and keys appear in the order they were first written, with a blank line between
        // sections and booleans stored as 1 and 0.
        QCOMPARE(QString::fromUtf8(content(path)),
                 QString("[Path]\nDBPath=/tmp/чистый путь\n\n[GraphFont]\nColor=16711680\nNeg=-5\nBold=1\nItalic=0\n"));
        ProfileFile back(path);
        QCOMPARE(back.ReadString("path", "dbpath", ""), QString("/tmp/чистый путь"));
        QCOMPARE(back.ReadInteger("GraphFont", "Color", 0), 16711680);
        QCOMPARE(back.ReadBool("GraphFont", "Bold", false), true);
        QCOMPARE(back.ReadBool("GraphFont", "Italic", true), false);
    }

    void longValuesAreKept()
    {
        // One slash, 400 letters and "/chem" make 406 characters, so a reader with a short fixed
        // buffer would cut the path.
        const QString longPath = "/" + QString(400, QLatin1Char('d')) + "/chem";
        const QString path = dir.filePath("long.ini");
        QFile::remove(path);
        ProfileFile ini(path);
        ini.WriteString("Path", "DBPath", longPath);
        ini.UpdateFile();
        QCOMPARE(ProfileFile(path).ReadString("Path", "DBPath", ""), longPath);
    }

    void valuesReadBackAsWritten_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "abc";
        // Reading trims outer blanks and strips outer quotes, as textsAndMissing() shows, so
        // saving has to protect such values for them to come back unchanged.
        QTest::newRow("blanks around") << "  padded  ";
        QTest::newRow("quoted") << "\"quoted\"";
        QTest::newRow("single quoted") << "'x'";
        QTest::newRow("inner quote") << "a\"b";
        QTest::newRow("equals and semicolon") << "a=b;c";
        QTest::newRow("empty") << "";
        // Looks like a section header, but as a value it must not start a section; the check that
        // S is the only section covers this.
        QTest::newRow("brackets") << "[Path]";
    }
    void valuesReadBackAsWritten()
    {
        QFETCH(QString, value);
        const QString path = dir.filePath("rt.ini");
        QFile::remove(path);
        ProfileFile ini(path);
        ini.WriteString("S", "K", value);
        // A second key after the value under test shows that the line following it is still read
        // properly.
        ini.WriteString("S", "After", "x");
        ini.UpdateFile();
        ProfileFile back(path);
        QCOMPARE(back.ReadString("S", "K", "default"), value);
        QCOMPARE(back.ReadString("S", "After", ""), QString("x"));
        QCOMPARE(back.ReadSections(), QStringList{"S"});
    }

    void refusedWriteKeepsOldFile()
    {
        const QByteArray old = "[Path]\nDBPath=/old\n";
        const QString path = write("ro.ini", old);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        ProfileFile ini(path);
        ini.WriteString("Path", "DBPath", "/new");
        // With its only section erased the profile is empty, yet the failed save must not empty
        // the file on disk.
        ini.EraseSection("Path");
        try {
            ini.UpdateFile();
            QFAIL("a read-only file was written");
        } catch (const ProfileWriteError &e) {
            QCOMPARE(e.message(), "Unable to write to " + path);
            QCOMPARE(QString::fromUtf8(e.what()), "Unable to write to " + path);
        }
        QCOMPARE(content(path), old);
        // A failed save leaves the edits marked as unsaved.
        QVERIFY(ini.Modified());
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void refusedWriteInMissingFolder()
    {
        const QString path = dir.filePath("no/such/folder/x.ini");
        ProfileFile ini(path);
        ini.WriteString("A", "b", "c");
        // Saving does not create missing folders; it reports the same error as for a read-only
        // file.
        QVERIFY_THROWS_EXCEPTION(ProfileWriteError, ini.UpdateFile());
        QVERIFY(!QFile::exists(path));
    }

    void crlfAndBomAreRead()
    {
        // The byte order mark must not become part of the first header, nor the carriage return
        // part of the value. The backslash in the path is an ordinary character, not an escape.
        const QString path = write("crlf.ini", "\xEF\xBB\xBF[Path]\r\nDBPath=C:\\CHEM\r\n");
        ProfileFile ini(path);
        QCOMPARE(ini.ReadString("Path", "DBPath", ""), QString("C:\\CHEM"));
    }

    void oldCyrillicFileIsRead()
    {
        // A file of the former program, in the Cyrillic Windows code page.
        const QString path = write("cp1251.ini", "[config]\nDBPATH=C:\\\xD5\xC8\xCC\xC8\xDF\n");
        ProfileFile ini(path);
        QCOMPARE(ini.ReadString("config", "DBPATH", ""), QString("C:\\ХИМИЯ"));
        // No value was edited, so the change of encoding alone must be enough for UpdateFile() to
        // write the file.
        ini.UpdateFile(); // written back as UTF-8
        QCOMPARE(content(path), QString("[config]\nDBPATH=C:\\ХИМИЯ\n").toUtf8());
    }

    void duplicateKeysFirstCounts()
    {
        // [S] and [s] are one section: the K in the second part is a further duplicate and is
        // ignored, while L is new and can be found through either spelling.
        const QString path = write("dup.ini", "[S]\nK=1\nk=2\n[s]\nK=3\nL=4\n");
        ProfileFile ini(path);
        QCOMPARE(ini.ReadInteger("S", "K", 0), 1);
        QCOMPARE(ini.ReadInteger("S", "L", 0), 4);
    }

    void editsKeepEveryKeyReachable()
    {
        // Keys added before trailing blank lines, deleted keys, erased and
        // re-made sections: every key is still found by name afterwards.
        const QString path = write("edit.ini", "[A]\na1=1\na2=2\n\n\n[B]\nb1=1\n[C]\nc1=1\n");
        ProfileFile ini(path);
        // The new key goes after a2 and before the two blank lines that end the section, not after
        // them.
        ini.WriteString("A", "A3", "3");
        ini.DeleteKey("a", "A1");
        ini.WriteString("A", "a4", "4");
        ini.EraseSection("b");
        // B was erased just above, so this makes a new section at the end of the file: the order
        // becomes A, C, B, and the old b1 does not return.
        ini.WriteString("B", "B2", "2");
        ini.WriteString("c", "C1", "one");
        QCOMPARE(ini.ReadSection("A"), (QStringList{"a2", "A3", "a4"}));
        QCOMPARE(ini.ReadString("A", "a1", "-"), QString("-"));
        for (const char *k : {"A2", "a3", "A4"})
            QVERIFY2(ini.ValueExists("a", k), k);
        QCOMPARE(ini.ReadSections(), (QStringList{"A", "C", "B"}));
        QCOMPARE(ini.ReadString("C", "c1", "-"), QString("one"));
        QCOMPARE(ini.ReadString("b", "b1", "-"), QString("-"));
        QCOMPARE(ini.ReadString("b", "b2", "-"), QString("2"));
        ini.UpdateFile();
        // The two blank lines after A are kept, and one is put before the newly added B.
        QCOMPARE(content(path), QByteArray("[A]\na2=2\nA3=3\na4=4\n\n\n[C]\nc1=one\n\n[B]\nB2=2\n"));
    }

    void manyKeysAndSections()
    {
        // A large damaged file: many sections repeated under other cases,
        // many keys, duplicates.  The first of each key counts.
        QByteArray text;
        for (int i = 0; i < 20000; ++i) {
            // 20000 headers over 50 section numbers make 400 parts for each section, and each part
            // brings one new key. That is where the 50 sections and the 400 keys of sec7 come
            // from.
            text += (i % 2 ? "[Sec" : "[SEC") + QByteArray::number(i % 50) + "]\n";
            text += "key" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
            // The same key in another case. Its value is not a number, so if the duplicate won,
            // the reads below would give -1 instead of i.
            text += "KEY" + QByteArray::number(i) + "=dup\n";
        }
        ProfileFile ini(write("many.ini", text));
        QCOMPARE(ini.ReadSections().size(), 50);
        QCOMPARE(ini.ReadSection("sec7").size(), 400);
        for (int i : {0, 1, 7, 12345, 19999})
            QCOMPARE(ini.ReadInteger(QString("Sec%1").arg(i % 50), QString("Key%1").arg(i), -1), i);
        // key0 was written under section 0, so looking in Sec1 must give the default: keys are not
        // shared between sections.
        QCOMPARE(ini.ReadInteger("Sec1", "key0", -1), -1);
    }
};

QTEST_GUILESS_MAIN(TstProfileFile)
#include "tst_profilefile.moc"
