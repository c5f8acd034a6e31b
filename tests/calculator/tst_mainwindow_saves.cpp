// The main window's own saves into CONFIG.DB when they fail: another
// program holds the table's write lock past the busy timeout, so every write
// fails whoever runs the test.  Each failed save shows the database's message
// once and marks the run as failed; the window keeps what the user sees, and
// a later save that succeeds writes it.

#include "calculator/configstore.h"
#include "engine/savestatus.h"
#include "engine/schema.h"
#include "mainwindowharness.h"
#include "platform/table.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace vx;
using namespace vx::test;

namespace {

// A second connection that takes the write lock of a table file and keeps
// it until it is destroyed; readers still read.
class WriteLock {
public:
    explicit WriteLock(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY2(q.exec(QStringLiteral("BEGIN IMMEDIATE")), qPrintable(q.lastError().text()));
    }
    ~WriteLock()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(Name);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(Name);
    }

private:
    static constexpr const char *Name = "other program";
};

} // namespace

class TestMainWindowSaves : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowHarness> h;

private Q_SLOTS:
    void init()
    {
        h = std::make_unique<MainWindowHarness>();
        AddReactionCatalog(*h->fixture);
        Language = 1;
        ResetSaveStatus();
        h->open();
        h->chooseWaterWithMass();
        h->boxes.clear();
    }
    void cleanup()
    {
        SetDatabaseWindow({});
        SetNewCompoundDialog({});
        h.reset();
        Language = 1;
        ResetSaveStatus();
    }

    // What the user does that saves the lines before the window reads them
    // again: the language items, the database item and a new compound.
    void failedSaveBeforeRereadKeepsTheLines_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("language") << "language";
        QTest::newRow("database window") << "database";
        QTest::newRow("new compound") << "new compound";
    }
    void failedSaveBeforeRereadKeepsTheLines()
    {
        QFETCH(QString, action);
        const Equation before = h->savedLines();
        {
            WriteLock lock(h->fixture->file(ConfigDBName));
            if (action == "language") {
                h->window->MenuItem("NEnglish")->trigger();
                QCOMPARE(Language, 2);
                QCOMPARE(h->CB(1)->itemText(1), QString("New compound "));
            } else if (action == "database") {
                int runs = 0;
                SetDatabaseWindow([&runs](QWidget *) { ++runs; });
                h->window->N1Click();
                QCOMPARE(runs, 1);
            } else {
                Fixture *f = h->fixture.get();
                SetNewCompoundDialog([f](QWidget *, QString &name) {
                    // Iron alone: it takes no part in the water's balance.
                    name = "AaNew";
                    f->addCompound(name, {{26, 1}});
                    return true;
                });
                h->choose(3, "Новое соединение");
                QCOMPARE(h->CB(3)->currentText(), QString("AaNew"));
            }
            const QList<MessageRequest> errors = h->errorBoxes();
            QCOMPARE(errors.size(), 1);
            QVERIFY2(errors[0].text.contains("locked"), qPrintable(errors[0].text));
            QVERIFY(errors[0].text.contains(ConfigDBName));
            QVERIFY(SaveFailedThisRun());
            // The window did not fall back to what the table still holds.
            QCOMPARE(h->CB(1)->currentText(), QString("H2"));
            QCOMPARE(h->CB(9)->currentText(), QString("H2O"));
            QCOMPARE(h->koeff(9), QString("2"));
            QCOMPARE(h->mass(1), QString("4"));
            QCOMPARE(h->mass(9), QString("36.00000"));
            QCOMPARE(h->window->Model().LastLine(), 1);
            QVERIFY(h->window->AutoKoeff->isChecked());
            QCOMPARE(h->savedLines()[9].Compound, before[9].Compound);
            QCOMPARE(QApplication::overrideCursor(), nullptr);
            QVERIFY(!h->window->Busy);
        }
        // Once the table can be written again, the next save keeps all.
        h->boxes.clear();
        h->closeMain();
        QVERIFY(h->errorBoxes().isEmpty());
        const Equation after = h->savedLines();
        QCOMPARE(after[9].Compound, QString("H2O"));
        QCOMPARE(after[1].Mass, QString("4"));
        QCOMPARE(after[9].Koeff, QString("2"));
    }

    // The save at the end of the main window's run.
    void failedSaveAtTheEndIsShown()
    {
        const Equation before = h->savedLines();
        {
            WriteLock lock(h->fixture->file(ConfigDBName));
            h->closeMain();
        }
        const QList<MessageRequest> errors = h->errorBoxes();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].text.contains("locked"), qPrintable(errors[0].text));
        QVERIFY(SaveFailedThisRun());
        // Nothing of the failed save was written: one transaction.
        QCOMPARE(h->savedLines()[9].Compound, before[9].Compound);
        QVERIFY(before[9].Compound != "H2O");
    }

    // Saves that succeed report nothing.
    void goodSavesReportNothing()
    {
        h->window->MenuItem("NEnglish")->trigger();
        h->closeMain();
        QVERIFY(h->errorBoxes().isEmpty());
        QVERIFY(!SaveFailedThisRun());
        QCOMPARE(h->savedLines()[9].Compound, QString("H2O"));
    }
};

QTEST_MAIN(TestMainWindowSaves)
#include "tst_mainwindow_saves.moc"
