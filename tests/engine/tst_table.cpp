// The table layer: cursor order, keys, posting, conversions and failures.
#include "engine/schema.h"
#include "platform/table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vx;

// Exercises the table layer against real files in a temporary folder. Before a test or data row
// runs, init rebuilds the two tables: the one keyed by name, filled through addNamed, and the one
// of numbered records, searched with FindKey by number. Many tests open a second Table on the same
// file, because a fresh component can show only what was really stored, not what the first one
// still holds in its fields. Walks go through walkOn, which reads from the current record to the
// end.
class TstTable : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // The names and the read-only flag are set before Open, which works from them; a failure there
    // leaves as an exception and ends the calling test.
    void openOn(Table &t, const QString &file, bool readOnly = false)
    {
        t.setDatabaseName(dir.path());
        t.setTableName(file);
        t.setReadOnly(readOnly);
        t.Open();
    }

    // Gives back the ID read after Post, so it relies on the cursor staying on the new record.
    // identityIsNeverReused relies on this too, when it calls Delete straight after.
    int addNamed(Table &t, const QString &name)
    {
        t.Insert();
        t.FieldByName("Name").setAsString(name);
        t.Post();
        return t.FieldByName("ID").AsInteger();
    }

private slots:
    // QtTest calls this before each test function and again before each data row, so no row sees
    // records left by the one before.
    void init()
    {
        // Old files go first, so that the tables made below start from their initial content.
        for (const QString &f : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(f));
        CreateOurDB(dir.path());
        CreateConfigDB(dir.path());
    }

    void missingFileIsAnErrorAndCreatesNothing()
    {
        Table t;
        t.setDatabaseName(dir.path());
        t.setTableName("NOPE.DB");
        // The exception alone is not enough: an open that creates what it does not find would
        // leave an empty table behind, hence the check of the file as well.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, t.Open());
        QVERIFY(!QFile::exists(dir.filePath("NOPE.DB")));
        QVERIFY(!t.Active());
    }

    void damagedFileIsAnError()
    {
        QFile f(dir.filePath("BAD.DB"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file exists and is not empty, so Open has to look at its content to refuse it; a
        // check that the file is there would let it through.
        f.write(QByteArray(4096, 'x'));
        f.close();
        Table t;
        t.setDatabaseName(dir.path());
        t.setTableName("BAD.DB");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, t.Open());
        QVERIFY(!t.Active());
        // After a failed Open the table is closed, and moving in a closed table is an error, not a
        // walk over zero records.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, t.First());
    }

    void walksInNameOrderWithDuplicatesTogether()
    {
        Table t;
        openOn(t, OurDBName);
        QVERIFY(t.IsEmpty());
        QVERIFY(t.Eof());
        // The names go in out of order and with b twice, so neither insertion order nor a plain
        // set of names can pass for the key order.
        const int b1 = addNamed(t, "b");
        addNamed(t, "a");
        const int b2 = addNamed(t, "b");
        addNamed(t, "B");
        QVERIFY(b1 != 0 && b2 > b1);
        QStringList names;
        QList<int> ids;
        for (t.First(); !t.Eof(); t.Next()) {
            names << t.FieldByName("Name").AsString();
            ids << t.FieldByName("ID").AsInteger();
        }
        // Order is by character code, so the capital B (0x42) comes before a (0x61).
        QCOMPARE(names, QStringList({"B", "a", "b", "b"}));
        // Positions 2 and 3 hold the two b records; equal names follow each other by rising ID.
        QCOMPARE(ids.mid(2), QList<int>({b1, b2}));
        // After Next on the last record the fields still show it.
        QCOMPARE(t.FieldByName("Name").AsString(), QString("b"));
        QCOMPARE(t.FieldByName("ID").AsInteger(), b2);
        QCOMPARE(t.RecordCount(), 4);

        // With equal keys the search lands on the first of the run, b1 and not b2, so a walk from
        // there meets both.
        QVERIFY(t.FindKey({"b"}));
        QCOMPARE(t.FieldByName("ID").AsInteger(), b1);
        // A search matches the exact text: only a is stored, not A, and a trailing blank makes a
        // different key as well.
        QVERIFY(!t.FindKey({"A"}));
        QVERIFY(!t.FindKey({"b "}));
    }

    void identityIsNeverReused()
    {
        Table t;
        openOn(t, OurDBName);
        addNamed(t, "x");
        const int id = addNamed(t, "y");
        // The cursor is still on y, the record with the highest ID. If x had 1 and y had 2,
        // numbering by the highest remaining ID would hand out 2 again; z has to get at least 3.
        t.Delete();
        const int next = addNamed(t, "z");
        QVERIFY(next > id);
    }

    void pendingEditIsPostedWhenTheCursorMoves()
    {
        Table t;
        openOn(t, ConfigDBName);
        QVERIFY(t.FindKey({3}));
        t.Edit();
        t.FieldByName("Compound").setAsString("H2O");
        // No Post stands before this search: leaving record 3 has to store its edit. Were it
        // dropped, the second component below would read a blank Compound.
        QVERIFY(t.FindKey({4}));
        t.Edit();
        t.FieldByName("Compound").setAsString("NaCl");
        t.Post();

        Table other;
        openOn(other, ConfigDBName);
        QVERIFY(other.FindKey({3}));
        QCOMPARE(other.FieldByName("Compound").AsString(), QString("H2O"));
        QVERIFY(other.FindKey({4}));
        QCOMPARE(other.FieldByName("Compound").AsString(), QString("NaCl"));
    }

    void changesAreSeenAtTheNextPositioning()
    {
        Table a, b;
        openOn(a, ConfigDBName);
        openOn(b, ConfigDBName);
        QVERIFY(b.FindKey({1}));
        QVERIFY(a.FindKey({1}));
        a.Edit();
        a.FieldByName("Mass").setAsString("2.5");
        a.Post();
        // b keeps the field values it read when it was positioned, so a post by another component
        // does not change them under its reader.
        QCOMPARE(b.FieldByName("Mass").AsString(), QString()); // not yet repositioned
        // A search for the key it already stands on still reads the record afresh.
        QVERIFY(b.FindKey({1}));
        QCOMPARE(b.FieldByName("Mass").AsString(), QString("2.5"));
    }

    // Writes through `writer` as `change` says: "insert <name>", "delete
    // <name>" or "rename <name> <new name>"; nothing for an empty text.
    void applyChange(Table &writer, const QString &change)
    {
        // An empty text gives an empty list, which the "nothing written" row uses to leave the
        // table as it is.
        const QStringList words = change.split(' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            return;
        if (words[0] == "insert") {
            addNamed(writer, words[1]);
            return;
        }
        // Delete and Edit act on the current record, so the writer must first stand on the named
        // one.
        QVERIFY(writer.FindKey({words[1]}));
        if (words[0] == "delete") {
            writer.Delete();
        } else {
            // Whatever is neither insert nor delete is handled as a rename and needs a third word:
            // "rename e ee" finds e and stores ee.
            writer.Edit();
            writer.FieldByName("Name").setAsString(words[2]);
            writer.Post();
        }
    }

    // Names of a walk from the current record to the end, the current one
    // included.
    static QStringList walkOn(Table &t)
    {
        QStringList names;
        // Eof is tested before reading, so a table already at its end gives an empty list. The
        // walk leaves the table at its end, and a caller has to position it again before another
        // walk.
        for (; !t.Eof(); t.Next())
            names << t.FieldByName("Name").AsString();
        return names;
    }

    void longWalkYieldsEveryRecordOnceInOrder()
    {
        // Enough records for several read-ahead blocks, with runs of equal
        // names crossing the block edges.
        Table t;
        openOn(t, OurDBName);
        // One transaction around the 3000 posts; outside it each post would be committed by
        // itself.
        t.StartTransaction();
        QStringList expected;
        for (int i = 0; i < 3000; ++i) {
            // Seven records share a name: i = 2100 to 2106 all give n0300. Padding to four digits
            // makes text order equal number order, so the insertion order is also the expected
            // walk order; without it n10 would come before n2.
            const QString name = QStringLiteral("n%1").arg(i / 7, 4, 10, QLatin1Char('0'));
            t.Insert();
            t.FieldByName("Name").setAsString(name);
            t.Post();
            expected << name;
        }
        t.Commit();
        Table r;
        openOn(r, OurDBName, true);
        r.First();
        QList<int> ids;
        QStringList names;
        for (; !r.Eof(); r.Next()) {
            names << r.FieldByName("Name").AsString();
            ids << r.FieldByName("ID").AsInteger();
        }
        QCOMPARE(names, expected);
        // Names alone cannot tell two records of a run apart. IDs were given in the same order as
        // the names, so a strict rise over the whole walk rules out a record read twice or swapped
        // within a run.
        for (int i = 1; i < ids.size(); ++i)
            QVERIFY2(ids[i] > ids[i - 1], qPrintable(QString::number(i)));
        // A second walk, and one that starts at a found record, read the same.
        r.First();
        QCOMPARE(walkOn(r), expected);
        QVERIFY(r.FindKey({"n0300"}));
        // The first n0300 is record 300 * 7 = 2100, so the walk has to start at the head of its
        // run and read the remaining 900.
        QCOMPARE(walkOn(r), expected.mid(2100));
    }

    void walkSeesWhatAnotherComponentPosted_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("rest");
        // The walk stands on "c" (records a..f) when the other component
        // writes; "rest" is what the walk reads from "c" on.
        QTest::newRow("insert after the current record") << "insert cc" << QStringList{"c", "cc", "d", "e", "f"};
        // The deleted record is the very next one, which a reader that had fetched ahead would
        // still hold.
        QTest::newRow("delete the next record") << "delete d" << QStringList{"c", "e", "f"};
        QTest::newRow("rename a later record") << "rename e ee" << QStringList{"c", "d", "ee", "f"};
        // The name b2 sorts between b and c, behind the walk, so the record is gone from the rest
        // of it and must not turn up at its old place either.
        QTest::newRow("rename a later record away") << "rename e b2" << QStringList{"c", "d", "f"};
        QTest::newRow("add after the last record") << "insert g" << QStringList{"c", "d", "e", "f", "g"};
    }

    void walkSeesWhatAnotherComponentPosted()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, rest);
        Table writer;
        openOn(writer, OurDBName);
        for (const char *n : {"a", "b", "c", "d", "e", "f"})
            addNamed(writer, n);
        Table walker;
        openOn(walker, OurDBName, true);
        // First and two Next calls go over a and b to c, so that reading has begun before the
        // writer changes anything.
        walker.First();
        walker.Next();
        walker.Next();
        QCOMPARE(walker.FieldByName("Name").AsString(), QString("c"));
        applyChange(writer, change);
        // The walk is not repositioned after the change: the plain Next calls have to notice it.
        QCOMPARE(walkOn(walker), rest);
    }

    void readOnlyKeySearchSeesWhatAnotherComponentPosted_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("foundB");
        // Names the record as it was called before the change; it is left empty where no b should
        // be found.
        QTest::addColumn<QString>("recordOfB"); // which record the search for "b" finds
        QTest::addColumn<bool>("foundC");
        QTest::newRow("nothing written") << "" << true << "b" << false;
        QTest::newRow("b deleted") << "delete b" << false << "" << false;
        QTest::newRow("c added") << "insert c" << true << "b" << true;
        QTest::newRow("b renamed c") << "rename b c" << false << "" << true;
        // Now two records are called b. The former a was added first and has the lower ID, so the
        // search finds it before the original b.
        QTest::newRow("a renamed b") << "rename a b" << true << "a" << false;
    }

    void readOnlyKeySearchSeesWhatAnotherComponentPosted()
    {
        QFETCH(QString, change);
        QFETCH(bool, foundB);
        QFETCH(QString, recordOfB);
        QFETCH(bool, foundC);
        Table writer, reader;
        openOn(writer, OurDBName);
        const int a = addNamed(writer, "a");
        const int b = addNamed(writer, "b");
        openOn(reader, OurDBName, true);
        // Searched once before the change, found and not found.
        QVERIFY(reader.FindKey({"b"}));
        // A hit and a miss both come first, so that an answer remembered from either would show up
        // as wrong after the change.
        QVERIFY(!reader.FindKey({"c"}));
        applyChange(writer, change);
        QCOMPARE(reader.FindKey({"b"}), foundB);
        if (foundB)
            QCOMPARE(reader.FieldByName("ID").AsInteger(), recordOfB == "a" ? a : b);
        QCOMPARE(reader.FindKey({"c"}), foundC);
    }

    void walkAtItsEndSeesALaterRecord()
    {
        Table writer, walker;
        openOn(writer, OurDBName);
        addNamed(writer, "a");
        openOn(walker, OurDBName, true);
        walker.First();
        // The table holds one record, so a single Next already reaches the end.
        walker.Next();
        QVERIFY(walker.Eof());
        // The fields still show the last record; a record added behind it is
        // reached by the next Next from there.
        addNamed(writer, "b");
        // Searching for a leaves the end state and puts the walker back on that record before the
        // next step.
        QVERIFY(walker.FindKey({"a"}));
        walker.Next();
        QVERIFY(!walker.Eof());
        QCOMPARE(walker.FieldByName("Name").AsString(), QString("b"));
    }

    void ownEditDuringAWalkMovesTheRecord()
    {
        Table t;
        openOn(t, OurDBName);
        for (const char *n : {"a", "b", "c", "d"})
            addNamed(t, n);
        t.First();
        t.Next();
        t.Edit();
        t.FieldByName("Name").setAsString("cc"); // b becomes cc: posted by Next
        // Next first posts the edit and then goes on from where the record now sorts, after cc. So
        // d comes next, and c, which the record jumped over, is not met in this pass.
        t.Next();
        QCOMPARE(walkOn(t), QStringList({"d"}));
        t.First();
        // A fresh walk shows that c was only passed by and that the renamed record stands once, at
        // its new place.
        QCOMPARE(walkOn(t), QStringList({"a", "c", "cc", "d"}));
    }

    void readTransactionKeepsPostsImmediate()
    {
        // A post inside a read transaction is committed at once: another
        // component sees it while the reading goes on.
        Table t, other;
        openOn(t, ConfigDBName);
        openOn(other, ConfigDBName, true);
        {
            ReadTransaction read{&t};
            // A second read transaction on the same table, to show that they may be nested; both
            // end at the closing brace, the inner one first.
            ReadTransaction nested{&t};
            QVERIFY(t.FindKey({2}));
            t.Edit();
            t.FieldByName("Mass").setAsString("4.5");
            t.Post();
            // Both read transactions are still open here, so the value can reach the other
            // component only if the post was committed by itself.
            QVERIFY(other.FindKey({2}));
            QCOMPARE(other.FieldByName("Mass").AsString(), QString("4.5"));
            QVERIFY(t.FindKey({3}));
            QCOMPARE(t.FieldByName("Num").AsInteger(), 3);
            // A transaction of posts inside the read one.
            t.StartTransaction();
            t.Edit();
            t.FieldByName("Mass").setAsString("7");
            // The edit of Mass was not posted when the transaction was undone; it has to be
            // dropped with it and not be stored later by the next move.
            t.Rollback();
            t.StartTransaction();
            t.Edit();
            t.FieldByName("Koeff").setAsString("8");
            // No Post before it: Commit has to store the pending edit of Koeff itself, which the
            // other component checks below.
            t.Commit();
        }
        QVERIFY(other.FindKey({3}));
        QCOMPARE(other.FieldByName("Mass").AsString(), QString());
        QCOMPARE(other.FieldByName("Koeff").AsString(), QString("8"));
        // After the read transaction another connection can write.
        Table writer;
        openOn(writer, ConfigDBName);
        QVERIFY(writer.FindKey({4}));
        writer.Edit();
        writer.FieldByName("Koeff").setAsString("1");
        writer.Post();
        // The search has to bring the value written after the reading ended, not one from the
        // state t saw during it.
        QVERIFY(t.FindKey({4}));
        QCOMPARE(t.FieldByName("Koeff").AsString(), QString("1"));
    }

    void insertRecordAddsABlankNumberedRecord()
    {
        Table t;
        openOn(t, ConfigDBName);
        QVERIFY(!t.FindKey({100}));
        t.InsertRecord(100);
        QVERIFY(t.FindKey({100}));
        // A blank record reads as empty text, as 0 and as false, depending on how the field is
        // asked.
        QCOMPARE(t.FieldByName("Koeff").AsString(), QString());
        QCOMPARE(t.FieldByName("LastLine").AsInteger(), 0);
        QCOMPARE(t.FieldByName("AutoKoeff").AsBoolean(), false);
        // The key is unique: a second record 100 is refused.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, t.InsertRecord(100));
        // The created table has 16 records; the first insert makes 17 and the refused one adds
        // nothing.
        QCOMPARE(t.RecordCount(), 17);
    }

    void cancelRestoresTheRecord()
    {
        Table t;
        openOn(t, ConfigDBName);
        QVERIFY(t.FindKey({2}));
        t.Edit();
        t.FieldByName("Koeff").setAsString("7");
        t.Cancel();
        QCOMPARE(t.FieldByName("Koeff").AsString(), QString());
        t.Insert();
        t.FieldByName("Num").setAsInteger(500);
        t.Cancel();
        // Cancelling an insert drops the new record and returns to the one that was current
        // before, number 2.
        QCOMPARE(t.FieldByName("Num").AsInteger(), 2);
        QVERIFY(!t.FindKey({500}));
    }

    void rollbackUndoesEveryPostOfTheTransaction()
    {
        Table t;
        openOn(t, ConfigDBName);
        t.StartTransaction();
        // Each search posts the edit before it, so at the rollback records 1 and 2 are posted and
        // record 3 is still pending. All three must come back blank.
        for (int n = 1; n <= 3; ++n) {
            QVERIFY(t.FindKey({n}));
            t.Edit();
            t.FieldByName("Koeff").setAsString("9");
        }
        t.Rollback();
        Table other;
        openOn(other, ConfigDBName);
        for (int n = 1; n <= 3; ++n) {
            QVERIFY(other.FindKey({n}));
            QCOMPARE(other.FieldByName("Koeff").AsString(), QString());
        }
    }

    void readOnlyNeverWrites()
    {
        Table t;
        openOn(t, ConfigDBName, true);
        // Each way to write is refused at the call itself: starting an edit, inserting, and
        // setting a field without an edit.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, t.Edit());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, t.InsertRecord(200));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, t.FieldByName("Koeff").setAsString("1"));
    }

    void unknownFieldIsAnError()
    {
        Table t;
        openOn(t, ConfigDBName);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, t.FieldByName("Nope"));
        // FieldByName throws for a missing field, while FindField gives a result that can be
        // tested.
        QVERIFY(t.FindField("koeff")); // names compare without regard to case
    }

    void conversions_data()
    {
        QTest::addColumn<QString>("field");
        // Chooses the setter that conversions calls, since the value column can carry an int, a
        // double, a bool or a text.
        QTest::addColumn<QString>("setter");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("asString");
        QTest::newRow("int into text") << "Koeff" << "int" << QVariant(-42) << "-42";
        // In a double the sum is 0.30000000000000004; written with 15 significant digits it
        // becomes 0.3.
        QTest::newRow("real into text") << "Mass" << "float" << QVariant(0.1 + 0.2) << "0.3";
        QTest::newRow("real 15 digits") << "Mass" << "float" << QVariant(1.0 / 3.0) << "0.333333333333333";
        // Fourteen characters go in and the first ten stay; the rest is cut off without an error.
        QTest::newRow("text cut at the field size") << "Koeff" << "string" << QVariant("12345678901234") << "1234567890";
        QTest::newRow("text into integer") << "LastLine" << "string" << QVariant(" 12 ") << "12";
        // Blank text leaves the integer field blank, not 0, so it reads back as empty text.
        QTest::newRow("blank text into integer") << "LastLine" << "string" << QVariant("") << "";
        QTest::newRow("bool") << "AutoKoeff" << "bool" << QVariant(true) << "True";
    }

    void conversions()
    {
        QFETCH(QString, field);
        QFETCH(QString, setter);
        QFETCH(QVariant, value);
        QFETCH(QString, asString);
        Table t;
        openOn(t, ConfigDBName);
        QVERIFY(t.FindKey({5}));
        t.Edit();
        Field &f = t.FieldByName(field);
        if (setter == "int")
            f.setAsInteger(value.toInt());
        else if (setter == "float")
            f.setAsFloat(value.toDouble());
        else if (setter == "bool")
            f.setAsBoolean(value.toBool());
        else
            f.setAsString(value.toString());
        t.Post();
        // Searching again reads the stored record, so the text compared below has been through the
        // file and not just through the edit.
        QVERIFY(t.FindKey({5}));
        QCOMPARE(t.FieldByName(field).AsString(), asString);
    }

    void textReadAsNumber()
    {
        Table t;
        openOn(t, ConfigDBName);
        QVERIFY(t.FindKey({6}));
        t.Edit();
        t.FieldByName("Koeff").setAsString("2,5");
        t.FieldByName("Mass").setAsString("abc");
        t.FieldByName("Compound").setAsString("");
        t.Post();
        QCOMPARE(t.FieldByName("Koeff").AsFloat(), 2.5);
        // 2,5 is a number, with the comma read as a decimal point, but not a whole one: it is
        // refused, not rounded.
        QVERIFY_THROWS_EXCEPTION(ConversionError, t.FieldByName("Koeff").AsInteger());
        QVERIFY_THROWS_EXCEPTION(ConversionError, t.FieldByName("Mass").AsFloat());
        QCOMPARE(t.FieldByName("Compound").AsInteger(), 0); // blank reads as 0
        QCOMPARE(t.FieldByName("Compound").AsFloat(), 0.0);
    }

    void valuesThatDoNotFitAreRefused()
    {
        Table t;
        openOn(t, OurDBName);
        t.Insert();
        // The setter itself refuses, before any Post, so the caller learns at once which field is
        // at fault.
        QVERIFY_THROWS_EXCEPTION(ConversionError, t.FieldByName("N1").setAsInteger(40000));
        QVERIFY_THROWS_EXCEPTION(ConversionError, t.FieldByName("K1").setAsFloat(qInf()));
        QVERIFY_THROWS_EXCEPTION(ConversionError, t.FieldByName("K1").setAsFloat(qQNaN()));
        QVERIFY_THROWS_EXCEPTION(ConversionError, t.FieldByName("K1").setAsString("nan"));
        t.Cancel();
    }

    void keyValuesAreBoundNotPasted()
    {
        Table t;
        openOn(t, OurDBName);
        // The quotes, the OR clause and the comment mark would change the meaning of a statement
        // if the key were pasted into its text. As a bound value it is just a name.
        const QString nasty = "x' OR '1'='1\"; DROP TABLE OUR; --";
        const int id = addNamed(t, nasty);
        addNamed(t, "H2O");
        QVERIFY(t.FindKey({nasty}));
        QCOMPARE(t.FieldByName("ID").AsInteger(), id);
        // The beginning of the stored name is no match, and pasted into a statement its OR part
        // would have matched every record.
        QVERIFY(!t.FindKey({"x' OR '1'='1"}));
        QCOMPARE(t.RecordCount(), 2);
    }

    void deleteMovesToTheFollowingRecord()
    {
        Table t;
        openOn(t, OurDBName);
        addNamed(t, "a");
        addNamed(t, "b");
        addNamed(t, "c");
        QVERIFY(t.FindKey({"b"}));
        t.Delete();
        QCOMPARE(t.FieldByName("Name").AsString(), QString("c"));
        // c is the last record, so there is nothing to follow it and the cursor falls back to a,
        // the one before.
        t.Delete();
        QCOMPARE(t.FieldByName("Name").AsString(), QString("a"));
        t.Delete();
        QVERIFY(t.IsEmpty());
        QVERIFY(t.Eof());
    }
};

// Runs with a QCoreApplication only, so the tests need no display.
QTEST_GUILESS_MAIN(TstTable)
#include "tst_table.moc"
