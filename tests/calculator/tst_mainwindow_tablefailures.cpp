// A table that fails while the user works in the main window: OUR.DB made
// unreadable, CONFIG.DB removed.  The error is shown where the user's action
// entered the window, once; the window stays usable, keeps what it showed,
// and works again once the table is back.

#include "engine/savestatus.h"
#include "engine/schema.h"
#include "mainwindowharness.h"

#include <QFile>

using namespace vx;
using namespace vx::test;

namespace {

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

class TestMainWindowTableFailures : public QObject {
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
        Language = 1;
        ResetSaveStatus();
        h->open();
        h->chooseWaterWithMass();
        h->boxes.clear();
    }
    void cleanup()
    {
        SetDatabaseWindow({});
        h.reset();
        Language = 1;
        ResetSaveStatus();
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
            QCOMPARE(Language, 2);
            QCOMPARE(h->CB(9)->currentText(), QString("H2O"));
            QCOMPARE(h->mass(9), QString("36.00000"));
            QCOMPARE(QApplication::overrideCursor(), nullptr);
            QVERIFY(!h->window->Busy);
        }
    }
};

QTEST_MAIN(TestMainWindowTableFailures)
#include "tst_mainwindow_tablefailures.moc"
