// The element edit bound to an atomic-number field: following the record
// without writing it, typing symbols, the picker, the popup, read-only use,
// the popup captions, and the change guard after an error.
#include "common/fixture.h"
#include "common/grab.h"
#include "controls/dbmendedit.h"
#include "controls/mendform.h"
#include "engine/mendun.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "platform/messagebox.h"
#include "platform/table.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace vx;

namespace {

// N1 of the record named `name`, read through a table of its own.
int storedN1(const QString &folder, const QString &name)
{
    // A second table reads what was really saved, not the values still being edited in the test's
    // own table.
    Table t;
    t.setDatabaseName(folder);
    t.setTableName(OurDBName);
    t.setReadOnly(true);
    t.Open();
    // No test expects this number, so a record that is missing fails the caller's comparison.
    if (!t.FindKey({name}))
        return -9999;
    return t.FieldByName("N1").AsInteger();
}

// Answers the picker once it shows.
void answerPicker(std::function<void(TMendForm *)> answer)
{
    // Has to be called before the action that opens the picker. That action blocks until the
    // picker closes, and the timer fires inside the picker's own event loop.
    QTimer::singleShot(0, [answer] {
        auto *f = qobject_cast<TMendForm *>(QApplication::activeModalWidget());
        QVERIFY(f);
        answer(f);
        // An answer that leaves the picker open would block the test for good, so it is rejected
        // here.
        if (f->isVisible())
            f->reject();
    });
}

} // namespace

// Each test gets a fresh folder of five records. A test opens the table with openOur, binds the
// edit with bind and then moves through records with FindKey, which the edit follows. A write can
// be seen in three places: the table's state, the field's value and the saved number from
// storedN1. Messages are caught in boxes instead of being shown.
class TstDBMendEdit : public QObject {
    Q_OBJECT

    std::unique_ptr<test::Fixture> fx;
    // The table under the edit. It has to outlive the window, whose edit is bound to it.
    std::unique_ptr<Table> our;
    std::unique_ptr<QWidget> window;
    // Owned by the window, like the plain edit next to it.
    TDBMendEdit *edit = nullptr;
    QLineEdit *other = nullptr;
    // Texts of the message boxes raised during the test; an empty list means there was no
    // complaint.
    QStringList boxes;

    void openOur(bool readOnly = false)
    {
        our = std::make_unique<Table>();
        our->setDatabaseName(fx->path());
        our->setTableName(OurDBName);
        // Set before Open, so that the table is opened in the wanted mode.
        our->setReadOnly(readOnly);
        our->Open();
    }

    // A window with the edit bound to N1 and a second control to leave to.
    void bind(const QString &field = QStringLiteral("N1"))
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        edit = new TDBMendEdit(window.get());
        edit->setObjectName("DBMendEdit1");
        other = new QLineEdit(window.get());
        layout->addWidget(edit);
        layout->addWidget(other);
        // The field name comes first and the table second, so the edit knows its field by the time
        // it gets a table.
        edit->SetFField(field);
        edit->SetDB(our.get());
    }

    void showAndFocus()
    {
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Focus is given as if by the Tab key; leave gives it to the other control in the same
        // way.
        edit->setFocus(Qt::TabFocusReason);
        QVERIFY(edit->hasFocus());
    }

    void leave()
    {
        // Taking the focus away runs the edit's exit handling, which is where a single typed "c"
        // becomes "C".
        other->setFocus(Qt::TabFocusReason);
        QVERIFY(other->hasFocus());
    }

private slots:
    void init()
    {
        fx = std::make_unique<test::Fixture>();
        // The letters in front keep the records in the order in which browsingChangesNothing walks
        // through them.
        fx->addCompound("A none", {});
        fx->addCompound("B carbon", {{6, 1}});
        // No element has the number 200, so the edit shows "--" and reports -1 while the field
        // still holds 200. The difference gives away any unwanted write.
        fx->addCompound("C unknown", {{200, 1}});
        fx->addCompound("D iron", {{26, 2}, {8, 3}});
        fx->addCompound("E minus", {{-1, 1}});
        boxes.clear();
        // Answers every message with OK at once, so that no real box can block the test, and keeps
        // its text for checking.
        SetMessageBoxHook([this](const MessageRequest &r) {
            boxes << r.text;
            return int(mrOk);
        });
        // A global that the picker's opening sets; it is reset so that no test sees the language
        // left by the one before.
        MendLanguage = 0;
    }

    void cleanup()
    {
        // The hook refers to this object and its list, so it is taken away before the rest is torn
        // down.
        SetMessageBoxHook({});
        // The window goes first, because its edit is still bound to the table that is released
        // next.
        window.reset();
        edit = nullptr;
        our.reset();
        // The picker stays in a global after use. Releasing it lets readOnlyEdits take a null
        // MendForm as proof that none was opened.
        ReleaseMendForm();
        // Last of all, since the table was open on the fixture's folder.
        fx.reset();
    }

    // The program writing the bound field in code shows at once; a write of
    // another field leaves the edit alone.
    void followsWritesOfItsField()
    {
        openOur();
        bind();
        QVERIFY(our->FindKey({"B carbon"}));
        QCOMPARE(edit->text(), QString("C"));
        our->Edit();
        // The edit shows the new symbol right away, before any Post.
        our->FieldByName("N1").setAsInteger(26);
        QCOMPARE(edit->text(), QString("Fe"));
        QCOMPARE(edit->NumElem(), 26);
        // Had the edit taken this field for its own, it would show O instead of Fe.
        our->FieldByName("N2").setAsInteger(8);
        QCOMPARE(edit->text(), QString("Fe"));
        // The number 0 means no element and is shown as an empty text.
        our->FieldByName("N1").setAsInteger(0);
        QCOMPARE(edit->text(), QString());
        QCOMPARE(edit->NumElem(), 0);
        // Cancel brings back the saved 6, and the edit follows this like any other change of the
        // record.
        our->Cancel();
        QCOMPARE(edit->text(), QString("C"));
    }

    void browsingChangesNothing()
    {
        openOur();
        bind();
        int changes = 0;
        int ownHandler = 0;
        // Set before walking, to see that symbols shown by mere browsing reach the owner as well.
        edit->OnChangeText = [&](TCustomMend *) { ++changes; };
        connect(our.get(), &Table::recordChanged, this, [&] { ++ownHandler; });
        // num is what the edit reports and stored is what the field holds; they differ only for
        // the record with 200.
        struct Expect {
            const char *name;
            const char *text;
            int num;
            int stored;
        };
        const Expect walk[] = {{"A none", "", 0, 0},     {"B carbon", "C", 6, 6},   {"C unknown", "--", -1, 200},
                               {"D iron", "Fe", 26, 26}, {"E minus", "--", -1, -1}};
        // Twice round, so the record with no symbol is also reached from one
        // whose symbol is shown, and from itself.
        for (int round = 0; round < 2; ++round) {
            our->First();
            for (const Expect &e : walk) {
                QCOMPARE(our->FieldByName("Name").AsString(), QString(e.name));
                QCOMPARE(edit->text(), QString(e.text));
                QCOMPARE(edit->NumElem(), e.num);
                QCOMPARE(our->FieldByName("N1").AsInteger(), e.stored);
                // Writing a field needs the Edit state, so Browse shows that displaying the record
                // wrote nothing.
                QCOMPARE(our->state(), Table::State::Browse);
                our->Next();
            }
        }
        QVERIFY(changes > 0);  // the owner sees every shown symbol
        // Two rounds over five records give at least ten notifications.
        QVERIFY(ownHandler >= 10); // the table's other listeners still run
        QVERIFY(boxes.isEmpty());

        // Entering and leaving the edit on that record writes nothing either.
        showAndFocus();
        // The record changes while the edit has focus, so leaving it runs the exit handling on a
        // text the user did not type.
        QVERIFY(our->FindKey({"C unknown"}));
        QCOMPARE(edit->text(), QStringLiteral("--"));
        leave();
        QCOMPARE(our->state(), Table::State::Browse);
        our->First();
        QCOMPARE(storedN1(fx->path(), "C unknown"), 200);
        QCOMPARE(storedN1(fx->path(), "E minus"), -1);
        QVERIFY(boxes.isEmpty());
    }

    void typingWritesTheNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("whileTyping");
        QTest::addColumn<int>("num");
        QTest::addColumn<QString>("afterExit");
        // A single letter keeps its case while typing, since a second one may follow, and gets its
        // capital on exit. The number 6 is found at once either way.
        QTest::newRow("c") << "c" << "c" << 6 << "C";
        // The second letter is put in small case as soon as it is typed, so "CL" turns into Cl and
        // 17.
        QTest::newRow("CL") << "CL" << "Cl" << 17 << "Cl";
        QTest::newRow("cu") << "cu" << "Cu" << 29 << "Cu";
        QTest::newRow("NA") << "NA" << "Na" << 11 << "Na";
        // An unknown symbol is written as -1, but the text the user typed stays.
        QTest::newRow("Xx") << "Xx" << "Xx" << -1 << "Xx";
        QTest::newRow("x") << "x" << "x" << -1 << "X";
        // A text that does not begin with a letter keeps its case, even on exit.
        QTest::newRow("digit first") << "1h" << "1h" << -1 << "1h";
    }
    void typingWritesTheNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, whileTyping);
        QFETCH(int, num);
        QFETCH(QString, afterExit);
        openOur();
        bind();
        showAndFocus();
        QVERIFY(our->FindKey({"A none"}));
        QCOMPARE(edit->text(), QString());
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), whileTyping);
        QCOMPARE(edit->NumElem(), num);
        // The edit puts the table into the Edit state itself; the test does not call Edit.
        QCOMPARE(our->state(), Table::State::Edit);
        QCOMPARE(our->FieldByName("N1").AsInteger(), num);
        leave();
        QCOMPARE(edit->text(), afterExit);
        QCOMPARE(edit->NumElem(), num);
        our->Post();
        QCOMPARE(storedN1(fx->path(), "A none"), num);
        // Post must not replace the user's text: "Xx" stays, although a record holding -1 shows
        // "--" when browsed to.
        QCOMPARE(edit->text(), afterExit);
        QVERIFY(boxes.isEmpty());
    }

    void typingOverAnUnknownNumber()
    {
        // The user's own change is written, even when the text stays "--".
        openOur();
        bind();
        QVERIFY(our->FindKey({"C unknown"}));
        // The "--" is selected so that the typed O replaces it. Otherwise it would be added to the
        // dashes and match no element.
        edit->selectAll();
        QTest::keyClicks(edit, "O");
        QCOMPARE(our->FieldByName("N1").AsInteger(), 8);
        our->Post();
        QCOMPARE(storedN1(fx->path(), "C unknown"), 8);
    }

    void clearingFromThePopup()
    {
        openOur();
        bind();
        QVERIFY(our->FindKey({"D iron"}));
        QCOMPARE(edit->text(), QStringLiteral("Fe"));
        // Called directly because the menu is not shown here. It decides which actions are
        // enabled, and a disabled one would ignore trigger.
        edit->MyOnPopup();
        QVERIFY(edit->N2()->isEnabled());
        edit->N2()->trigger();
        // Clearing goes through the normal change handling, so the number and the field become 0
        // and the record is left unposted.
        QCOMPARE(edit->text(), QString());
        QCOMPARE(edit->NumElem(), 0);
        QCOMPARE(our->FieldByName("N1").AsInteger(), 0);
        QCOMPARE(our->state(), Table::State::Edit);
        QCOMPARE(edit->PopupMend(), edit->findChild<QMenu *>("PopupMend"));
        QCOMPARE(edit->N1(), edit->findChild<QAction *>("N1"));
    }

    void doubleClickOpensThePicker()
    {
        openOur();
        bind();
        edit->SetLang(LanguageEnglish);
        QVERIFY(our->FindKey({"B carbon"}));
        QWidget *focused = nullptr;
        QString title;
        // Prepared before the double click, which does not return until the picker is closed.
        answerPicker([&](TMendForm *f) {
            focused = f->focusWidget();
            title = f->windowTitle();
            QTest::mouseClick(f->ElementButton(26), Qt::LeftButton);
        });
        QTest::mouseDClick(edit, Qt::LeftButton);
        QVERIFY(MendForm);
        // The edit hands its language on to the picker when it opens it.
        QCOMPARE(MendLanguage, 2);
        QCOMPARE(title, QStringLiteral("Periodic Table"));
        QCOMPARE(focused, MendForm->ElementButton(6)); // opens on the shown element
        QCOMPARE(edit->text(), QStringLiteral("Fe"));
        QCOMPARE(edit->NumElem(), 26);
        QCOMPARE(our->FieldByName("N1").AsInteger(), 26);
        our->Post();
        QCOMPARE(storedN1(fx->path(), "B carbon"), 26);

        // From the popup, in Russian; the same element picked again changes nothing.
        edit->SetLang(LanguageRussian);
        answerPicker([&](TMendForm *f) {
            title = f->windowTitle();
            QTest::mouseClick(f->ElementButton(26), Qt::LeftButton);
        });
        // The Post above left the table in Browse. Choosing 26 again must keep it there, as
        // nothing differs.
        edit->N1()->trigger();
        QCOMPARE(title, QStringLiteral("Периодическая система элементов"));
        QCOMPARE(our->state(), Table::State::Browse);
        QCOMPARE(edit->NumElem(), 26);
        QVERIFY(boxes.isEmpty());
    }

    void cancelledPickerShowsTheCanonicalSymbol()
    {
        openOur();
        bind();
        QVERIFY(our->FindKey({"A none"}));
        QTest::keyClicks(edit, "Qq");
        QCOMPARE(edit->NumElem(), -1);
        // Esc closes the picker without a choice.
        answerPicker([](TMendForm *f) { QTest::keyClick(f, Qt::Key_Escape); });
        edit->DblClick();
        // Even a cancelled picker refreshes the text: "Qq" is replaced by "--", while the number
        // stays -1.
        QCOMPARE(edit->text(), QStringLiteral("--"));
        QCOMPARE(edit->NumElem(), -1);
        QCOMPARE(our->FieldByName("N1").AsInteger(), -1);

        // A cancelled picker on a record with no symbol does not write it.
        our->Cancel();
        QVERIFY(our->FindKey({"C unknown"}));
        // Closing the window counts as cancelling, just like Esc.
        answerPicker([](TMendForm *f) { f->close(); });
        edit->DblClick();
        QCOMPARE(edit->text(), QStringLiteral("--"));
        QCOMPARE(our->state(), Table::State::Browse);
        // Refreshing the text to "--" must not turn the 200 of the record into -1.
        QCOMPARE(our->FieldByName("N1").AsInteger(), 200);
    }

    void readOnlyEdits_data()
    {
        QTest::addColumn<bool>("tableReadOnly");
        QTest::addColumn<bool>("onlyRead");
        // Two separate ways to read-only use: the edit's own switch, and a table opened for
        // reading only.
        QTest::newRow("OnlyRead") << false << true;
        QTest::newRow("field not modifiable") << true << false;
    }
    void readOnlyEdits()
    {
        QFETCH(bool, tableReadOnly);
        QFETCH(bool, onlyRead);
        openOur(tableReadOnly);
        bind();
        edit->SetOnlyRead(onlyRead);
        QVERIFY(edit->isReadOnly());
        // OnlyRead reports just the switch, while isReadOnly is true in both cases.
        QCOMPARE(edit->OnlyRead(), onlyRead);
        QVERIFY(our->FindKey({"D iron"}));
        QCOMPARE(edit->text(), QStringLiteral("Fe")); // still follows the record
        edit->MyOnPopup();
        QVERIFY(!edit->N1()->isEnabled());
        QVERIFY(!edit->N2()->isEnabled());
        QTest::mouseDClick(edit, Qt::LeftButton);
        // No answer was prepared for this double click, so a picker that opened would hold up the
        // test.
        QVERIFY(!MendForm); // no picker
        // Calls the handler past the disabled action, so it has to refuse by itself.
        edit->N2Click();
        QTest::keyClicks(edit, "H");
        QCOMPARE(edit->text(), QStringLiteral("Fe"));
        QCOMPARE(our->state(), Table::State::Browse);
        QCOMPARE(storedN1(fx->path(), "D iron"), 26);
    }

    void popupCaptions()
    {
        TDBMendEdit e;
        QCOMPARE(e.Language(), 0);
        QCOMPARE(e.NumElem(), 0);
        QVERIFY(!e.InChange());
        // The captions start out padded with spaces to 30 characters: 18 letters and spaces plus
        // 12, and 13 plus 17.
        const QString n1 = QStringLiteral("Выбрать из таблицы") + QString(12, ' ');
        const QString n2 = QStringLiteral("Очистить поле") + QString(17, ' ');
        QCOMPARE(n1.size(), 30);
        QCOMPARE(n2.size(), 30);
        QCOMPARE(e.N1()->text(), n1);
        QCOMPARE(e.N2()->text(), n2);
        e.SetLang(0); // no change of language: the padded captions stay
        QCOMPARE(e.N1()->text(), n1);
        e.SetLang(LanguageEnglish);
        QCOMPARE(e.N1()->text(), QStringLiteral("Choice from Table"));
        QCOMPARE(e.N2()->text(), QStringLiteral("Clear the field"));
        // The number is remembered, but the captions stay as the last language with texts left
        // them, here English.
        e.SetLang(7); // no texts of its own
        QCOMPARE(e.Language(), 7);
        QCOMPARE(e.N1()->text(), QStringLiteral("Choice from Table"));
        e.SetLang(LanguageRussian);
        e.SetLang(0);
        // Setting the captions anew gives them without the padding they had at the start.
        QCOMPARE(e.N1()->text(), QStringLiteral("Выбрать из таблицы"));
        QCOMPARE(e.N2()->text(), QStringLiteral("Очистить поле"));
        // The pictures are only taken when a folder for them was given.
        if (!test::GrabDir().isEmpty()) {
            e.setText("Fe");
            QVERIFY(test::GrabIfAsked(e, "dbmendedit"));
            QVERIFY(test::GrabIfAsked(*e.PopupMend(), "popupmend-ru"));
            e.SetLang(LanguageEnglish);
            QVERIFY(test::GrabIfAsked(*e.PopupMend(), "popupmend-en"));
        }
    }

    void unboundEditKeepsTheNumber()
    {
        TDBMendEdit e;
        e.SetNum(17);
        QCOMPARE(e.text(), QStringLiteral("Cl"));
        QCOMPARE(e.NumElem(), 17);
        // A number without a symbol is reported as -1, not kept as 500. Only a bound field can
        // still hold the original value.
        e.SetNum(500);
        QCOMPARE(e.text(), QStringLiteral("--"));
        QCOMPARE(e.NumElem(), -1);
        e.setText("fe");
        QCOMPARE(e.text(), QStringLiteral("Fe"));
        QCOMPARE(e.NumElem(), 26);
        // The first letter is Cyrillic and stays small, while the ASCII "U" after it is put in
        // small case. The result matches no symbol.
        e.setText(QStringLiteral("сU")); // only ASCII letters change case
        QCOMPARE(e.text(), QStringLiteral("сu"));
        QCOMPARE(e.NumElem(), -1);
        QVERIFY(!e.GetFieldPtr());
    }

    void unknownFieldIsAnError()
    {
        openOur();
        TDBMendEdit e;
        e.SetDB(our.get());
        // The table is set first here, so the name is looked up in it at once and the error
        // reaches the caller.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, e.SetFField("N9"));
    }

    void guardRestoredAfterAnError()
    {
        openOur();
        bind();
        QVERIFY(our->FindKey({"A none"}));
        bool raise = true;
        edit->OnChangeText = [&](TCustomMend *) {
            if (raise)
                throw std::runtime_error("change handler failed");
        };
        // The copied handler refers to the same raise flag, so clearing the flag quiets both
        // handlers.
        edit->OnExitText = edit->OnChangeText;
        // Raised to a direct caller ...
        edit->setText("F");
        // Set through setText, the error ends as a message box. The direct calls to ChangeEvent
        // and ExitEvent below throw it on to the caller.
        QCOMPARE(boxes, QStringList{"change handler failed"});
        QVERIFY(!edit->InChange());
        // The number was worked out before the handler failed: F is 9.
        QCOMPARE(edit->NumElem(), 9);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, edit->ChangeEvent());
        QVERIFY(!edit->InChange());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, edit->ExitEvent());
        QVERIFY(!edit->InChange());
        // ... and the next change is handled in full.
        raise = false;
        // Typed behind the "F" still in the edit, this makes "FE", which becomes Fe and 26. An
        // InChange flag left set would have blocked it.
        QTest::keyClicks(edit, "E");
        QCOMPARE(edit->text(), QStringLiteral("Fe"));
        QCOMPARE(edit->NumElem(), 26);
        QCOMPARE(our->FieldByName("N1").AsInteger(), 26);
        // The record is still followed.
        our->Cancel();
        // The record's saved number is 0, so cancelling empties the edit.
        QCOMPARE(edit->text(), QString());
        QVERIFY(our->FindKey({"D iron"}));
        QCOMPARE(edit->text(), QStringLiteral("Fe"));
    }

    void guardRestoredAfterAFieldError()
    {
        // A text field bound by mistake: reading it as a number fails in the
        // middle of the change handling.
        openOur();
        bind(QString());
        QVERIFY(our->FindKey({"A none"}));
        // The table is bound already, so SetFField reads the current record at once, and the
        // failed conversion reaches the caller.
        QVERIFY_THROWS_EXCEPTION(ConversionError, edit->SetFField("Name"));
        edit->setText("H");
        // Setting a text fails on the same field, this time as a single message box.
        QCOMPARE(boxes.size(), 1);
        QVERIFY(!edit->InChange());
        // The failure came before anything was written, so the record did not enter the Edit
        // state.
        QCOMPARE(our->state(), Table::State::Browse);
        // Bound right again, the edit works.
        edit->SetFField("N1");
        // Works only if the errors above left the guard released; He is written as 2.
        edit->setText("He");
        QVERIFY(!edit->InChange());
        QCOMPARE(our->FieldByName("N1").AsInteger(), 2);
    }
};

// Creates the QApplication that the widgets and the picker's modal loop need, and runs the tests.
QTEST_MAIN(TstDBMendEdit)
#include "tst_dbmendedit.moc"
