// What the table layer tells and offers views over a whole table: a notice
// when a field is written, a notice after a deletion, the order of all
// records in one query, moving onto a record by its row id, reading any
// record without moving, the record that follows another in index order,
// the record a deletion removed, a post whose record was dropped before it,
// and a post that a handler refuses.
#include "common/fixture.h"
#include "engine/schema.h"
#include "platform/table.h"

#include <QSignalSpy>
#include <QtTest>

using namespace vx;

class TstTableNotices : public QObject {
    Q_OBJECT

    std::unique_ptr<test::Fixture> fx;
    std::unique_ptr<Table> our;

private slots:
    void init()
    {
        fx = std::make_unique<test::Fixture>();
        fx->addFormula("NaCl");
        fx->addFormula("H2O");
        fx->addFormula("CO");
        our = fx->open(OurDBName);
    }
    void cleanup()
    {
        our.reset();
        fx.reset();
    }

    void fieldWritesAreTold()
    {
        QSignalSpy written(our.get(), &Table::fieldChanged);
        QSignalSpy moved(our.get(), &Table::recordChanged);
        our->Edit();
        our->FieldByName("K1").setAsFloat(7);
        QCOMPARE(written.size(), 1);
        QCOMPARE(our->Fields().at(written.at(0).at(0).toInt()).name, QString("K1"));
        // Writing the value a field already holds is no change.
        our->FieldByName("K1").setAsFloat(7);
        QCOMPARE(written.size(), 1);
        our->FieldByName("N2").setAsString("");
        QCOMPARE(written.size(), 2);
        our->Post();
        our->Next();
        // Records brought by the cursor are not writes.
        QCOMPARE(written.size(), 2);
        QVERIFY(moved.size() > 0);
    }

    void orderAndRandomAccess()
    {
        const QVector<qint64> ids = our->RowIdsInOrder();
        QCOMPARE(ids.size(), 3);
        QStringList names;
        for (qint64 id : ids)
            names << our->ValueAt(id, "Name").toString();
        QCOMPARE(names, (QStringList{"CO", "H2O", "NaCl"}));
        QVERIFY(our->ValueAt(999999, "Name").isNull());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, our->ValueAt(ids[0], "Nope"));
        // Reading another record leaves the cursor where it is.
        QCOMPARE(our->FieldByName("Name").AsString(), QString("CO"));
        QVERIFY(our->GotoRowId(ids[2]));
        QCOMPARE(our->FieldByName("Name").AsString(), QString("NaCl"));
        QVERIFY(!our->GotoRowId(999999));
        QCOMPARE(our->RowId(), ids[2]);
    }

    void movingByRowIdPostsFirst()
    {
        const QVector<qint64> ids = our->RowIdsInOrder();
        our->Edit();
        our->FieldByName("K2").setAsFloat(3);
        QSignalSpy posting(our.get(), &Table::beforePost);
        QVERIFY(our->GotoRowId(ids[1]));
        QCOMPARE(posting.size(), 1);
        QCOMPARE(our->ValueAt(ids[0], "K2").toDouble(), 3.0);
    }

    void deletionIsTold()
    {
        QSignalSpy deleted(our.get(), &Table::afterDelete);
        our->Insert();
        our->Delete(); // only drops the new record
        QCOMPARE(deleted.size(), 0);
        our->First();
        our->Delete();
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(our->RowIdsInOrder().size(), 2);
        QVERIFY(our->DeletedRowId() != 0);
        QVERIFY(!our->RowIdsInOrder().contains(our->DeletedRowId()));
    }

    // The record after each one in index order, equal names in the order
    // they were stored; 0 after the last, -1 for a record that is gone.
    void recordAfter()
    {
        for (const char *name : {"H2O", "AAA"}) {
            our->Insert();
            our->FieldByName("Name").setAsString(QString::fromLatin1(name));
            our->Post();
        }
        const QVector<qint64> ids = our->RowIdsInOrder();
        QCOMPARE(ids.size(), 5);
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(our->RowIdAfter(ids[i]), i + 1 < ids.size() ? ids[i + 1] : qint64(0));
        QCOMPARE(our->RowIdAfter(ids.last() + 100), qint64(-1));
    }

    // A handler of the notice before the post refuses it: nothing is
    // written, the record stays in edit mode, and the post raises the
    // handler's message to its caller.
    void postRefusedByAHandler()
    {
        bool refuse = true;
        connect(our.get(), &Table::beforePost, our.get(), [&] {
            if (refuse)
                our->RefusePost(QStringLiteral("no"));
        });
        QSignalSpy posted(our.get(), &Table::afterPost);
        our->First();
        our->Edit();
        our->FieldByName("Name").setAsString("KCl");
        try {
            our->Post();
            QFAIL("the post went through");
        } catch (const DatabaseError &e) {
            QCOMPARE(e.message(), QString("no"));
        }
        QCOMPARE(our->state(), Table::State::Edit);
        QCOMPARE(posted.size(), 0);
        auto other = fx->open(OurDBName, true);
        QVERIFY(!other->FindKey({QStringLiteral("KCl")}));
        refuse = false;
        our->Post();
        QCOMPARE(posted.size(), 1);
        QVERIFY(other->FindKey({QStringLiteral("KCl")}));
    }

    // A handler that runs before the post may drop or delete the record;
    // the post then writes nothing.
    void postAfterTheRecordWasDropped_data()
    {
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<int>("records");
        QTest::newRow("new record dropped") << true << 3;
        QTest::newRow("edited record deleted") << false << 2;
    }
    void postAfterTheRecordWasDropped()
    {
        QFETCH(bool, inserting);
        QFETCH(int, records);
        connect(our.get(), &Table::beforePost, our.get(), [this] { our->Delete(); });
        if (inserting)
            our->Insert();
        else
            our->Edit();
        our->FieldByName("Name").setAsString("");
        our->Post();
        QCOMPARE(our->state(), Table::State::Browse);
        QCOMPARE(our->RecordCount(), records);
    }
};

QTEST_GUILESS_MAIN(TstTableNotices)
#include "tst_tablenotices.moc"
