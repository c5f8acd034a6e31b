// The type-ahead compound box driven with the keyboard and the mouse.
#include "controls/compoundcombo.h"
#include "controls/chemtext.h"
#include "controls/compoundcombolist.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace vx;

namespace {

// Fill puts this text in row 1, under the blank row 0, so compound names begin at row 2. The
// trailing space is part of the item text that listIsShared compares.
const QString NewEntry = QStringLiteral("New compound ");

} // namespace

// Two boxes show one shared list, but only the first box's signals are recorded. init fills the
// list so that the rows are 0 blank, 1 new-compound entry, 2 Cl2, 3 CuSO4 and 4 H2O; row numbers
// in the tests refer to this order unless a test refills the list. Input goes through target(),
// because the keyboard moves to the popup once the list is open.
class TstCompoundCombo : public QObject {
    Q_OBJECT

    QWidget *window = nullptr;
    // The model of both boxes, owned by the window.
    CompoundList *list = nullptr;
    TMendKeyComboBox *box = nullptr;
    TMendKeyComboBox *other = nullptr;
    // Number of changed signals from box; signals from other are not counted.
    int changes = 0;
    // What Dropped() returned inside the changed slot. It has to be read there, since by the time
    // the test looks the list may have been closed.
    QList<bool> droppedAtChange;
    // Key codes as keyDown reports them. A 0 stands for a key that the box used up itself.
    QList<int> keys;

    // Where the keyboard goes: the open list, or the box.
    QWidget *target() const
    {
        // An open popup is a window of its own, so keys sent to the box would bypass it. If
        // nothing inside the popup has focus, the popup itself gets the key.
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup->focusWidget() ? popup->focusWidget() : popup;
        return box;
    }
    void type(const QString &text)
    {
        // The target is looked up again for every character, because the first one opens the list
        // and the next must go to the popup. With Key_unknown the character travels only as the
        // event's text, which serves Latin and Cyrillic alike.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, target(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(target(), k, m); }
    // Asks the view rather than Dropped(), so that tests can check the box's own flag against what
    // is really on the screen.
    bool popupOpen() const { return box->view()->isVisible(); }

private slots:
    // Runs before each test and before each data row, so no selection, count or list content
    // carries over.
    void init()
    {
        window = new QWidget;
        window->setObjectName(QStringLiteral("TestWindow"));
        auto *layout = new QVBoxLayout(window);
        list = new CompoundList(window);
        // The names are passed out of order on purpose; Fill sorts them to Cl2, CuSO4, H2O.
        list->Fill(NewEntry, {QStringLiteral("CuSO4"), QStringLiteral("H2O"), QStringLiteral("Cl2")});
        box = new TMendKeyComboBox(window);
        box->setObjectName(QStringLiteral("MendKeyComboBox1"));
        box->setModel(list);
        other = new TMendKeyComboBox(window);
        other->setObjectName(QStringLiteral("MendKeyComboBox2"));
        other->setModel(list);
        layout->addWidget(box);
        layout->addWidget(other);
        window->resize(260, 120);
        window->show();
        window->activateWindow();
        // Focus can only be given reliably in an active window. If the wait fails, the test
        // function is not run.
        QVERIFY(QTest::qWaitForWindowActive(window));
        box->setFocus();
        box->setCurrentIndex(0);
        changes = 0;
        droppedAtChange.clear();
        keys.clear();
        // Connected after the first selection and after the counters are cleared, so that setup
        // itself leaves no trace in them.
        connect(box, &TCustomKeyCombo::changed, this, [this] {
            ++changes;
            droppedAtChange << box->Dropped();
        });
        connect(box, &TCustomKeyCombo::keyDown, this, [this](int k, Qt::KeyboardModifiers) { keys << k; });
    }

    void cleanup()
    {
        // A test that stopped at a failed check can leave the list open; it is closed while its
        // box still exists.
        if (popupOpen())
            box->hidePopup();
        // The window is the parent of the list and both boxes, so this deletes them too. init sets
        // all the pointers anew for the next test.
        delete window;
        window = nullptr;
    }

    void listIsShared()
    {
        // Items: blank entry, new-compound entry, names without regard to case.
        QCOMPARE(list->stringList(),
                 (QStringList{QStringLiteral("  "), NewEntry, QStringLiteral("Cl2"), QStringLiteral("CuSO4"),
                              QStringLiteral("H2O")}));
        QCOMPARE(box->model(), list);
        QCOMPARE(other->model(), list);
        // The two boxes select different rows, to show that they share the items but not the
        // selection.
        box->setCurrentIndex(3);
        other->setCurrentIndex(2);
        // Append adds the name as the last row, here row 5, and must leave both selections where
        // they are.
        list->Append(QStringLiteral("NaCl"));
        QCOMPARE(box->count(), 6);
        QCOMPARE(other->count(), 6);
        QCOMPARE(other->itemText(5), QStringLiteral("NaCl"));
        QCOMPARE(box->currentText(), QStringLiteral("CuSO4"));
        QCOMPARE(other->currentText(), QStringLiteral("Cl2"));
        // Refilling the one list refills every box.
        list->Fill(QStringLiteral("Новое соединение"), {QStringLiteral("b"), QStringLiteral("A")});
        // Two names and the two fixed rows make 4. Sorting without regard to case puts "A" in row
        // 2, before "b".
        QCOMPARE(other->count(), 4);
        QCOMPARE(box->itemText(2), QStringLiteral("A"));
        QCOMPARE(other->itemText(1), QStringLiteral("Новое соединение"));
        // Selecting by setCurrentIndex and refilling the list are changes made in code, and these
        // do not emit changed.
        QCOMPARE(changes, 0);
    }

    void sortedNames()
    {
        // Names that differ only in case are ordered by character code: H2O comes before h2o, and
        // NACL before NaCl. The doubled H2O is kept twice, and the Cyrillic name follows the Latin
        // ones.
        const QStringList sorted = CompoundList::SortedNames(
            {QStringLiteral("NaCl"), QStringLiteral("h2o"), QStringLiteral("H2O"), QStringLiteral("NACL"),
             QStringLiteral("H2O"), QStringLiteral("AgNO3"), QStringLiteral("Вода")});
        QCOMPARE(sorted, (QStringList{QStringLiteral("AgNO3"), QStringLiteral("H2O"), QStringLiteral("H2O"),
                                      QStringLiteral("h2o"), QStringLiteral("NACL"), QStringLiteral("NaCl"),
                                      QStringLiteral("Вода")}));
    }

    void typeAhead_data()
    {
        // startRow is the selection before typing, and expectedChanges counts the changed signals
        // that the whole typed text causes.
        QTest::addColumn<int>("startRow");
        QTest::addColumn<bool>("upperKey");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedChanges");
        QTest::newRow("c") << 0 << true << "c" << "Cl2" << 1;
        // Two changes, because each character searches: "c" moves from row 0 to Cl2, then "cu"
        // moves on to CuSO4.
        QTest::newRow("cu") << 0 << true << "cu" << "CuSO4" << 2;
        // Straight to Cl2: no passing through the first item on the way.
        QTest::newRow("c from CuSO4") << 3 << true << "c" << "Cl2" << 1;
        // With upperKey off, no name starts with a small "c", so neither character moves the
        // selection from the blank row.
        QTest::newRow("case counts") << 0 << false << "cu" << "  " << 0;
        // "C" selects Cl2 and "Cu" selects CuSO4, hence two changes.
        QTest::newRow("exact case") << 0 << false << "Cu" << "CuSO4" << 2;
        // A text that fits no name leaves the selection on row 4, yet the list still opens and the
        // hint shows the text.
        QTest::newRow("no match") << 4 << true << "xyz" << "H2O" << 0;
        // Row 2 is Cl2 already. Finding the selected item again is no change.
        QTest::newRow("same item") << 2 << true << "cl" << "Cl2" << 0;
        // The blank entry is found like any other item: its text begins with a space, so one space
        // moves from row 3 to row 0.
        QTest::newRow("blank entry") << 3 << true << " " << "  " << 1;
    }

    void typeAhead()
    {
        QFETCH(int, startRow);
        QFETCH(bool, upperKey);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(int, expectedChanges);
        box->setUpperKey(upperKey);
        box->setCurrentIndex(startRow);
        type(typed);
        // These checks hold for the rows without a match too: typing alone opens the list and
        // starts a search.
        QVERIFY(popupOpen());
        QVERIFY(box->Dropped());
        QVERIFY(box->Searching());
        QCOMPARE(box->currentText(), expected);
        // The highlighted row of the open list and the box's own index must move together.
        QCOMPARE(box->view()->currentIndex().row(), box->currentIndex());
        QCOMPARE(changes, expectedChanges);
        // While typing, the list is already marked as open when changed is emitted. A mouse pick
        // is the opposite case, see clickPicksItem.
        QVERIFY(!droppedAtChange.contains(false));
        QLabel *hint = box->HintWindow();
        QVERIFY(hint->isVisible());
        // The hint shows the characters as typed, not the name found: after "cu" it reads "cu"
        // although CuSO4 is selected.
        QCOMPARE(hint->text(), typed);
        QCOMPARE(box->SearchText(), typed);
        // The hint is placed in screen coordinates, 2 pixels in from the box's left edge and half
        // its height down.
        QCOMPARE(hint->pos(), box->mapToGlobal(QPoint(2, box->height() / 2)));
        // The hint grows with its text and keeps at least 6 pixels of width beyond it.
        QVERIFY(hint->width() >= hint->fontMetrics().horizontalAdvance(typed) + 6);
    }

    void modifiedCharactersDoNotSearch()
    {
        // Starting from H2O makes a wrong search visible, since a plain "c" would move the
        // selection to Cl2.
        box->setCurrentIndex(4);
        // Sent to the box directly, as the list has to stay closed throughout.
        QTest::keyClick(box, Qt::Key_C, Qt::AltModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!popupOpen());
        QVERIFY(!box->Searching());
        QCOMPARE(box->currentText(), QStringLiteral("H2O"));
        QCOMPARE(changes, 0);
    }

    void cyrillicIgnoresCase()
    {
        list->Fill(NewEntry, {QStringLiteral("Вода"), QStringLiteral("Аммиак")});
        box->setCurrentIndex(0);
        // The box is used with its default setting, which ignores case. The first letter already
        // finds the name and the second keeps it, so there is a single change.
        type(QStringLiteral("во"));
        QCOMPARE(box->currentText(), QStringLiteral("Вода"));
        QCOMPARE(changes, 1);
    }

    void backspace()
    {
        type(QStringLiteral("cu"));
        key(Qt::Key_Backspace);
        QCOMPARE(box->HintWindow()->text(), QStringLiteral("c"));
        // Erasing the "u" leaves the selection alone, although a search for "c" typed from the
        // blank row gives Cl2.
        QCOMPARE(box->currentText(), QStringLiteral("CuSO4"));
        QVERIFY(box->HintWindow()->isVisible());
        // Erasing the last character ends the search and hides the hint, but the list stays open
        // with its selection.
        key(Qt::Key_Backspace);
        QVERIFY(!box->Searching());
        QVERIFY(!box->HintWindow()->isVisible());
        QVERIFY(popupOpen());
        QVERIFY(box->Dropped());
        QCOMPARE(box->currentText(), QStringLiteral("CuSO4"));
        // Both Backspace keys were used up by the search, so the owner gets 0 for them.
        QCOMPARE(keys.mid(keys.size() - 2), (QList<int>{0, 0}));
        // A search starts afresh.
        type(QStringLiteral("h"));
        QCOMPARE(box->currentText(), QStringLiteral("H2O"));
        QCOMPARE(box->HintWindow()->text(), QStringLiteral("h"));
    }

    void escape()
    {
        type(QStringLiteral("cu"));
        // The first Esc only ends the search. The list needs a second one to close.
        key(Qt::Key_Escape);
        QVERIFY(!box->Searching());
        QVERIFY(!box->HintWindow()->isVisible());
        QVERIFY(popupOpen());
        QVERIFY(box->Dropped());
        key(Qt::Key_Escape);
        QVERIFY(!popupOpen());
        QVERIFY(!box->Dropped());
        // Closing with Esc does not go back to the item shown before typing.
        QCOMPARE(box->currentText(), QStringLiteral("CuSO4"));
        // The owner sees 0 for every Esc, on the closed box too.
        key(Qt::Key_Escape);
        QCOMPARE(keys.mid(keys.size() - 3), (QList<int>{0, 0, 0}));
        // Both changes come from typing "c" and "u"; none of the three Esc keys adds one.
        QCOMPARE(changes, 2);
    }

    void enterEndsSearch()
    {
        type(QStringLiteral("cu"));
        key(Qt::Key_Return);
        QVERIFY(!popupOpen());
        QVERIFY(!box->Dropped());
        QVERIFY(!box->Searching());
        QVERIFY(!box->HintWindow()->isVisible());
        QCOMPARE(box->currentText(), QStringLiteral("CuSO4"));
        // The selection was already reported while typing, so Enter closes the list without a
        // third change.
        QCOMPARE(changes, 2);
        // The owner sees the Enter (it opens the new-compound dialog on it).
        QVERIFY(keys.contains(Qt::Key_Return));
        // Keyboard focus must be back on the box once the popup is gone.
        QVERIFY(box->hasFocus());
    }

    // Opening the list from the keyboard keeps what the box showed.
    void openKeepsSelection()
    {
        box->setCurrentIndex(3);
        // The list is closed here, so the key goes to the box. The same call further down reaches
        // the open popup instead.
        key(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(popupOpen());
        QVERIFY(box->Dropped());
        QCOMPARE(box->currentText(), QStringLiteral("CuSO4"));
        QCOMPARE(box->view()->currentIndex().row(), 3);
        QCOMPARE(changes, 0);
        // Alt+Down is consumed (the Alt key itself comes first).
        QCOMPARE(keys.last(), 0);
        QVERIFY(!keys.contains(Qt::Key_Down));
        key(Qt::Key_Escape);
        QVERIFY(!popupOpen());
        QCOMPARE(box->currentText(), QStringLiteral("CuSO4"));
        // Alt+Down and F4 close the open list again.
        key(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(popupOpen());
        key(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(!popupOpen());
        QVERIFY(!box->Dropped());
        // F4 is both the opening and the closing key, just as Alt+Down is.
        key(Qt::Key_F4);
        QVERIFY(popupOpen());
        QVERIFY(box->Dropped());
        key(Qt::Key_F4);
        QVERIFY(!popupOpen());
        QVERIFY(!box->Dropped());
        QCOMPARE(box->currentText(), QStringLiteral("CuSO4"));
        QCOMPARE(changes, 0);
    }

    void navigationKeys_data()
    {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<int>("expectedRow");
        // All rows start from row 3 of 0 to 4, so Down and End both arrive at 4.
        QTest::newRow("down") << int(Qt::Key_Down) << 4;
        QTest::newRow("up") << int(Qt::Key_Up) << 2;
        QTest::newRow("home") << int(Qt::Key_Home) << 0;
        QTest::newRow("end") << int(Qt::Key_End) << 4;
        // Left and Insert open the list but do not move in it, so the row stays 3 and no change is
        // expected.
        QTest::newRow("left") << int(Qt::Key_Left) << 3;
        QTest::newRow("insert") << int(Qt::Key_Insert) << 3;
    }

    // A navigation key opens the closed list and then moves in it as usual.
    void navigationKeys()
    {
        QFETCH(int, keyCode);
        QFETCH(int, expectedRow);
        box->setCurrentIndex(3);
        key(Qt::Key(keyCode));
        QVERIFY(popupOpen());
        QVERIFY(box->Dropped());
        QCOMPARE(box->currentIndex(), expectedRow);
        // A key that leaves row 3 counts as exactly one change, even though it opens the list and
        // moves in the same step.
        QCOMPARE(changes, expectedRow == 3 ? 0 : 1);
        // Reported once and with its real code, unlike Alt+Down, which is reported as 0.
        QCOMPARE(keys, QList<int>{keyCode});
        // Enter takes the row; nothing changes any more.
        key(Qt::Key_Return);
        QVERIFY(!popupOpen());
        QCOMPARE(box->currentIndex(), expectedRow);
        QCOMPARE(changes, expectedRow == 3 ? 0 : 1);
    }

    void navigationEndsSearch()
    {
        type(QStringLiteral("c"));
        QCOMPARE(box->currentText(), QStringLiteral("Cl2"));
        // Down goes on from the row the search had found: Cl2 in row 2 gives CuSO4 in row 3.
        key(Qt::Key_Down);
        QVERIFY(!box->Searching());
        QVERIFY(!box->HintWindow()->isVisible());
        QVERIFY(popupOpen());
        QCOMPARE(box->currentText(), QStringLiteral("CuSO4"));
        // One change from the search for "c" and one from Down.
        QCOMPARE(changes, 2);
    }

    void emptyList()
    {
        // No model is set, so the box has no items. The window owns it and cleanup deletes it.
        auto *empty = new TMendKeyComboBox(window);
        empty->show();
        empty->setFocus();
        QSignalSpy spy(empty, &TCustomKeyCombo::changed);
        // With no items neither typing nor Down may open a list, so all keys go straight to the
        // box.
        QTest::keyClicks(empty, QStringLiteral("cu"));
        QVERIFY(!empty->HintWindow()->isVisible());
        QVERIFY(!empty->Searching());
        QTest::keyClick(empty, Qt::Key_Down);
        QVERIFY(!empty->Dropped());
        QVERIFY(!empty->view()->isVisible());
        QCOMPARE(spy.count(), 0);
    }

    // An item picked with the mouse is a change the owner sees with the list
    // already closed.
    void clickPicksItem()
    {
        box->setCurrentIndex(0);
        box->showPopup();
        QVERIFY(popupOpen());
        QVERIFY(box->Dropped());
        QAbstractItemView *view = box->view();
        // visualRect answers in viewport coordinates, which is why the mouse events are sent to
        // the viewport and not to the view.
        const QRect r = view->visualRect(list->index(4, 0));
        QTest::mouseMove(view->viewport(), r.center());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        // The list may close some time after the click, so this waits for it instead of checking
        // once.
        QTRY_VERIFY(!popupOpen());
        QVERIFY(!box->Dropped());
        QCOMPARE(box->currentText(), QStringLiteral("H2O"));
        QCOMPARE(changes, 1);
        // Exactly one change, and it came after the list was marked closed.
        QCOMPARE(droppedAtChange, QList<bool>{false});
    }

    // The widest item as measured afresh over the box's items.
    static qreal MeasuredWidest(const TMendKeyComboBox *b)
    {
        // Measures all items on the spot with the given box's font, so it can be held against the
        // width that the box keeps. An empty box gives 0.
        qreal widest = 0;
        for (int row = 0; row < b->count(); ++row)
            widest = qMax(widest, ChemTextWidthF(b->font(), b, b->itemText(row)));
        return widest;
    }

    // The list's width follows every change of the shared list and of each
    // box's font, measured once for all boxes in between.
    void listWidthFollowsList_data()
    {
        // The text is only a tag that the test branches on. A tag that no branch knows would
        // change nothing and fail the check that the width differs.
        QTest::addColumn<QString>("change");
        QTest::newRow("append a longer name") << "append";
        QTest::newRow("new-compound entry renamed") << "entry";
        QTest::newRow("refilled shorter") << "fill short";
        QTest::newRow("refilled longer") << "fill long";
        QTest::newRow("name edited") << "edit";
        QTest::newRow("rows removed") << "remove";
        QTest::newRow("font of one box") << "font";
    }

    void listWidthFollowsList()
    {
        QFETCH(QString, change);
        list->Fill(NewEntry, {QStringLiteral("KAl(SO4)2*12H2O"), QStringLiteral("H2O"), QStringLiteral("NaCl")});
        // Both boxes measure (and the measure is kept) before the change.
        QCOMPARE(box->WidestItem(), MeasuredWidest(box));
        QCOMPARE(other->WidestItem(), MeasuredWidest(other));
        const qreal before = box->WidestItem();
        const QString longName = QStringLiteral("Na2B4O7*10H2O+KAl(SO4)2*12H2O");
        if (change == "append") {
            list->Append(longName);
        } else if (change == "entry") {
            list->SetNewCompoundEntry(QStringLiteral("Новое соединение, очень длинное название"));
        } else if (change == "fill short") {
            list->Fill(NewEntry, {QStringLiteral("H2")});
        } else if (change == "fill long") {
            list->Fill(NewEntry, {longName});
        } else if (change == "edit") {
            // The names sort to H2O, KAl(SO4)2*12H2O, NaCl in rows 2 to 4, so row 3 is the longest
            // name. Editing it here, or removing it below, has to make the list narrower.
            list->setData(list->index(3, 0), QStringLiteral("H"));
        } else if (change == "remove") {
            list->removeRows(3, 1);
        } else if (change == "font") {
            QFont f = box->font();
            // Only this box gets the larger font. The other one must go on measuring with its own,
            // though both show the same items.
            f.setPointSize(f.pointSize() + 6);
            box->setFont(f);
        }
        const qreal after = box->WidestItem();
        // Makes sure the change really mattered; otherwise the comparisons below would pass with
        // an old width.
        QVERIFY(after != before);
        QCOMPARE(after, MeasuredWidest(box));
        QCOMPARE(other->WidestItem(), MeasuredWidest(other));
        // The open list is as wide as the widest item needs.
        box->showPopup();
        QVERIFY(popupOpen());
        QVERIFY(box->view()->window()->width() >= box->ListWidth());
        box->hidePopup();
    }

    // The search follows the shared list through its changes: names
    // appended at the end (out of order), names edited, lists refilled.
    void typeAheadFollowsList_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // No change to the list: of the two names starting with "na", NaCl sorts before NaOH.
        QTest::newRow("first of the sorted names") << "" << "na" << "NaCl";
        QTest::newRow("appended name") << "append" << "aa" << "Aa";
        // "Aa" is appended after all the sorted names, so the search for "a" meets Ab in row 2
        // first.
        QTest::newRow("sorted name before appended") << "append" << "a" << "Ab";
        QTest::newRow("edited name") << "edit" << "zn" << "ZnO";
        QTest::newRow("refilled") << "fill" << "s" << "SO2";
    }

    void typeAheadFollowsList()
    {
        QFETCH(QString, change);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QStringList names;
        // Adds C1H2 up to C40H80, so the search runs over a list far longer than the three names
        // of init.
        for (int i = 0; i < 40; ++i)
            names << QStringLiteral("C%1H%2").arg(i + 1).arg(2 * i + 2);
        names << QStringLiteral("Ab") << QStringLiteral("NaCl") << QStringLiteral("NaOH") << QStringLiteral("H2O");
        list->Fill(NewEntry, names);
        // A search over the list as it was, kept for the next one.
        type(QStringLiteral("h"));
        QCOMPARE(box->currentText(), QStringLiteral("H2O"));
        // Two Esc keys: the first ends the search for "h", the second closes the list.
        key(Qt::Key_Escape);
        key(Qt::Key_Escape);
        QVERIFY(!popupOpen());
        if (change == "append") {
            list->Append(QStringLiteral("Aa"));
        } else if (change == "edit") {
            // Row 2 is Ab, the first name in sort order. As ZnO it breaks the order, so a search
            // that relied on sorted rows alone could miss it.
            list->setData(list->index(2, 0), QStringLiteral("ZnO")); // out of order now
        } else if (change == "fill") {
            // The list shrinks from 46 rows to 4, so row positions kept from the earlier search no
            // longer apply.
            list->Fill(NewEntry, {QStringLiteral("SO2"), QStringLiteral("SO3")});
        }
        type(typed);
        QCOMPARE(box->currentText(), expected);
    }

    void pictures()
    {
        list->Fill(NewEntry, {QStringLiteral("CuSO4*5H2O"), QStringLiteral("(NH4)2SO4"), QStringLiteral("Fe2(SO4)3"),
                              QStringLiteral("Na2CO3*10H2O"), QStringLiteral("H2O"), QStringLiteral("NaCl"),
                              QStringLiteral("KAl(SO4)2*12H2O"), QStringLiteral("C6H12O6"),
                              QStringLiteral("Ca3(PO4)2"), QStringLiteral("Mg(NO3)2*6H2O")});
        // The box is made narrow on purpose, so that the list has to be wider than the box to show
        // the long formulas whole.
        box->setFixedWidth(90);
        box->setCurrentIndex(3);
        other->setCurrentIndex(5);
        QVERIFY(window->grab().save(QDir::temp().filePath(QStringLiteral("h4_combo_closed.png"))));
        type(QStringLiteral("na"));
        QVERIFY(popupOpen());
        QWidget *popup = box->view()->window();
        QVERIFY(popup->grab().save(QDir::temp().filePath(QStringLiteral("h4_combo_popup.png"))));
        QVERIFY(box->HintWindow()->grab().save(QDir::temp().filePath(QStringLiteral("h4_combo_hint.png"))));
        {
            // The window with its open list and the hint as the user sees them.
            QImage screen(500, 400, QImage::Format_RGB32);
            screen.fill(Qt::darkGray);
            QPainter p(&screen);
            // The popup and the hint are separate windows with screen positions; subtracting the
            // window's origin puts them in the right place in the picture.
            const QPoint origin = window->mapToGlobal(QPoint(0, 0));
            p.drawPixmap(0, 0, window->grab());
            p.drawPixmap(popup->pos() - origin, popup->grab());
            p.drawPixmap(box->HintWindow()->pos() - origin, box->HintWindow()->grab());
            // Painting has to be finished before the image is saved.
            p.end();
            QVERIFY(screen.save(QDir::temp().filePath(QStringLiteral("h4_combo_open.png"))));
        }
        // The view is tall enough for exactly maxVisibleItems whole rows; the division drops any
        // border pixels short of a full row.
        QCOMPARE(box->view()->height() / box->RowHeight(), box->maxVisibleItems());
        QVERIFY(box->RowHeight() >= box->ItemHeight());
        // The widest item fits the open list whole.
        for (int row = 0; row < box->count(); ++row) {
            const QRect r = box->view()->visualRect(list->index(row, 0));
            // The width left to an item is counted from its own left edge, not from the edge of
            // the viewport. On failure the message names the item that did not fit.
            QVERIFY2(box->view()->viewport()->width() - r.left() >= ChemTextWidth(box->font(), box, box->itemText(row)),
                     qPrintable(box->itemText(row)));
        }
        QVERIFY(box->view()->visualRect(list->index(3, 0)).height() >= box->RowHeight());
    }
};

// Supplies main with the QApplication that widgets need, then runs the private slots as tests.
QTEST_MAIN(TstCompoundCombo)
#include "tst_compoundcombo.moc"
