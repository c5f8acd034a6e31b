// The periodic-table picker: buttons built from MENDELEV.DB, picking,
// cancelling, focus, texts in both languages, and a picker that cannot be
// built.
#include "common/fixture.h"
#include "common/grab.h"
#include "controls/mendform.h"
#include "engine/mendun.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "platform/table.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using namespace vx;

namespace {

// One table row as a test states it, filled by brace lists, so the order of the members matters.
// Mass is missing because writeMendelev makes it up from the number.
struct ElementRecord {
    int number;
    QString symbol;
    int row;
    int col;
    // Picks the side of the caption the symbol stands on: true gives "Na   ", false gives "   Na".
    bool left;
    QString name;
    QString name2;
};

// A MENDELEV.DB of the given records; without the Name2 field when asked.
void writeMendelev(const QString &folder, const QVector<ElementRecord> &records, bool withName2 = true)
{
    // Starting from the program's own field list keeps the test table in step with the schema; a
    // test then takes away just the field it wants missing.
    QList<FieldDef> fields = MendelevFields();
    if (!withName2)
        fields.removeIf([](const FieldDef &f) { return f.name == QLatin1String("Name2"); });
    Table::CreateFile(QDir(folder).filePath(MendelevDBName), QStringLiteral("MENDELEV"), fields, {QStringLiteral("Number")});
    Table t;
    t.setDatabaseName(folder);
    t.setTableName(MendelevDBName);
    t.Open();
    t.StartTransaction();
    for (const ElementRecord &r : records) {
        t.Insert();
        t.FieldByName("Number").setAsInteger(r.number);
        t.FieldByName("Element").setAsString(r.symbol);
        // A filler value, 22 for number 11; no test here looks at it.
        t.FieldByName("Mass").setAsFloat(2.0 * r.number);
        t.FieldByName("Row").setAsInteger(r.row);
        t.FieldByName("Col").setAsInteger(r.col);
        t.FieldByName("Left").setAsBoolean(r.left);
        t.FieldByName("Name").setAsString(r.name);
        // The field exists only under the same condition as above, so a record's name2 is ignored
        // when the table is made without it.
        if (withName2)
            t.FieldByName("Name2").setAsString(r.name2);
        t.Post();
    }
    t.Commit();
}

// Runs `answer` on the picker once it shows, then picks through SelectElement.
void selectWith(int &number, std::function<void(TMendForm *)> answer)
{
    // Queued before the call below because SelectElement does not return until the picker closes.
    // The timer fires inside the picker's own event loop, where the picker is the active modal
    // widget.
    QTimer::singleShot(0, [answer] {
        auto *f = qobject_cast<TMendForm *>(QApplication::activeModalWidget());
        QVERIFY(f);
        answer(f);
        // Answers that merely look at the picker, or do nothing at all, also count on this to
        // close it. An answer that picked a button has hidden the picker already, so its result is
        // not overwritten.
        if (f->isVisible())
            f->reject(); // a failed check must not leave the test waiting
    });
    SelectElement(number);
}

// Clicks button i, counted from 1. In the tables used here the records are numbered from 1 without
// gaps, so i is the element number too.
void clickButton(TMendForm *f, int i)
{
    QTest::mouseClick(f->ElementButton(i), Qt::LeftButton);
}

} // namespace

// Tests of picking go through selectWith and the shared MendForm, which stays alive and hidden
// between selections, so a later selection in the same test sees the focus and texts of the
// earlier one. Tests of layout build a TMendForm of their own and call FormCreate themselves.
class TstMendForm : public QObject {
    Q_OBJECT

    std::unique_ptr<test::Fixture> fx;

private slots:
    // Tests that change MendDBPath do not put it back, so each one starts from a new fixture. Its
    // table has 110 elements with made-up names such as "Element 11".
    void init()
    {
        fx = std::make_unique<test::Fixture>();
        MendLanguage = 0;
    }

    void cleanup()
    {
        // The picker goes before the fixture whose table it was built from. Without this the next
        // test, or the next data row, would meet a picker that is already built.
        ReleaseMendForm();
        fx.reset();
        MendLanguage = 0;
    }

    // The starts cover no element, a valid one and a negative number; none of them may keep the
    // picked number from coming back. 110 is the last button of the fixture's table.
    void pickingReturnsTheButtonsNumber_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("pick");
        QTest::newRow("from nothing") << 0 << 11;
        QTest::newRow("another element") << 6 << 26;
        QTest::newRow("the last") << -1 << 110;
    }
    void pickingReturnsTheButtonsNumber()
    {
        QFETCH(int, start);
        QFETCH(int, pick);
        // Holds for every data row, since init and cleanup run around each; the selection below
        // therefore builds the picker anew.
        QVERIFY(!MendForm);
        QVERIFY(!MendPicker());
        int n = start;
        selectWith(n, [pick](TMendForm *f) { clickButton(f, pick); });
        QCOMPARE(n, pick);
        QVERIFY(MendForm);
        QCOMPARE(MendPicker(), static_cast<ElementButtonSource *>(MendForm));
        QCOMPARE(MendForm->ElementCount(), 110);
        QCOMPARE(MendForm->Tag(), pick);
        QVERIFY(!MendForm->isVisible()); // hidden, kept
    }

    void escapeAndCloseLeaveTheNumber()
    {
        int n = 8;
        selectWith(n, [](TMendForm *f) { QTest::keyClick(f, Qt::Key_Escape); });
        QCOMPARE(n, 8);
        selectWith(n, [](TMendForm *f) { f->close(); });
        QCOMPARE(n, 8);
        // Escape while a button has the focus reaches the window as well.
        selectWith(n, [](TMendForm *f) { QTest::keyClick(f->ElementButton(8), Qt::Key_Escape); });
        QCOMPARE(n, 8);
        // Enter and the space bar press the focused button.
        selectWith(n, [](TMendForm *f) { QTest::keyClick(f->ElementButton(8), Qt::Key_Space); });
        QCOMPARE(n, 8);
        // The number was 8 before the key press, so it cannot show whether the button was pressed.
        // The result can: had the key done nothing, selectWith would have rejected the picker.
        QCOMPARE(MendForm->result(), int(QDialog::Accepted));
        n = 3;
        selectWith(n, [](TMendForm *f) { QTest::keyClick(f->ElementButton(3), Qt::Key_Return); });
        QCOMPARE(n, 3);
        QCOMPARE(MendForm->result(), int(QDialog::Accepted));
    }

    // The number 0 names no button, so the picker has to choose the focus itself.
    void firstOpeningFocusesTheFirstButton()
    {
        QWidget *focused = nullptr;
        int n = 0;
        selectWith(n, [&](TMendForm *f) {
            // A failure here leaves only the lambda; focused stays null and the comparison after
            // the selection fails too.
            QVERIFY(QTest::qWaitForWindowActive(f));
            focused = f->focusWidget();
        });
        QCOMPARE(focused, MendForm->ElementButton(1));
        QCOMPARE(n, 0);
    }

    void focusGoesToTheGivenElement()
    {
        QWidget *focused = nullptr;
        int n = 26;
        // focusWidget() names the window's focus child even while the window is inactive, so there
        // is no need to wait for activation here.
        selectWith(n, [&](TMendForm *f) { focused = f->focusWidget(); });
        QVERIFY(focused);
        QCOMPARE(focused, MendForm->ElementButton(26));
        // Numbers that are no button keep the focus where it was.
        for (int bad : {0, -5, 111}) {
            // 111 is one past the last button; the other two lie below the first.
            n = bad;
            // Cleared so that the pointer from the round before cannot satisfy the comparison.
            focused = nullptr;
            selectWith(n, [&](TMendForm *f) { focused = f->focusWidget(); });
            QCOMPARE(focused, MendForm->ElementButton(26));
            QCOMPARE(n, bad);
        }
    }

    // Rows 1 to 10 step 45 pixels across and 24 down with buttons of 46 by 25, so neighbours share
    // a one-pixel seam: row 3, column 4 lies at x = 3 * 45 + 24 = 159 and y = 8 + 2 * 24 = 56.
    // Rows 11 and 12 use narrower buttons, 34 wide at a step of 33, and pad the symbol with two
    // spaces instead of three.
    void placementAndCaptions_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("left");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("row 3, symbol left") << 3 << 4 << true << "Na   " << QRect(3 * 45 + 24, 56, 46, 25);
        QTest::newRow("row 10, symbol right") << 10 << 1 << false << "   Na" << QRect(24, 224, 46, 25);
        QTest::newRow("row 11, symbol right") << 11 << 5 << false << "  Na" << QRect(4 * 33 + 24, 264, 34, 25);
        QTest::newRow("row 12, symbol left") << 12 << 15 << true << "Na  " << QRect(14 * 33 + 24, 296, 34, 25);
        // Rows outside 1 to 12 go to the nearest valid row and take its button size and padding as
        // well.
        QTest::newRow("row 0 drawn in row 1") << 0 << 1 << true << "Na   " << QRect(24, 8, 46, 25);
        QTest::newRow("row 13 drawn in row 12") << 13 << 1 << true << "Na  " << QRect(24, 296, 34, 25);
    }
    void placementAndCaptions()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(bool, left);
        QFETCH(QString, caption);
        QFETCH(QRect, geometry);
        QTemporaryDir dir;
        // Hydrogen only fills the first place, so that the record under test becomes button 2.
        writeMendelev(dir.path(), {{1, "H", 1, 1, true, "Водород", "Hydrogen"},
                                   {2, "Na", row, col, left, "Натрий", "Sodium"}});
        MendDBPath = dir.path();
        TMendForm f;
        f.FormCreate();
        QCOMPARE(f.ElementCount(), 2);
        QCOMPARE(f.ElementButtonCaption(2), caption);
        QCOMPARE(f.ElementButton(2)->geometry(), geometry);
        QCOMPARE(f.ElementButton(2)->Tag, 2);
        QCOMPARE(f.ElementButton(2)->height(), 25);
        // The padding is a fixed number of spaces, not a fill to a common length: one letter also
        // gets three.
        QCOMPARE(f.ElementButtonCaption(1), QStringLiteral("H   "));
    }

    void textsInBothLanguages()
    {
        int n = 0;
        // The empty answer just gets the picker built, and selectWith closes it.
        selectWith(n, [](TMendForm *) {});
        TMendForm *f = MendForm;
        QCOMPARE(f->windowTitle(), QStringLiteral("Периодическая система элементов"));
        QCOMPARE(f->Label1()->toolTip(), QStringLiteral("Лантаноиды в предпоследней строке"));
        QCOMPARE(f->Label2()->toolTip(), QStringLiteral("Актиноиды в последней строке"));
        QCOMPARE(f->Label1()->text(), QStringLiteral("Ln*"));
        QCOMPARE(f->Label2()->text(), QStringLiteral("Ac*"));
        QCOMPARE(f->ElementButton(11)->toolTip(), QStringLiteral("11-Элемент 11"));
        QCOMPARE(f->ShownLanguage(), 0);
        // Remembered to tell a relabelled button from a newly made one after the language changes.
        TMendButton *first = f->ElementButton(1);

        MendLanguage = LanguageEnglish;
        // Nothing calls SetLanguage here: opening the kept picker again has to bring its texts up
        // to date.
        selectWith(n, [](TMendForm *) {});
        QCOMPARE(MendForm, f);
        QCOMPARE(f->ElementButton(1), first); // not rebuilt
        QCOMPARE(f->ElementCount(), 110);
        QCOMPARE(f->ShownLanguage(), 2);
        QCOMPARE(f->windowTitle(), QStringLiteral("Periodic Table"));
        QCOMPARE(f->Label1()->toolTip(), QStringLiteral("Lantanoids are in the bottom part"));
        QCOMPARE(f->Label2()->toolTip(), QStringLiteral("Actinoids are in the last line"));
        QCOMPARE(f->ElementButton(11)->toolTip(), QStringLiteral("11-Element 11"));
        QCOMPARE(f->Label1()->text(), QStringLiteral("Ln*"));

        MendLanguage = LanguageRussian;
        selectWith(n, [](TMendForm *) {});
        QCOMPARE(f->windowTitle(), QStringLiteral("Периодическая система элементов"));
        QCOMPARE(f->ElementButton(110)->toolTip(), QStringLiteral("110-Элемент 110"));

        // A language with no texts of its own keeps the caption; its name
        // field does not exist, so the hints are the numbers alone.
        MendLanguage = 3;
        // Called directly on the hidden picker. The title below is Russian because that was the
        // language shown last.
        f->SetLanguage();
        QCOMPARE(f->windowTitle(), QStringLiteral("Периодическая система элементов"));
        QCOMPARE(f->ElementButton(11)->toolTip(), QStringLiteral("11"));
    }

    void missingEnglishNamesLeaveNumbers()
    {
        QTemporaryDir dir;
        writeMendelev(dir.path(), {{1, "H", 1, 1, true, "Водород", ""}, {2, "He", 1, 11, true, "Гелий", ""}}, false);
        MendDBPath = dir.path();
        MendLanguage = LanguageEnglish;
        int n = 0;
        selectWith(n, [](TMendForm *f) { clickButton(f, 2); });
        // Picking works by number and does not depend on the names.
        QCOMPARE(n, 2);
        QCOMPARE(MendForm->windowTitle(), QStringLiteral("Periodic Table"));
        QCOMPARE(MendForm->ElementButton(1)->toolTip(), QStringLiteral("1"));
        QCOMPARE(MendForm->ElementButton(2)->toolTip(), QStringLiteral("2"));
        MendLanguage = LanguageRussian;
        MendForm->SetLanguage();
        // The Russian names come from the Name field, which this table does have, so the hints are
        // whole again.
        QCOMPARE(MendForm->ElementButton(2)->toolTip(), QStringLiteral("2-Гелий"));
    }

    void atMost120Buttons()
    {
        QTemporaryDir dir;
        QVector<ElementRecord> records;
        // All records share one place, as only the count matters here. Symbols are cut to two
        // characters, so 10 to 19 all become "E1".
        for (int z = 1; z <= 125; ++z)
            records.append({z, QStringLiteral("E%1").arg(z).left(2), 1, 1, true, "", ""});
        writeMendelev(dir.path(), records);
        MendDBPath = dir.path();
        TMendForm f;
        f.FormCreate();
        QCOMPARE(f.ElementCount(), 120);
        // An index past the last button gives null, not an error.
        QVERIFY(!f.ElementButton(121));
        QCOMPARE(f.ElementButton(120)->Tag, 120);
    }

    void failedCreationDoesNotCount()
    {
        // The lookups read the table first.
        QCOMPARE(ElementSymbol(11), QStringLiteral("Na"));
        QTemporaryDir empty;
        const QString good = MendDBPath;
        MendDBPath = empty.path();
        int n = 5;
        // Called directly and not through selectWith, because no picker appears for an answer to
        // act on.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, SelectElement(n));
        QCOMPARE(n, 5);
        // The pointer has to stay null after the failure, or the later call would take the picker
        // for built.
        QVERIFY(!MendForm);
        QVERIFY(!MendPicker());
        // Still the table's answers, not those of an empty picker.
        QCOMPARE(ElementSymbol(11), QStringLiteral("Na"));
        // Iron was not asked for before the path changed, so the first lookup must have kept more
        // than the one answer it gave.
        QCOMPARE(ElementNumber("Fe"), 26);
        // A number with no element gives the placeholder "--".
        QCOMPARE(ElementSymbol(111), QStringLiteral("--"));

        // A later call builds the picker once the table can be opened.
        MendDBPath = good;
        selectWith(n, [](TMendForm *f) { clickButton(f, 29); });
        QCOMPARE(n, 29);
        QVERIFY(MendPicker());
    }

    void brokenTableDoesNotRegister()
    {
        // A table that opens but lacks a placement field fails half-way.
        QTemporaryDir dir;
        QList<FieldDef> fields = MendelevFields();
        // The file has no records either, so the missing field must raise the error even with no
        // button to place.
        fields.removeIf([](const FieldDef &f) { return f.name == QLatin1String("Col"); });
        Table::CreateFile(QDir(dir.path()).filePath(MendelevDBName), "MENDELEV", fields, {"Number"});
        MendDBPath = dir.path();
        int n = 0;
        QVERIFY_THROWS_EXCEPTION(DatabaseError, SelectElement(n));
        QVERIFY(!MendForm);
        QVERIFY(!MendPicker());
    }

    // The shipped periodic table (data/elements.tsv) laid out in the window:
    // every button inside the client area, no overlap beyond the one-pixel
    // seams, the Ln*/Ac* labels free, and every caption fits its button.
    void shippedLayoutFits()
    {
        QFile tsv(QStringLiteral(VX_SOURCE_DIR "/data/elements.tsv"));
        if (!tsv.open(QIODevice::ReadOnly | QIODevice::Text))
            QSKIP("no shipped element data");
        // The header may be trimmed, but the rows below lose only their newline: trimming them
        // would also cut trailing tabs, and a row with an empty last field would then look too
        // short and be dropped.
        const QStringList header = QString::fromUtf8(tsv.readLine()).trimmed().split(QLatin1Char('\t'));
        // Columns are found by their header names, so their order in the file is free.
        const auto col = [&](const char *name) { return header.indexOf(QLatin1String(name)); };
        QVector<ElementRecord> records;
        while (!tsv.atEnd()) {
            const QStringList v = QString::fromUtf8(tsv.readLine()).remove(QLatin1Char('\n')).split(QLatin1Char('\t'));
            // Passes over blank lines, which split into a single empty field. A real record lost
            // here shows up in the count below.
            if (v.size() < header.size())
                continue;
            records.append({v[col("Number")].toInt(), v[col("Element")], v[col("Row")].toInt(), v[col("Col")].toInt(),
                            v[col("Left")].toInt() != 0, v[col("Name")], v[col("Name2")]});
        }
        QCOMPARE(records.size(), 110);
        QTemporaryDir dir;
        writeMendelev(dir.path(), records);
        MendDBPath = dir.path();
        TMendForm f;
        f.FormCreate();
        QCOMPARE(f.ElementCount(), 110);
        const QRect client(0, 0, 543, 336);
        const QRect labels[] = {f.Label1()->geometry(), f.Label2()->geometry()};
        for (int i = 1; i <= f.ElementCount(); ++i) {
            const TMendButton *b = f.ElementButton(i);
            const QRect g = b->geometry();
            QVERIFY2(client.contains(g), qPrintable(b->text()));
            for (const QRect &l : labels) {
                // Touching buttons meet in a strip one pixel wide or high, which is allowed; two
                // buttons in the same place would meet in 46 by 25 pixels and fail.
                const QRect o = g.intersected(l);
                QVERIFY2(o.isEmpty() || o.width() == 1 || o.height() == 1, qPrintable(b->text()));
            }
            // Starting after i compares each pair once and never a button with itself.
            for (int j = i + 1; j <= f.ElementCount(); ++j) {
                const QRect o = g.intersected(f.ElementButton(j)->geometry());
                QVERIFY2(o.isEmpty() || o.width() == 1 || o.height() == 1,
                         qPrintable(b->text() + " / " + f.ElementButton(j)->text()));
            }
            // Bevel of about three pixels on each side.
            QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(b->text()) <= g.width() - 6, qPrintable(b->text()));
        }
        MendLanguage = LanguageEnglish;
        f.SetLanguage();
        QCOMPARE(f.ElementButton(26)->toolTip(), QStringLiteral("26-Iron"));
        // The window is shown only when a picture is asked for; the checks above work on a form
        // that was never shown.
        if (!test::GrabDir().isEmpty()) {
            f.show();
            f.ElementButton(26)->setFocus();
            QVERIFY(test::GrabIfAsked(f, "mendform"));
        }
    }
};

QTEST_MAIN(TstMendForm)
#include "tst_mendform.moc"
