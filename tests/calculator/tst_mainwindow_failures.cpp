// What the main window meets when its tables fail while the user works:
// another program holds CONFIG.DB's write lock past the busy timeout (so
// writes fail whoever runs the test), OUR.DB is overwritten, CONFIG.DB is
// removed.  Each failure is shown once where the user's action entered the
// window; a failed save marks the run as failed; the window keeps what it
// showed, stays usable, and a later save that succeeds writes it all.

#include "calculator/configstore.h"
#include "engine/savestatus.h"
#include "engine/schema.h"
#include "mainwindowharness.h"
#include "platform/table.h"

#include <QFile>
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

// Overwrites a table file with bytes that are no table, and puts the table
// back when destroyed (or on put()).
class SpoiledFile {
public:
    explicit SpoiledFile(const QString &path) : m_path(path)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        m_bytes = f.readAll();
        f.seek(0);
        f.write(QByteArray(m_bytes.size(), 'x'));
    }
    ~SpoiledFile() { put(); }
    void put()
    {
        if (m_bytes.isEmpty())
            return;
        QFile f(m_path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.write(m_bytes);
        m_bytes.clear();
    }

private:
    QString m_path;
    QByteArray m_bytes;
};

} // namespace

class TestMainWindowFailures : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowHarness> h;

    // The window is not left busy, and the equation still balances.
    void verifyUsable()
    {
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(!h->window->Busy);
        h->boxes.clear();
        h->choose(4, "H2O2");
        QVERIFY(h->errorBoxes().isEmpty());
        QCOMPARE(h->CB(4)->currentText(), QString("H2O2"));
        QCOMPARE(h->window->LabelSingle->text(), QString("Решение НЕ единственно"));
    }

private Q_SLOTS:
    void init()
    {
        h = std::make_unique<MainWindowHarness>();
        AddReactionCatalog(*h->fixture);
        Language = LanguageRussian;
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
        Language = LanguageRussian;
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
                QCOMPARE(Language, LanguageEnglish);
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

    // OUR.DB cannot be read in the middle of what the user does.
    void unreadableCompounds_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("compound chosen") << "choose";
        QTest::newRow("back from the database window") << "database";
    }
    void unreadableCompounds()
    {
        QFETCH(QString, action);
        const QStringList items = h->window->CompoundItems();
        {
            SpoiledFile spoiled(h->fixture->file(OurDBName));
            if (action == "choose") {
                h->choose(3, "NaCl");
            } else {
                SetDatabaseWindow([](QWidget *) {});
                h->window->UpdateMenuAvailability();
                h->window->MenuItem("N1")->trigger();
            }
            const QList<MessageRequest> errors = h->errorBoxes();
            QCOMPARE(errors.size(), 1);
            QVERIFY2(errors[0].text.contains(OurDBName), qPrintable(errors[0].text));
            // Nothing half done: the lists, the solved coefficients and the
            // masses are those of before.
            QCOMPARE(h->window->CompoundItems(), items);
            QCOMPARE(h->koeff(1), QString("2"));
            QCOMPARE(h->koeff(2), QString("1"));
            QCOMPARE(h->koeff(9), QString("2"));
            QCOMPARE(h->mass(9), QString("36.00000"));
            QCOMPARE(h->CB(9)->currentText(), QString("H2O"));
            QCOMPARE(QApplication::overrideCursor(), nullptr);
            QVERIFY(!h->window->Busy);
        }
        verifyUsable();
    }

    // CONFIG.DB removed while the program runs: the saves cannot go
    // anywhere (the database refuses to write a file that is gone), and say
    // so.
    void removedSettingsTable_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("language") << "language";
        QTest::newRow("end of the run") << "close";
    }
    void removedSettingsTable()
    {
        QFETCH(QString, action);
        QVERIFY(QFile::remove(h->fixture->file(ConfigDBName)));
        if (action == "language")
            h->window->MenuItem("NEnglish")->trigger();
        else
            h->closeMain();
        const QList<MessageRequest> errors = h->errorBoxes();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].text.contains(ConfigDBName), qPrintable(errors[0].text));
        QVERIFY(SaveFailedThisRun());
        if (action == "language") {
            QCOMPARE(Language, LanguageEnglish);
            QCOMPARE(h->CB(9)->currentText(), QString("H2O"));
            QCOMPARE(h->mass(9), QString("36.00000"));
            QCOMPARE(QApplication::overrideCursor(), nullptr);
            QVERIFY(!h->window->Busy);
        }
    }
};

QTEST_MAIN(TestMainWindowFailures)
#include "tst_mainwindow_failures.moc"
