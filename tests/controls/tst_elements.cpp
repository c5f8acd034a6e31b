// Element symbol and number lookups, through the shared table and through the
// picker's buttons, which must give the same answers.
#include "common/fixture.h"
#include "controls/mendform.h"
#include "engine/mendun.h"
#include "engine/schema.h"
#include "platform/table.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace vx;

class TstElements : public QObject {
    Q_OBJECT

    std::unique_ptr<test::Fixture> fx;
    std::unique_ptr<TMendForm> picker;

    // Even elements get their symbol on the right of the button, so the
    // picker's captions carry blanks before as well as after the symbol.
    void mixSides()
    {
        Table t;
        t.setDatabaseName(fx->path());
        t.setTableName(MendelevDBName);
        t.Open();
        t.StartTransaction();
        for (; !t.Eof(); t.Next()) {
            t.Edit();
            t.FieldByName("Left").setAsBoolean(t.FieldByName("Number").AsInteger() % 2 == 1);
        }
        t.Commit();
    }

    void usePicker(bool on)
    {
        if (!on)
            return;
        picker = std::make_unique<TMendForm>();
        picker->FormCreate();
        QCOMPARE(MendPicker(), static_cast<ElementButtonSource *>(picker.get()));
    }

private slots:
    void init()
    {
        fx = std::make_unique<test::Fixture>();
        mixSides();
    }

    void cleanup()
    {
        picker.reset();
        ReleaseMendForm();
        fx.reset();
    }

    void removeSpaces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("none") << "Na" << "Na";
        QTest::newRow("everywhere") << " N  a " << "Na";
        QTest::newRow("only blanks") << "   " << "";
        QTest::newRow("tabs stay") << "\tNa\t" << "\tNa\t";
        QTest::newRow("other white space stays") << QString("N\u00A0a") << QString("N\u00A0a");
    }
    void removeSpaces()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(RemoveSpaces(text), result);
    }

    void symbols_data()
    {
        QTest::addColumn<bool>("withPicker");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("symbol");
        for (bool p : {false, true}) {
            const char *mode = p ? "picker" : "table";
            QTest::addRow("%s: H", mode) << p << 1 << "H";
            QTest::addRow("%s: Na, padded on the right", mode) << p << 11 << "Na";
            QTest::addRow("%s: Fe, padded on the left", mode) << p << 26 << "Fe";
            QTest::addRow("%s: last", mode) << p << 110 << "Ds";
            QTest::addRow("%s: 0 is empty", mode) << p << 0 << "";
            QTest::addRow("%s: -1", mode) << p << -1 << "--";
            QTest::addRow("%s: far below", mode) << p << -1000 << "--";
            QTest::addRow("%s: past the table", mode) << p << 111 << "--";
            QTest::addRow("%s: far above", mode) << p << 100000 << "--";
        }
    }
    void symbols()
    {
        QFETCH(bool, withPicker);
        QFETCH(int, number);
        QFETCH(QString, symbol);
        usePicker(withPicker);
        const QString s = ElementSymbol(number);
        QCOMPARE(s, symbol);
    }

    void numbers_data()
    {
        QTest::addColumn<bool>("withPicker");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<int>("number");
        for (bool p : {false, true}) {
            const char *mode = p ? "picker" : "table";
            QTest::addRow("%s: Na", mode) << p << "Na" << 11;
            QTest::addRow("%s: leading blank", mode) << p << " Na" << 11;
            QTest::addRow("%s: trailing blank", mode) << p << "Na " << 11;
            QTest::addRow("%s: blank inside", mode) << p << "N a" << 11;
            QTest::addRow("%s: padded on the left", mode) << p << "Fe" << 26;
            QTest::addRow("%s: one letter", mode) << p << "N" << 7;
            QTest::addRow("%s: first", mode) << p << "H" << 1;
            QTest::addRow("%s: last", mode) << p << "Ds" << 110;
            QTest::addRow("%s: small letters", mode) << p << "na" << -1;
            QTest::addRow("%s: capitals", mode) << p << "NA" << -1;
            QTest::addRow("%s: no element", mode) << p << "Xx" << -1;
            QTest::addRow("%s: tab is no blank", mode) << p << "\tNa" << -1;
            QTest::addRow("%s: empty", mode) << p << "" << 0;
            QTest::addRow("%s: blanks only", mode) << p << "   " << -1;
            QTest::addRow("%s: dashes", mode) << p << "--" << -1;
        }
    }
    void numbers()
    {
        QFETCH(bool, withPicker);
        QFETCH(QString, symbol);
        QFETCH(int, number);
        usePicker(withPicker);
        QCOMPARE(ElementNumber(symbol), number);
    }

    void everyElementRoundTrips()
    {
        for (bool p : {false, true}) {
            usePicker(p);
            for (int z = 1; z <= 110; ++z) {
                QCOMPARE(ElementSymbol(z), QString::fromLatin1(test::Symbols[z]));
                QCOMPARE(ElementNumber(QString::fromLatin1(test::Symbols[z])), z);
            }
        }
    }

    void lookupsStartFromTheFirstRecord()
    {
        // Whatever record a lookup left the table on, the next name lookup
        // walks from the first one.
        QCOMPARE(ElementSymbol(110), QStringLiteral("Ds"));
        QCOMPARE(ElementNumber("H"), 1);
        QCOMPARE(ElementNumber("Cu"), 29);
        QCOMPARE(ElementNumber("He"), 2);
        QCOMPARE(ElementNumber("Zz"), -1);
        QCOMPARE(ElementNumber("Li"), 3);
    }

    void emptyCasesDoNotOpenTheTable()
    {
        QTemporaryDir empty;
        MendDBPath = empty.path();
        QCOMPARE(ElementSymbol(0), QString());
        QCOMPARE(ElementSymbol(-1), QStringLiteral("--"));
        QCOMPARE(ElementNumber(""), 0);
        // The first real lookup opens the table and fails on the missing file.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ElementSymbol(1));
        // The table is made once: it is not re-pointed at a later folder, and
        // every later lookup through it fails on the closed table.
        MendDBPath = fx->path();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ElementNumber("H"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ElementSymbol(1));
        QCOMPARE(ElementSymbol(0), QString());

        // Once the picker exists the lookups read its buttons, not the table.
        usePicker(true);
        QCOMPARE(ElementSymbol(1), QStringLiteral("H"));
        QCOMPARE(ElementNumber(" N a"), 11);
        // Back to the broken table when the picker goes.
        picker.reset();
        QVERIFY(!MendPicker());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ElementSymbol(1));
    }

    void tableOutsideTheInvariantAnswersAsAWalkWould()
    {
        // A damaged periodic table: element 5 missing, and the symbol "Fe"
        // also on element 30.  The first record in key order carrying a
        // symbol gives its number; a number without a record gives "--".
        {
            auto t = fx->open(MendelevDBName);
            QVERIFY(t->FindKey({5}));
            t->Delete();
            QVERIFY(t->FindKey({30}));
            t->Edit();
            t->FieldByName("Element").setAsString("Fe");
            t->Post();
        }
        QCOMPARE(ElementSymbol(5), QStringLiteral("--"));
        QCOMPARE(ElementSymbol(30), QStringLiteral("Fe"));
        QCOMPARE(ElementNumber("Fe"), 26);
        QCOMPARE(ElementNumber("Zn"), -1);
        QCOMPARE(ElementNumber("B"), -1);
        QCOMPARE(ElementNumber("C"), 6);
    }

    void sameAnswersBeforeAndAfterThePicker()
    {
        const QList<int> numbers{0, -1, 1, 11, 26, 110, 111};
        const QStringList symbols{"", " ", "Na", " C l", "cl", "Ds", "Q"};
        QStringList before;
        for (int n : numbers)
            before << ElementSymbol(n);
        for (const QString &s : symbols)
            before << QString::number(ElementNumber(s));
        int n = 0;
        QTimer::singleShot(0, [] { MendForm->reject(); });
        SelectElement(n); // opened and closed again
        QVERIFY(MendPicker());
        QStringList after;
        for (int n : numbers)
            after << ElementSymbol(n);
        for (const QString &s : symbols)
            after << QString::number(ElementNumber(s));
        QCOMPARE(after, before);
    }
};

QTEST_MAIN(TstElements)
#include "tst_elements.moc"
