// The compound windows driven as a user drives them, on a temporary OUR.DB:
// the new-compound dialog, the database window with its grid and
// composition editor, the divide dialog and the solution wizard.
#include "common/fixture.h"
#include "common/grab.h"
#include "controls/chemtextlabel.h"
#include "controls/dbmendedit.h"
#include "database/basedlg.h"
#include "database/compounddlg.h"
#include "database/compoundgrid.h"
#include "database/dbedit.h"
#include "database/formsolvate.h"
#include "database/compositionmath.h"
#include "database/mnozdlg.h"
#include "engine/helpers.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "platform/messagebox.h"
#include "platform/table.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using namespace vx;

namespace {

// Result of one lookup. count is the size of the whole table and is filled in even when the name
// is absent, so stored("H2O").count serves as a record count. parts stays empty for a missing
// record and also for a stored one without a composition, so check found to tell the two apart.
struct Stored {
    bool found = false;
    int count = 0;
    QList<QPair<int, double>> parts; // used slots in slot order
};

// A record of OUR.DB read through a table of its own.
Stored stored(const QString &name)
{
    // The separate read-only table shows what has been posted. An edit still pending in a dialog
    // lives in the dialog's Table1 and does not appear here, which is how the tests tell typed
    // from stored.
    Table t;
    t.setDatabaseName(DBPath);
    t.setTableName(OurDBName);
    t.setReadOnly(true);
    t.Open();
    Stored s;
    // Taken before the key search, so that it is set on the early return too.
    s.count = t.RecordCount();
    // The name is compared again after the key search, so a hit counts only if the spelling agrees
    // in letter case as well. CO and Co are two different records in these tests.
    if (!t.FindKey({name}) || t.FieldByName("Name").AsString() != name)
        return s;
    s.found = true;
    // A slot pairs an element number N with a count K. Slots with N equal to 0 are skipped and the
    // rest close up, so an index into parts is not a slot number: with slots 1 and 3 used, slot 3
    // becomes parts[1].
    for (int i = 1; i <= 8; ++i) {
        const int n = t.FieldByName(QStringLiteral("N%1").arg(i)).AsInteger();
        if (n != 0)
            s.parts.append({n, t.FieldByName(QStringLiteral("K%1").arg(i)).AsFloat()});
    }
    return s;
}

using Parts = QList<QPair<int, double>>;

// Key presses for every character, letters outside ASCII included.
void typeText(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        // The char form of keyClick derives a key code from an ASCII character. A Cyrillic letter
        // has no such code, so it goes out as Key_unknown with the letter as the event's text,
        // which is what a line edit inserts.
        if (ch.unicode() < 128)
            QTest::keyClick(w, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), {});
    }
}

// Replaces the text by key events rather than setText, because a line edit emits textEdited only
// for the user's own editing. Selecting everything first makes the first key overwrite the old
// text.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    // Typing an empty string would send no key and leave the old text selected but intact, so
    // clearing takes a Delete.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        typeText(edit, text);
}

// Runs `act` on the modal window that shows next.
void onModal(std::function<void(QWidget *)> act)
{
    // The timer has to be set before the click that opens the window, since that click does not
    // return until the modal window closes. The zero timeout then fires from the window's own
    // event loop. For the same reason callers may capture their locals by reference.
    QTimer::singleShot(0, [act] {
        QWidget *w = QApplication::activeModalWidget();
        // A failed check here leaves just the lambda. The test is marked as failed, but the call
        // that opened the window goes on.
        QVERIFY(w);
        act(w);
    });
}

// Notes whether a Delete key reached the watched control.
class KeyWatch : public QObject {
public:
    // The flag belongs to the caller and must outlive the watch. It is only ever set to true, so
    // the caller starts it at false.
    explicit KeyWatch(bool *seen) : m_seen(seen) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The type is tested first because the cast to QKeyEvent is valid for key events alone.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete)
            *m_seen = true;
        // Returning false lets the event go on to the control, so watching does not change what
        // the key does.
        return false;
    }

private:
    bool *m_seen;
};

} // namespace

// Lets a Parts value travel in a QVariant, as the test data columns of that type and QFETCH need.
Q_DECLARE_METATYPE(Parts)

class TstCompoundDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<test::Fixture> fx;
    // Every request in the order it came, whatever the answer. Tests with several steps clear the
    // list in between and count again from zero.
    QList<MessageRequest> boxes;
    QList<int> answers; // answers for the next boxes, OK when none is left

    // Runs in place of a message window through the hook set in init, so no test waits for a
    // person. With an empty answers list a confirmation is accepted: a test that wants a refusal
    // must queue mrCancel beforehand.
    int answerBox(const MessageRequest &r)
    {
        boxes.append(r);
        return answers.isEmpty() ? mrOk : answers.takeFirst();
    }

    void clickRow(TBaseDlg &dlg, const QString &name)
    {
        // Takes the first row whose name matches exactly, letter case included. Of two records
        // with equal names this is the upper one.
        const int n = dlg.GridModel->rowCount();
        for (int r = 0; r < n; ++r) {
            const QModelIndex at = dlg.GridModel->index(r, 0);
            if (at.data().toString() == name) {
                // The row has to be inside the viewport before its rectangle is taken, otherwise
                // the click would land outside the visible area.
                dlg.DBGrid1->scrollTo(at);
                QTest::mouseClick(dlg.DBGrid1->viewport(), Qt::LeftButton, {}, dlg.DBGrid1->visualRect(at).center());
                return;
            }
        }
        // Marks the test as failed but returns from this helper only; the calling test continues
        // with whatever row was current.
        QFAIL(qPrintable("no row " + name));
    }
    // The names of OUR.DB in the table's own order, read apart from the window.
    QStringList storedNames()
    {
        auto t = fx->open(OurDBName, true);
        QStringList names;
        // Equal names are listed once per record, so a comparison with gridNames also notices a
        // lost or doubled duplicate.
        for (t->First(); !t->Eof(); t->Next())
            names << t->FieldByName("Name").AsString();
        return names;
    }
    // The grid's highlighted row, its current row, its record indicator, the
    // table's current record and the composition editor all name one record.
    void checkOneRecord(TBaseDlg &dlg, const QString &name, int firstElement)
    {
        const QModelIndexList selected = dlg.DBGrid1->selectionModel()->selectedRows();
        // Must come before the uses of selected[0]; on a mismatch QCOMPARE returns and the empty
        // list is not indexed.
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected[0].data().toString(), name);
        QCOMPARE(dlg.DBGrid1->currentIndex().data().toString(), name);
        QCOMPARE(dlg.Table1->FieldByName("Name").AsString(), name);
        QCOMPARE(dlg.GridModel->CurrentRow(), selected[0].row());
        QVERIFY(!dlg.GridModel->headerData(selected[0].row(), Qt::Vertical, Qt::DisplayRole).toString().isEmpty());
        for (int r = 0; r < dlg.GridModel->rowCount(); ++r)
            if (r != selected[0].row())
                QVERIFY(dlg.GridModel->headerData(r, Qt::Vertical, Qt::DisplayRole).toString().isEmpty());
        // firstElement is the atomic number in slot 1, for example 11 for NaCl, or 0 when the slot
        // is empty.
        QCOMPARE(dlg.MendEditByNum(1)->NumElem(), firstElement);
    }
    QStringList gridNames(TBaseDlg &dlg)
    {
        QStringList names;
        for (int r = 0; r < dlg.GridModel->rowCount(); ++r)
            names << dlg.GridModel->index(r, 0).data().toString();
        return names;
    }
    // Types a name into the grid's current row.
    void typeInGrid(TBaseDlg &dlg, const QString &name)
    {
        // Works on the current row, so callers choose it first by clickRow or Insert. The cell
        // editor is left open on return: the caller decides whether Return, Tab, a click elsewhere
        // or CommitEditor ends the typing.
        dlg.DBGrid1->setFocus();
        QTest::keyClick(dlg.DBGrid1, Qt::Key_F2);
        // F2 opens the cell editor and gives it the focus. Anything but a line edit here means
        // that no editor opened.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        // As in typeInto, an empty name needs a real key press to clear the cell.
        if (name.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        else
            typeText(editor, name);
    }

private slots:
    // Qt Test calls this before every test function and before every data row, so each row starts
    // with a fresh database, no logged boxes and no queued answers.
    void init()
    {
        InitCommon();
        // Language is a global that several tests switch. Setting it here keeps a test that
        // stopped halfway from passing English on to the next one.
        Language = LanguageRussian;
        fx = std::make_unique<test::Fixture>();
        // These six records are the base of the row numbers and counts below: 6 at the start, 7
        // after an insert, 5 after a delete, and NaCl in row 4 counted from 0. Another record here
        // would shift them.
        fx->addFormula("H2O");
        fx->addFormula("NaCl");
        fx->addFormula("H2SO4");
        fx->addFormula("NaOH");
        fx->addFormula("CO");
        fx->addFormula("Co");
        boxes.clear();
        answers.clear();
        // The hook captures this object, and cleanup takes it away again.
        SetMessageBoxHook([this](const MessageRequest &r) { return answerBox(r); });
    }
    void cleanup()
    {
        // The wizard writes its inputs to the configuration table when it is destroyed, so it has
        // to go while the fixture's database still exists, that is before fx.reset().
        delete FormSolvate;
        delete MnozDlg;
        // The pointer is global; left as it was, it would point to a deleted dialog in the next
        // test.
        MnozDlg = nullptr;
        SetMessageBoxHook({});
        fx.reset();
    }

    // ---- new-compound dialog ------------------------------------------------

    void newCompoundStores_data()
    {
        QTest::addColumn<QString>("name");
        // elements and counts run in parallel: entry i goes to slot i + 1. An empty count means
        // that the count edit is not touched.
        QTest::addColumn<QStringList>("elements");
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<Parts>("parts");
        // The parsed composition follows the order of the name, nitrogen before hydrogen. A symbol
        // without a figure gets the count 1.
        QTest::newRow("name alone is parsed") << "NH3" << QStringList{} << QStringList{} << "NH3"
                                              << Parts{{7, 1}, {1, 3}};
        // The count left empty for H is stored as 1, and a count of 1 is not written in the built
        // name, hence HO2 and not H1O2.
        QTest::newRow("composition alone is named") << "" << QStringList{"H", "O"} << QStringList{"", "2"} << "HO2"
                                                    << Parts{{1, 1}, {8, 2}};
        QTest::newRow("both stored unchanged") << "Вода" << QStringList{"H", "O"} << QStringList{"2", "1"} << "Вода"
                                               << Parts{{1, 2}, {8, 1}};
        // A name that is no formula is accepted without a message and stored with no composition.
        // The quotes and brackets in it also have to come through storage unchanged.
        QTest::newRow("unreadable name stays a name") << "Смесь (\"x\") [1" << QStringList{} << QStringList{}
                                                      << "Смесь (\"x\") [1" << Parts{};
        // A decimal comma is read like a point. The name built from the count uses the point.
        QTest::newRow("comma count") << "" << QStringList{"C"} << QStringList{"0,5"} << "C0.5" << Parts{{6, 0.5}};
        QTest::newRow("80 characters kept") << QString(90, QChar('A')) << QStringList{} << QStringList{}
                                            << QString(80, QChar('A')) << Parts{};
    }
    void newCompoundStores()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, elements);
        QFETCH(QStringList, counts);
        QFETCH(QString, storedName);
        QFETCH(Parts, parts);
        TCompoundDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // An empty name is not typed at all, so the edit stays as the dialog opened it.
        if (!name.isEmpty())
            typeInto(dlg.DBEdit1, name);
        for (int i = 0; i < elements.size(); ++i) {
            typeInto(dlg.MendEditByNum(i + 1), elements[i]);
            if (!counts[i].isEmpty())
                typeInto(dlg.EditByNum(i + 1), counts[i]);
        }
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(mrOk));
        // NewCompoundName is the global by which the dialog hands the result to its caller. It
        // must hold the name as stored, after building it from the composition or cutting it to 80
        // characters, not the name as typed.
        QCOMPARE(NewCompoundName, storedName);
        const Stored s = stored(storedName);
        QVERIFY(s.found);
        QCOMPARE(s.parts, parts);
        // None of the rows may raise a message, not even the one with the unreadable name.
        QVERIFY(boxes.isEmpty());
    }

    void newCompoundStoresNothing_data()
    {
        QTest::addColumn<int>("way");
        // OK on an empty dialog ends like Cancel: the result is mrCancel and no blank record is
        // made.
        QTest::newRow("OK with nothing entered") << 0;
        QTest::newRow("Cancel") << 1;
        QTest::newRow("Esc") << 2;
        QTest::newRow("close box") << 3;
    }
    void newCompoundStoresNothing()
    {
        QFETCH(int, way);
        // A marker value: if any of the four ways wrote to the global, the last check would see
        // it.
        NewCompoundName = "before";
        const int before = stored("H2O").count;
        TCompoundDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The other three ways first get valid input, so that there is something that could be
        // stored by mistake.
        if (way != 0) {
            typeInto(dlg.DBEdit1, "KOH");
            typeInto(dlg.MendEditByNum(1), "K");
        }
        if (way == 0 || way == 1)
            QTest::mouseClick(way == 0 ? dlg.OKBtn : dlg.CancelBtn, Qt::LeftButton);
        else if (way == 2)
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else
            dlg.close();
        QCOMPARE(dlg.result(), int(mrCancel));
        QVERIFY(!dlg.isVisible());
        QCOMPARE(stored("H2O").count, before);
        QCOMPARE(NewCompoundName, QString("before"));
    }

    void newCompoundFailedPostStaysOpen()
    {
        NewCompoundName = "before";
        TCompoundDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        typeInto(dlg.DBEdit1, "KCl");
        typeInto(dlg.MendEditByNum(1), "K");
        // The count is no number, which makes the post fail although name and element are good.
        typeInto(dlg.EditByNum(1), "abc");
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        // Not stored: the error shows, the dialog stays, the name is not handed on.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].kind, mtError);
        QVERIFY(dlg.isVisible());
        QCOMPARE(NewCompoundName, QString("before"));
        QVERIFY(!stored("KCl").found);
        // These texts look like numbers to many parsers but give no finite value; 1e400 lies
        // beyond the range of a double, which ends near 1.8e308. Each of them has to be refused
        // like abc.
        for (const char *bad : {"inf", "nan", "1e400"}) {
            typeInto(dlg.EditByNum(1), bad);
            QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
            QVERIFY(dlg.isVisible());
        }
        // The count is put right first, so the unknown symbol Kl is now the sole reason for the
        // refusal.
        typeInto(dlg.EditByNum(1), "1");
        typeInto(dlg.MendEditByNum(2), "Kl");
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        QVERIFY(dlg.isVisible());
        QVERIFY(!stored("KCl").found);
        // With slot 2 empty the record is valid, and the dialog that refused several times must
        // now store and close.
        typeInto(dlg.MendEditByNum(2), "");
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(mrOk));
        QCOMPARE(NewCompoundName, QString("KCl"));
        // Potassium alone: once a composition is entered, the name KCl is not parsed to complete
        // it with chlorine.
        QCOMPARE(stored("KCl").parts, (Parts{{19, 1}}));
    }

    void newCompoundPreviewAndMass()
    {
        TCompoundDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.windowTitle(), QString("Данные о химическом соединении (Новая запись БД)"));
        typeInto(dlg.DBEdit1, "H2SO4");
        QCOMPARE(dlg.Image1->text(), QString("H2SO4"));
        QCOMPARE(dlg.Image1->toolTip(), QString("Так название будет выглядеть в списках"));
        QCOMPARE(dlg.DBEdit1->toolTip(), QString("Так название будет записано в БД"));
        // Name to formula fills the slots, and every edit follows at once.
        QTest::mouseClick(dlg.BitBtn3, Qt::LeftButton);
        QCOMPARE(dlg.MendEditByNum(1)->text(), QString("H"));
        QCOMPARE(dlg.EditByNum(1)->text(), QString("2"));
        QCOMPARE(dlg.MendEditByNum(3)->text(), QString("O"));
        QCOMPARE(dlg.EditByNum(3)->text(), QString("4"));
        // 2 * 1 + 32 + 4 * 16 = 98, with whole atomic masses.
        QCOMPARE(dlg.MassEdit->text(), QString("98"));
        // An element without a count counts once; a count that is no number counts 0.
        typeInto(dlg.EditByNum(2), "");
        // The empty sulphur count weighs as 1, the value it had before, so the mass stays at 98.
        QCOMPARE(dlg.MassEdit->text(), QString("98"));
        typeInto(dlg.EditByNum(2), "x");
        // Sulphur now counts 0 and 2 + 64 = 66 is left. The preview tolerates text that a post
        // would refuse.
        QCOMPARE(dlg.MassEdit->text(), QString("66"));
        QVERIFY(test::GrabIfAsked(dlg, "compounddlg"));
        // An empty name has to clear the preview and both hints, otherwise they would go on
        // describing the old name.
        typeInto(dlg.DBEdit1, "");
        QCOMPARE(dlg.Image1->text(), QString());
        QCOMPARE(dlg.Image1->toolTip(), QString());
        QCOMPARE(dlg.DBEdit1->toolTip(), QString());
        QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
    }

    void nameToFormulaRefused()
    {
        TCompoundDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        typeInto(dlg.DBEdit1, "Ржавчина");
        // Something to lose: the refused conversion must leave the composition already entered as
        // it was.
        typeInto(dlg.MendEditByNum(1), "Fe");
        QTest::mouseClick(dlg.BitBtn3, Qt::LeftButton);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QString("Не получается преобразование названия в формулу"));
        QCOMPARE(boxes[0].helpContext, 71254);
        QCOMPARE(dlg.MendEditByNum(1)->text(), QString("Fe"));
        QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
    }

    void englishTexts()
    {
        // Set before the dialogs are built, because their texts are checked straight after
        // construction, without showing them or calling anything else.
        Language = LanguageEnglish;
        TCompoundDlg dlg;
        QCOMPARE(dlg.windowTitle(), QString("New chemical compound database record"));
        QCOMPARE(dlg.Label1->text(), QString("Compound name"));
        QCOMPARE(dlg.Label4->text(), QString("Mole mass"));
        QCOMPARE(dlg.HelpBtn->toolTip(), QString());
        // The element edits carry a language of their own, which has to follow the dialog's; 2 is
        // the number of the English row in helpButtons_data.
        QCOMPARE(dlg.MendEditByNum(1)->Language(), 2);
        TBaseDlg base;
        QCOMPARE(base.windowTitle(), QString("Chemical compounds database"));
        QCOMPARE(base.InsBtn->text(), QString("Insert"));
        QCOMPARE(base.GridModel->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Compound name"));
        QVERIFY(test::GrabIfAsked(base, "basedlg-en"));
        Language = LanguageRussian;
    }

    void helpButtons_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QList<int>>("contexts");
        // In the order of the clicks below: new-compound dialog, database window, divide dialog,
        // wizard. Each English context is the Russian one plus 100, for example 71254 and 71354.
        QTest::newRow("Russian") << 1 << QList<int>{71254, 71254, 71254, 71259};
        QTest::newRow("English") << 2 << QList<int>{71354, 71354, 71354, 71359};
    }
    void helpButtons()
    {
        QFETCH(int, language);
        QFETCH(QList<int>, contexts);
        Language = language;
        QList<int> asked;
        // The handler keeps a reference to the local list, so it is removed again before the list
        // goes out of scope.
        SetHelpHandler([&asked](int context) { asked << context; });
        {
            TCompoundDlg compound;
            QTest::mouseClick(compound.HelpBtn, Qt::LeftButton);
            TBaseDlg base;
            QTest::mouseClick(base.HelpBtn, Qt::LeftButton);
            TMnozDlg divide;
            QTest::mouseClick(divide.HelpBtn, Qt::LeftButton);
            TFormSolvate wizard;
            QTest::mouseClick(wizard.HelpBtn, Qt::LeftButton);
        }
        SetHelpHandler({});
        Language = LanguageRussian;
        QCOMPARE(asked, contexts);
    }

    // ---- database window ----------------------------------------------------

    void gridListsTheTable()
    {
        TBaseDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The fixture adds H2O first and CO fifth, so this order comes from sorting by name.
        // Capitals sort before small letters, which puts CO ahead of Co.
        QCOMPARE(gridNames(dlg), (QStringList{"CO", "Co", "H2O", "H2SO4", "NaCl", "NaOH"}));
        QCOMPARE(dlg.GridModel->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QString("Название соединения"));
        // The first record is current and shown in the editor.
        QCOMPARE(dlg.GridModel->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), QString("\u25B6"));
        // The composition editor has to follow the table from the start, before any row is
        // clicked: C is the first element of CO.
        QCOMPARE(dlg.MendEditByNum(1)->text(), QString("C"));
        clickRow(dlg, "H2SO4");
        QCOMPARE(dlg.Table1->FieldByName("Name").AsString(), QString("H2SO4"));
        QCOMPARE(dlg.MendEditByNum(3)->text(), QString("O"));
        QCOMPARE(dlg.EditByNum(3)->text(), QString("4"));
        QCOMPARE(dlg.MassEdit->text(), QString("98"));
        QVERIFY(test::GrabIfAsked(dlg, "basedlg"));
    }

    void editAndMoveAwayStores()
    {
        TBaseDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        clickRow(dlg, "NaCl");
        typeInto(dlg.EditByNum(2), "2");
        QCOMPARE(dlg.GridModel->headerData(4, Qt::Vertical, Qt::DisplayRole).toString(), QString("I"));
        // Moving to another record is what posts the edit; no button is involved.
        clickRow(dlg, "H2O");
        QCOMPARE(stored("NaCl").parts, (Parts{{11, 1}, {17, 2}}));
        // Renaming in the grid re-sorts the list and keeps the record current.
        typeInGrid(dlg, "A-water");
        clickRow(dlg, "NaOH");
        QVERIFY(stored("A-water").found);
        // The rename changes the record in place and does not leave a second one under the old
        // name.
        QVERIFY(!stored("H2O").found);
        QCOMPARE(gridNames(dlg).first(), QString("A-water"));
        QCOMPARE(dlg.Table1->FieldByName("Name").AsString(), QString("NaOH"));
    }

    void insertAndPost_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("created");
        QTest::addColumn<Parts>("parts");
        // An insert left blank is dropped when the user moves away. With a name, the record is
        // stored, and its composition is parsed from the name if that can be read as a formula.
        QTest::newRow("nothing typed") << "" << false << Parts{};
        QTest::newRow("formula name") << "KCl" << true << Parts{{19, 1}, {17, 1}};
        QTest::newRow("name of no formula") << "Молоко" << true << Parts{};
    }
    void insertAndPost()
    {
        QFETCH(QString, typed);
        QFETCH(bool, created);
        QFETCH(Parts, parts);
        TBaseDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        clickRow(dlg, "H2O");
        QTest::mouseClick(dlg.InsBtn, Qt::LeftButton);
        // Six records and the new row. The grid shows the row although nothing is stored for it
        // yet.
        QCOMPARE(dlg.GridModel->rowCount(), 7);
        QCOMPARE(dlg.Table1->state(), Table::State::Insert);
        if (!typed.isEmpty())
            typeInGrid(dlg, typed);
        clickRow(dlg, "NaOH");
        // A created record brings the stored count to 7; a dropped one leaves 6, and the grid must
        // give up its extra row as well.
        QCOMPARE(stored("H2O").count, created ? 7 : 6);
        QCOMPARE(dlg.GridModel->rowCount(), created ? 7 : 6);
        if (created)
            QCOMPARE(stored(typed).parts, parts);
        QCOMPARE(dlg.Table1->FieldByName("Name").AsString(), QString("NaOH"));
    }

    // Enter closes the cell editor with its text in the record, as a click
    // elsewhere does; it is not the dialog's Enter (which would press the
    // button clicked last, here Insert, and drop the typed name).
    void enterInGridKeepsTypedName()
    {
        TBaseDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        clickRow(dlg, "H2O");
        QTest::mouseClick(dlg.InsBtn, Qt::LeftButton);
        typeInGrid(dlg, "KCl");
        // typeInGrid leaves the focus in the cell editor, so the key goes there and not to the
        // grid or the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(dlg.isVisible());
        // Enter puts the text into the record but does not post it, so the table is still
        // inserting. The click on NaOH further down does the post and fills in K and Cl from the
        // name.
        QCOMPARE(dlg.Table1->state(), Table::State::Insert);
        QCOMPARE(dlg.Table1->FieldByName("Name").AsString(), QString("KCl"));
        QCOMPARE(dlg.GridModel->rowCount(), 7);
        clickRow(dlg, "NaOH");
        QCOMPARE(stored("KCl").parts, (Parts{{19, 1}, {17, 1}}));
    }

    void clearingBeforePost()
    {
        TBaseDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Only the name cleared: it is rebuilt from the composition.
        clickRow(dlg, "H2O");
        typeInGrid(dlg, "");
        clickRow(dlg, "NaCl");
        QVERIFY(stored("H2O").found);
        // Name and elements cleared: the compound goes without a question.
        clickRow(dlg, "NaOH");
        typeInGrid(dlg, "");
        // NaOH uses three slots, and all of them have to be emptied: with an element left, the
        // name would be rebuilt, as it was for H2O above.
        for (int i = 1; i <= 3; ++i)
            typeInto(dlg.MendEditByNum(i), "");
        clickRow(dlg, "CO");
        QVERIFY(!stored("NaOH").found);
        QCOMPARE(stored("CO").count, 5);
        // Moving off an emptied record deletes it without the confirmation that the Delete button
        // asks for.
        QVERIFY(boxes.isEmpty());
        QVERIFY(!gridNames(dlg).contains("NaOH"));
    }

    void deleteRecords()
    {
        TBaseDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        clickRow(dlg, "NaCl");
        // One refusal is queued. The second click on Delete finds the list empty and gets the
        // default OK, so the same question is tested both ways.
        answers = {mrCancel};
        QTest::mouseClick(dlg.DelBtn, Qt::LeftButton);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QString("Вы действительно хотите удалить текущую запись?"));
        QCOMPARE(boxes[0].kind, mtConfirmation);
        QVERIFY(stored("NaCl").found);
        QTest::mouseClick(dlg.DelBtn, Qt::LeftButton);
        QVERIFY(!stored("NaCl").found);
        QCOMPARE(dlg.GridModel->rowCount(), 5);
        // Ctrl+Del is swallowed before any control sees it; Delete on a
        // fresh record only drops it.
        const int shown = boxes.size();
        bool seen = false;
        auto *watch = new KeyWatch(&seen);
        // Of the filters on an object the one installed last is asked first. If it does not see
        // the key, the key was stopped before it got to the grid.
        dlg.DBGrid1->installEventFilter(watch);
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(!seen);
        // The watch points at a local variable and is of no use after this check; deleting it also
        // takes it off the grid.
        delete watch;
        QCOMPARE(boxes.size(), shown);
        QCOMPARE(stored("H2O").count, 5);
        QTest::mouseClick(dlg.InsBtn, Qt::LeftButton);
        QTest::mouseClick(dlg.DelBtn, Qt::LeftButton);
        QCOMPARE(stored("H2O").count, 5);
        QCOMPARE(dlg.GridModel->rowCount(), 5);
        // Dropping the fresh record must bring the table back to browsing, with the five stored
        // records untouched.
        QCOMPARE(dlg.Table1->state(), Table::State::Browse);
    }

    // The grid's own delete, Ctrl+Shift+Del, asks the Delete button's
    // question and follows its rules.
    void deleteByKeysAsTheButton_data()
    {
        QTest::addColumn<bool>("keys");
        QTest::addColumn<int>("answer");
        QTest::newRow("button, OK") << false << int(mrOk);
        QTest::newRow("button, Cancel") << false << int(mrCancel);
        QTest::newRow("Ctrl+Shift+Del, OK") << true << int(mrOk);
        QTest::newRow("Ctrl+Shift+Del, Cancel") << true << int(mrCancel);
    }
    void deleteByKeysAsTheButton()
    {
        QFETCH(bool, keys);
        QFETCH(int, answer);
        TBaseDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        clickRow(dlg, "NaCl");
        answers = {answer};
        if (keys)
            QTest::keyClick(dlg.DBGrid1, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
        else
            QTest::mouseClick(dlg.DelBtn, Qt::LeftButton);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QString("Вы действительно хотите удалить текущую запись?"));
        QCOMPARE(boxes[0].kind, mtConfirmation);
        QCOMPARE(stored("NaCl").found, answer != mrOk);
        QCOMPARE(stored("H2O").count, answer == mrOk ? 5 : 6);
        QCOMPARE(gridNames(dlg), storedNames());
        // After a delete the next record in order becomes current, here NaOH after NaCl. Both
        // begin with sodium, so 11 holds for either answer.
        checkOneRecord(dlg, answer == mrOk ? "NaOH" : "NaCl", 11);
        // On a record being inserted both only drop it, without a question.
        QTest::mouseClick(dlg.InsBtn, Qt::LeftButton);
        boxes.clear();
        if (keys)
            QTest::keyClick(dlg.DBGrid1, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
        else
            QTest::mouseClick(dlg.DelBtn, Qt::LeftButton);
        QCOMPARE(dlg.Table1->state(), Table::State::Browse);
        QCOMPARE(stored("H2O").count, answer == mrOk ? 5 : 6);
        // The dropped insert must leave no row behind in the grid.
        QCOMPARE(gridNames(dlg), storedNames());
    }

    // After every post, insert and delete the highlighted row, the record
    // indicator, the editor and the table's current record are one record,
    // so Delete removes the record the user sees chosen; a record moved by
    // its post leaves the clicked one where it was on the screen when the
    // scroll range allows.
    void gridStaysOnOneRecord_data()
    {
        // Each way leaves a different pending change, and the click on another row then posts it:
        // an insert with the cell editor closed or still open, a record emptied for deletion, or a
        // rename that moves the record to the end.
        QTest::addColumn<int>("way"); // 0 insert + Enter, 1 insert, 2 emptied record, 3 renamed record
        QTest::addColumn<int>("extra"); // further records, to give the grid a scroll range
        QTest::addColumn<QString>("from"); // the record current before
        QTest::addColumn<QString>("clicked");
        // 6 is carbon, the first element of (CH3)2SO, CO and C33H4 alike.
        QTest::addColumn<int>("clickedElement");
        QTest::newRow("new record posted by Enter and a click, top") << 0 << 0 << "(CH3)2SO" << "(CH3)2SO" << 6;
        QTest::newRow("new record posted by a click, top") << 1 << 0 << "(CH3)2SO" << "(CH3)2SO" << 6;
        QTest::newRow("new record, scrolled") << 0 << 40 << "C30H4" << "C33H4" << 6;
        QTest::newRow("record emptied, top") << 2 << 0 << "(NH4)2C2O4*H2O" << "CO" << 6;
        QTest::newRow("record emptied, scrolled") << 2 << 40 << "C30H4" << "C33H4" << 6;
        QTest::newRow("record renamed to the end") << 3 << 40 << "C30H4" << "C33H4" << 6;
    }
    void gridStaysOnOneRecord()
    {
        QFETCH(int, way);
        QFETCH(int, extra);
        QFETCH(QString, from);
        QFETCH(QString, clicked);
        QFETCH(int, clickedElement);
        // An opening bracket sorts before the letters, so this record and the next form the top of
        // the list.
        fx->addFormula("(CH3)2SO");
        fx->addFormula("(NH4)2C2O4*H2O");
        fx->addFormula("KCl");
        fx->addFormula("MgO");
        // With extra at 40 this adds C10H4 to C49H4. The two-digit figures sort by name as they do
        // by number, so C30H4 and C33H4 stand close together, well below the top.
        for (int i = 10; i < 10 + extra; ++i)
            fx->addFormula(QStringLiteral("C%1H4").arg(i));
        TBaseDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        clickRow(dlg, from);
        if (way == 0 || way == 1) {
            QTest::mouseClick(dlg.InsBtn, Qt::LeftButton);
            // This name sorts between MgO and NaCl, away from the record that was current at the
            // insert. The post therefore moves the row, which is the case under test.
            typeInGrid(dlg, "Na3[Co(NO2)6]*H2O");
            if (way == 0)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else if (way == 2) {
            typeInGrid(dlg, "");
            // All eight slots are cleared whichever of them are in use; Delete in an empty edit
            // changes nothing.
            for (int i = 1; i <= 8; ++i)
                typeInto(dlg.MendEditByNum(i), "");
        } else {
            // Sorts after every other name here, so the record travels from C30H4 to the end of
            // the list.
            typeInGrid(dlg, "Zz-renamed");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        // The click on the row as it stands before the post.
        QModelIndex at;
        for (int r = 0; r < dlg.GridModel->rowCount(); ++r)
            if (dlg.GridModel->index(r, 0).data().toString() == clicked)
                at = dlg.GridModel->index(r, 0);
        QVERIFY(at.isValid());
        dlg.DBGrid1->scrollTo(at);
        // Position and scroll value are taken before the click, because the post it causes may
        // shift the rows and make the index stale.
        const QPoint pos = dlg.DBGrid1->visualRect(at).center();
        const int top = dlg.DBGrid1->verticalScrollBar()->value();
        QTest::mouseClick(dlg.DBGrid1->viewport(), Qt::LeftButton, {}, pos);
        checkOneRecord(dlg, clicked, clickedElement);
        QCOMPARE(gridNames(dlg), storedNames());
        // Above 0 the list was scrolled, so it can shift to make up for a row that moved, and the
        // clicked record must still lie under the mouse. At 0 there may be no room to scroll back,
        // so the place is not checked.
        if (top > 0)
            QCOMPARE(dlg.DBGrid1->indexAt(pos).data().toString(), clicked);
        const QStringList before = storedNames();
        QTest::mouseClick(dlg.DelBtn, Qt::LeftButton);
        QStringList after = before;
        // The expected list is the stored one without the clicked name. Had Delete taken a
        // neighbour instead, both comparisons below would fail.
        after.removeOne(clicked);
        QCOMPARE(storedNames(), after);
        QCOMPARE(gridNames(dlg), after);
        // Moving with the arrow keys keeps them together as well.
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Down);
        // Name and first element are read from the table itself, so the check fits whichever
        // record the key led to.
        const QString now = dlg.Table1->FieldByName("Name").AsString();
        checkOneRecord(dlg, now, dlg.Table1->FieldByName("N1").AsInteger());
    }

    // Inserts, renames and deletes place the one record they change; the
    // grid lists the records in the table's order all along, equal names in
    // the order they were stored.
    void gridKeepsTheTableOrder()
    {
        TBaseDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const auto check = [&](const char *step) {
            QVERIFY2(gridNames(dlg) == storedNames(), step);
            auto t = fx->open(OurDBName, true);
            // Names alone cannot tell two NaCl records apart, so the row ids are compared too. A
            // check that fails here ends the lambda, not the loop around it.
            QVERIFY2(dlg.GridModel->RowIds() == t->RowIdsInOrder(), step);
        };
        // The steps share one table and build on each other. The second NaCl and H2O make the
        // equal names; the later steps on those names act on the upper of the two.
        const QList<QPair<QString, QString>> steps = {
            {"insert", "AAA"},    {"insert", "NaCl"},   {"insert", "zzz"},  {"insert", "H2O"},
            {"rename H2O", "Ba"}, {"rename NaOH", "A"}, {"rename zzz", "Zn"}, {"delete", "A"},
            {"delete", "Zn"},     {"delete", "NaCl"},
        };
        for (const auto &[what, name] : steps) {
            if (what == "insert") {
                clickRow(dlg, "CO");
                QTest::mouseClick(dlg.InsBtn, Qt::LeftButton);
                typeInGrid(dlg, name);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                // Return merely closed the cell editor and the record is still pending. A second
                // Insert posts it and begins another blank record, which the following Delete
                // drops without a question.
                QTest::mouseClick(dlg.InsBtn, Qt::LeftButton);
                QTest::mouseClick(dlg.DelBtn, Qt::LeftButton);
            } else if (what.startsWith("rename")) {
                // Cuts off the seven characters of "rename ", which leaves the old name.
                clickRow(dlg, what.mid(7));
                typeInGrid(dlg, name);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                // Moving to Co posts the rename; until then the table would still hold the old
                // name and the check would fail.
                clickRow(dlg, "Co");
            } else {
                clickRow(dlg, name);
                QTest::mouseClick(dlg.DelBtn, Qt::LeftButton);
            }
            check(qPrintable(what + " " + name));
            QCOMPARE(dlg.Table1->state(), Table::State::Browse);
        }
        // Six records plus four inserts minus three deletes make seven. The upper H2O became Ba,
        // NaOH became A and was deleted, zzz became Zn and was deleted, and one of the two NaCl
        // went.
        QCOMPARE(gridNames(dlg), (QStringList{"AAA", "Ba", "CO", "Co", "H2O", "H2SO4", "NaCl"}));
    }

    // Tab leaves the grid for element slot 1, also from an open cell editor
    // (the typed name stays in the record, nothing is posted); the arrow keys
    // move between the records.
    void tabLeavesTheGrid_data()
    {
        QTest::addColumn<bool>("typing");
        QTest::newRow("from the grid") << false;
        QTest::newRow("from the cell editor") << true;
    }
    void tabLeavesTheGrid()
    {
        QFETCH(bool, typing);
        TBaseDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        clickRow(dlg, "H2O");
        if (typing)
            typeInGrid(dlg, "H2O2");
        else
            dlg.DBGrid1->setFocus();
        // The key goes to whatever has the focus: the open cell editor in one row, the grid itself
        // in the other. Both have to lead to slot 1.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dlg.MendEditByNum(1)));
        QCOMPARE(dlg.Table1->FieldByName("Name").AsString(), typing ? QString("H2O2") : QString("H2O"));
        QCOMPARE(dlg.Table1->state(), typing ? Table::State::Edit : Table::State::Browse);
        QVERIFY(!stored("H2O2").found);
        // H2O is still in row 2, after CO and Co. Since nothing was posted, the typed name has not
        // re-sorted the list.
        QCOMPARE(dlg.DBGrid1->currentIndex().row(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dlg.DBGrid1));
        // The move down is what posts H2O2. That name sorts before H2SO4 just as H2O does, so the
        // next record is H2SO4 in both cases.
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Down);
        checkOneRecord(dlg, "H2SO4", 1);
        QCOMPARE(stored("H2O2").found, typing);
    }

    // A count that is not zero never shows as empty or as 0, and the molar
    // mass is that of the stored record.
    void smallCountsShowAndWeigh_data()
    {
        QTest::addColumn<double>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("wizard's 0.001 M NaCl") << 1.8016e-05 << "0.000018016";
        QTest::newRow("computed, longer than the edit") << 1.0 / 55509 << "0.00001801509665099353";
        // Rounded to four decimals this would read 0, as if the element were absent.
        QTest::newRow("under the fourth decimal") << 0.00004 << "0.00004";
        // Four decimals would give 0.0001, a count well above the real one.
        QTest::newRow("rounded up by four decimals") << 0.00006 << "0.00006";
        QTest::newRow("negative") << -0.00002 << "-0.00002";
        QTest::newRow("tiny") << 3e-25 << "3e-25";
        QTest::newRow("ordinary") << 2.5 << "2.5";
        // A larger count is cut to four decimals for display: 12.00001 shows as 12 while the
        // stored value keeps its fifth decimal.
        QTest::newRow("ordinary, five decimals") << 12.00001 << "12";
    }
    void smallCountsShowAndWeigh()
    {
        QFETCH(double, count);
        QFETCH(QString, text);
        // The same count stands in two slots, so that one can be overtyped later while the other
        // still shows how an untouched count behaves.
        fx->addCompound("Solution", {{11, count}, {17, count}, {1, 1.5}, {8, 0.75}});
        TBaseDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        clickRow(dlg, "Solution");
        for (int i : {1, 2}) {
            QCOMPARE(dlg.EditByNum(i)->text(), text);
            // Shown from its start, leading zeros first.
            QCOMPARE(dlg.EditByNum(i)->cursorPosition(), 0);
        }
        // Na 23, Cl 35, H 1, O 16.
        QCOMPARE(dlg.MassEdit->text(), EditMoleMassText(23 * count + 35 * count + 1.5 + 16 * 0.75));
        // Moving on and back changes nothing stored.
        clickRow(dlg, "H2O");
        clickRow(dlg, "Solution");
        // The comparison is exact. For 12.00001 the edit shows 12, and writing that text back on
        // the way through would change the record.
        QCOMPARE(stored("Solution").parts, (Parts{{11, count}, {17, count}, {1, 1.5}, {8, 0.75}}));
        // A count typed counts as typed.
        typeInto(dlg.EditByNum(1), "2");
        // Slot 1 now weighs by its typed 2; slot 2 must still weigh by its full stored count, not
        // by the text on the screen.
        QCOMPARE(dlg.MassEdit->text(), EditMoleMassText(23 * 2 + 35 * count + 1.5 + 16 * 0.75));
    }

    // The compound windows have a dialog frame; the divide dialog's caption
    // is empty on the screen (a blank, since an empty title shows the
    // application's name).
    void dialogFrames()
    {
        TBaseDlg base;
        TCompoundDlg compound;
        TMnozDlg divide;
        TFormSolvate wizard;
        for (QWidget *w : {static_cast<QWidget *>(&base), static_cast<QWidget *>(&compound),
                           static_cast<QWidget *>(&divide), static_cast<QWidget *>(&wizard)}) {
            const Qt::WindowFlags f = w->windowFlags();
            // This flag turns off Qt's default set of title bar hints, so the close button and
            // system menu have to be requested explicitly, as the checks below require.
            QVERIFY2(f.testFlag(Qt::CustomizeWindowHint), qPrintable(w->objectName()));
            QVERIFY(!f.testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!f.testFlag(Qt::WindowMaximizeButtonHint));
            QVERIFY(f.testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(f.testFlag(Qt::WindowSystemMenuHint));
        }
        QVERIFY(!divide.windowTitle().isEmpty());
        QVERIFY(divide.windowTitle().trimmed().isEmpty());
    }

    // The raised 3 of the density unit stands right at its unit's text in
    // both languages.
    void densityExponentAtItsUnit_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Russian") << 1;
        QTest::newRow("English") << 2;
    }
    void densityExponentAtItsUnit()
    {
        QFETCH(int, language);
        TFormSolvate f;
        f.SetItems();
        f.CB_Method->setCurrentIndex(3);
        f.CB_MethodChange();
        // The language changes after the method has been chosen, so SetLanguage has to place the
        // labels anew for the texts it sets.
        Language = language;
        f.SetLanguage();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const QFontMetrics fm(f.LabelDensity2->font());
        // The end of the drawn text, not of the label: the label may be wider than its text, and
        // the exponent would then stand apart from the unit.
        const int textEnd = f.LabelDensity2->x() + fm.horizontalAdvance(f.LabelDensity2->text());
        // One pixel is allowed for rounding in the font metrics.
        QVERIFY2(qAbs(f.LabelDensity3->x() - textEnd) <= 1,
                 qPrintable(QStringLiteral("unit ends at %1, exponent at %2").arg(textEnd).arg(f.LabelDensity3->x())));
        QCOMPARE(f.LabelDensity3->y(), f.LabelDensity2->y() - 5);
        QVERIFY(test::GrabIfAsked(f, QStringLiteral("formsolvate-density-%1").arg(language)));
    }

    // OUR.DB locked by another connection during a post: the database's
    // message shows, the window stays usable on its record, nothing is half
    // written; once the lock is gone the same action stores.
    void lockedTableDuringPost_data()
    {
        QTest::addColumn<int>("way"); // 0 move to another row, 1 OK, 2 emptied record moved off
        QTest::newRow("post by a move") << 0;
        QTest::newRow("post by OK") << 1;
        QTest::newRow("delete of an emptied record") << 2;
    }
    void lockedTableDuringPost()
    {
        QFETCH(int, way);
        TBaseDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        clickRow(dlg, "NaCl");
        if (way == 2) {
            typeInGrid(dlg, "");
            for (int i = 1; i <= 8; ++i)
                typeInto(dlg.MendEditByNum(i), "");
        } else {
            typeInto(dlg.EditByNum(2), "3");
        }
        // The edits above are pending and so not part of this list. It must be the same after the
        // failed post.
        const QStringList before = storedNames();
        {
            // The second connection lives in a block of its own because Qt wants every
            // QSqlDatabase and QSqlQuery object of a connection gone before removeDatabase is
            // called on it.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "locker");
            other.setDatabaseName(fx->file(OurDBName));
            QVERIFY(other.open());
            QSqlQuery lock(other);
            // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything. The
            // dialog's post then fails at its first write.
            QVERIFY(lock.exec("BEGIN IMMEDIATE"));
            if (way == 1)
                QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
            else
                clickRow(dlg, "H2O");
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes[0].kind, mtError);
            QVERIFY2(boxes[0].text.contains("locked"), qPrintable(boxes[0].text));
            QVERIFY(lock.exec("ROLLBACK"));
        }
        QSqlDatabase::removeDatabase("locker");
        QVERIFY(dlg.isVisible());
        QCOMPARE(storedNames(), before);
        QCOMPARE(stored("NaCl").parts, (Parts{{11, 1}, {17, 1}}));
        // The grid lists what is stored; the current row shows the record
        // being edited.
        QStringList listed = storedNames();
        // The emptied record is still stored as NaCl, but its row shows the blank name being
        // edited, so the expected list gets a blank in that place.
        if (way == 2)
            listed[listed.indexOf("NaCl")] = QString();
        QCOMPARE(gridNames(dlg), listed);
        // The record stays current as the user left it (an emptied one empty).
        checkOneRecord(dlg, way == 2 ? QString() : QString("NaCl"), way == 2 ? 0 : 11);
        QCOMPARE(dlg.Table1->state(), Table::State::Edit);
        if (way != 2) {
            QCOMPARE(dlg.EditByNum(2)->text(), QString("3"));
        }
        // From here the same action is repeated without the lock, and any box at all would be a
        // failure.
        boxes.clear();
        if (way == 1)
            QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        else
            clickRow(dlg, "H2O");
        QVERIFY(boxes.isEmpty());
        if (way == 2) {
            // The emptied record is still being edited: the move deletes it now.
            QVERIFY(!stored("NaCl").found);
            QCOMPARE(gridNames(dlg), storedNames());
        } else {
            QCOMPARE(stored("NaCl").parts, (Parts{{11, 1}, {17, 3}}));
        }
    }

    void deleteOnEmptyTable()
    {
        // The old fixture is destroyed first. Assigning the new one directly would construct it
        // while the old one still existed.
        fx.reset();
        fx = std::make_unique<test::Fixture>();
        TBaseDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.GridModel->rowCount(), 0);
        QTest::mouseClick(dlg.DelBtn, Qt::LeftButton);
        // With no record there is nothing to confirm, so Delete must not ask.
        QVERIFY(boxes.isEmpty());
        QCOMPARE(dlg.MassEdit->text(), QString("0"));
    }

    void okPostsOrStays()
    {
        TBaseDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        clickRow(dlg, "CO");
        typeInto(dlg.EditByNum(2), "nan");
        // Moving away cannot store it either: the record stays current.
        clickRow(dlg, "NaCl");
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(dlg.Table1->FieldByName("Name").AsString(), QString("CO"));
        QCOMPARE(dlg.DBGrid1->currentIndex().data().toString(), QString("CO"));
        QCOMPARE(dlg.Table1->state(), Table::State::Edit);
        // Cleared so that the box raised by OK is counted apart from the one raised by the move.
        boxes.clear();
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        // The post is refused: the window stays with the record kept.
        QCOMPARE(boxes.size(), 1);
        QVERIFY(dlg.isVisible());
        // The refused text stays in the edit for the user to correct; it is not reset to the
        // stored count.
        QCOMPARE(dlg.EditByNum(2)->text(), QString("nan"));
        typeInto(dlg.EditByNum(2), "2");
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(mrOk));
        QCOMPARE(stored("CO").parts, (Parts{{6, 1}, {8, 2}}));
    }

    void cancelDropsOnlyPending()
    {
        TBaseDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        clickRow(dlg, "CO");
        typeInto(dlg.EditByNum(2), "3");
        // This move posts the count of CO. The later Esc can take back just the edit of H2O that
        // is still pending.
        clickRow(dlg, "H2O");
        typeInto(dlg.EditByNum(1), "5");
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QCOMPARE(dlg.result(), int(mrCancel));
        QCOMPARE(stored("CO").parts, (Parts{{6, 1}, {8, 3}}));
        QCOMPARE(stored("H2O").parts, (Parts{{1, 2}, {8, 1}}));
    }

    void formulaToNameAndBack()
    {
        TBaseDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        clickRow(dlg, "H2O");
        QTest::mouseClick(dlg.InsBtn, Qt::LeftButton);
        typeInto(dlg.MendEditByNum(1), "H");
        typeInto(dlg.EditByNum(1), "2");
        // The count of O is left empty on purpose: it stands for 1, which gives H2O and not H2O1.
        typeInto(dlg.MendEditByNum(2), "O");
        QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
        QCOMPARE(dlg.Table1->FieldByName("Name").AsString(), QString("H2O"));
        // With every slot empty the name becomes empty.
        typeInto(dlg.MendEditByNum(1), "");
        typeInto(dlg.MendEditByNum(2), "");
        QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
        QCOMPARE(dlg.Table1->FieldByName("Name").AsString(), QString());
        // The 2 typed for hydrogen has gone together with its element.
        QCOMPARE(dlg.EditByNum(1)->text(), QString());
        typeInGrid(dlg, "Fe2(SO4)3");
        // typeInGrid leaves the editor open. Committing it puts the name into the record before
        // the conversion to a formula is asked for.
        dlg.DBGrid1->CommitEditor();
        QTest::mouseClick(dlg.BitBtn3, Qt::LeftButton);
        QCOMPARE(dlg.MendEditByNum(1)->text(), QString("Fe"));
        // The bracket multiplies: 4 oxygen atoms times 3 give 12.
        QCOMPARE(dlg.EditByNum(3)->text(), QString("12"));
        // 2 * 56 + 3 * 32 + 12 * 16 = 112 + 96 + 192 = 400.
        QCOMPARE(dlg.MassEdit->text(), QString("400"));
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        QCOMPARE(stored("Fe2(SO4)3").parts, (Parts{{26, 2}, {16, 3}, {8, 12}}));
    }

    void unknownSymbolHoldsTheFocus()
    {
        TBaseDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        typeInto(dlg.MendEditByNum(1), "Xx");
        // -1 marks a symbol that is not known, as distinct from 0 for an empty slot.
        QCOMPARE(dlg.MendEditByNum(1)->NumElem(), -1);
        dlg.EditByNum(4)->setFocus();
        // Retries while events are processed, because the focus may return to the faulty edit
        // after setFocus has already come back.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dlg.MendEditByNum(1)));
        // Neither OK nor a move stores the record without that element.
        const Stored before = stored("CO");
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        QVERIFY(dlg.isVisible());
        clickRow(dlg, "NaCl");
        QCOMPARE(dlg.Table1->FieldByName("Name").AsString(), QString("CO"));
        // One message for OK and one for the move. The earlier attempt to change the focus gave
        // none.
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0].text, QString("Неизвестный символ элемента: Xx."));
        QCOMPARE(stored("CO").parts, before.parts);
        // Cancel may always be reached.
        QApplication::processEvents();
        // Pending events were processed first, so a focus change still queued from the refused
        // move cannot interfere with this one.
        dlg.CancelBtn->setFocus();
        QApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dlg.CancelBtn));
        QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
        QCOMPARE(stored("CO").parts, before.parts);
    }

    // ---- divide dialog ------------------------------------------------------

    void divideByDoubleClick()
    {
        TBaseDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        clickRow(dlg, "H2SO4");
        // The counts of H2SO4 are doubled to 4, 2 and 8, so that dividing by the 2 of sulphur
        // gives back 2, 1 and 4.
        typeInto(dlg.EditByNum(1), "4");
        typeInto(dlg.EditByNum(2), "2");
        typeInto(dlg.EditByNum(3), "8");
        QString offered;
        bool editFocused = false;
        onModal([&](QWidget *w) {
            auto *m = qobject_cast<TMnozDlg *>(w);
            // Any other window is closed, since the double click would otherwise wait for it
            // without end.
            if (!m) {
                w->close();
                return;
            }
            offered = m->Edit1->text();
            editFocused = m->focusWidget() == m->Edit1;
            QTest::mouseClick(m->OKBtn, Qt::LeftButton);
        });
        QTest::mouseDClick(dlg.EditByNum(2), Qt::LeftButton);
        // The divisor offered is the count that was double-clicked, in slot 2.
        QCOMPARE(offered, QString("2"));
        QVERIFY(editFocused);
        // The limits follow from the counts 4, 2 and 8: the largest divided by 0.08 gives 100, and
        // the smallest divided by 20000 gives 0.0001.
        QCOMPARE(MinDivisor, 0.08);
        QCOMPARE(MaxDivisor, 20000.0);
        QCOMPARE(dlg.EditByNum(1)->text(), QString("2"));
        QCOMPARE(dlg.EditByNum(2)->text(), QString("1"));
        QCOMPARE(dlg.EditByNum(3)->text(), QString("4"));
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        QCOMPARE(stored("H2SO4").parts, (Parts{{1, 2}, {16, 1}, {8, 4}}));
    }

    void divideDialogRefuses_data()
    {
        // One OK click follows each typed text. answers feeds the questions in turn, and texts
        // lists every message expected over the whole row.
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("accepted");
        const QString invalid = "Неверное значение делителя";
        const QString small = "Значение делителя настолько мало, что некоторые коэффициенты могут не поместиться в "
                              "своих окошках. Все равно разделить?";
        const QString big = "Значение делителя настолько велико, что некоторые коэффициенты будут выглядеть нулями. "
                            "Все равно разделить?";
        // No answer is queued, so the box for abc gets the default OK, and still the value is not
        // taken. The message about an invalid divisor is a notice, not a question.
        QTest::newRow("invalid then good") << QStringList{"abc", "3"} << QList<int>{} << QStringList{invalid} << true;
        QTest::newRow("too small refused then taken")
            << QStringList{"2.9", "2.9"} << QList<int>{mrCancel, mrOk} << QStringList{small, small} << true;
        QTest::newRow("too big refused") << QStringList{"5001"} << QList<int>{mrCancel} << QStringList{big} << false;
        // 5000 is exactly the upper limit set below and is accepted without a question; 5001 in
        // the row above is not.
        QTest::newRow("bounds are strict") << QStringList{"5000"} << QList<int>{} << QStringList{} << true;
        // Confirmed, but the largest count would become infinite.
        QTest::newRow("confirmed into infinity")
            << QStringList{"1e-307"} << QList<int>{mrOk} << QStringList{invalid} << false;
    }
    void divideDialogRefuses()
    {
        QFETCH(QStringList, typed);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, texts);
        QFETCH(bool, accepted);
        TMnozDlg dlg;
        dlg.show();
        // The limits are globals. They are set by hand here because no compound window opened the
        // dialog.
        MinDivisor = 3;
        MaxDivisor = 5000;
        // Dividing 300 by 1e-307 would give 3e309, more than a double can hold, so the last row is
        // refused as invalid.
        DivideLargestCount = 300;
        // The fetched local variable hides the member of the same name, and the message hook reads
        // the member.
        this->answers = answers;
        for (const QString &t : typed) {
            dlg.Edit1->setText(t);
            QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        }
        QStringList seen;
        for (const MessageRequest &r : boxes)
            seen << r.text;
        QCOMPARE(seen, texts);
        QVERIFY(test::GrabIfAsked(dlg, "mnozdlg"));
        QCOMPARE(dlg.isVisible(), !accepted);
        if (accepted)
            QCOMPARE(dlg.result(), int(mrOk));
        else
            QCOMPARE(dlg.Edit1->selectedText(), dlg.Edit1->text());
        // A global as well; cleared so that later tests do not inherit the 300.
        DivideLargestCount = 0;
    }

    // ---- solution wizard ----------------------------------------------------

    void wizardMakesANewRecordOnAStoredCompound()
    {
        TBaseDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        clickRow(dlg, "H2O");
        onModal([](QWidget *w) {
            auto *f = qobject_cast<TFormSolvate *>(w);
            QVERIFY(f);
            f->CB_Substantion->setCurrentIndex(f->CB_Substantion->findText("NaCl"));
            QCOMPARE(f->CB_Solv->currentText(), QString("H2O"));
            f->CB_Method->setCurrentIndex(0);
            f->CB_MethodChange();
            typeInto(f->EditMain, "0.1");
            QTest::mouseClick(f->OKBtn, Qt::LeftButton);
        });
        QTest::mouseClick(dlg.BitBtn2, Qt::LeftButton);
        QCOMPARE(dlg.Table1->state(), Table::State::Insert);
        // The name records the recipe: fraction 0.1 of NaCl and the remaining 0.9 of H2O.
        QCOMPARE(dlg.Table1->FieldByName("Name").AsString(), QString("Раствор 0.1(NaCl)+0.9(H2O)"));
        // Slots 1 and 2 hold Na and Cl at 0.1 each. Slot 3 is hydrogen, 0.9 * 2 = 1.8, and oxygen
        // follows with 0.9.
        QCOMPARE(dlg.EditByNum(3)->text(), QString("1.8"));
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        // The wizard was opened on the H2O record, which must remain as it was; the solution goes
        // into a new one.
        QCOMPARE(stored("H2O").parts, (Parts{{1, 2}, {8, 1}}));
        const Stored s = stored("Раствор 0.1(NaCl)+0.9(H2O)");
        QVERIFY(s.found);
        QCOMPARE(s.parts.size(), 4);
        QCOMPARE(s.parts[0].first, 11);
        // Compared with a tolerance, since 1.8 is computed from the fraction and need not match
        // the literal to the last bit.
        QVERIFY(qFuzzyCompare(s.parts[2].second, 1.8));
    }

    void wizardWholeFractionInTheNewCompoundDialog()
    {
        TCompoundDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The name is typed before the wizard runs and has to survive it; the record is looked up
        // under this name at the end.
        typeInto(dlg.DBEdit1, "Чистый NaCl");
        onModal([](QWidget *w) {
            auto *f = qobject_cast<TFormSolvate *>(w);
            QVERIFY(f);
            f->CB_Substantion->setCurrentIndex(f->CB_Substantion->findText("NaCl"));
            f->CB_Method->setCurrentIndex(0);
            // A fraction of 1 leaves nothing for the solvent.
            typeInto(f->EditMain, "1");
            QTest::mouseClick(f->OKBtn, Qt::LeftButton);
        });
        QTest::mouseClick(dlg.BitBtn2, Qt::LeftButton);
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        // No solvent slots with count 0 that the save would turn into 1.
        QCOMPARE(stored("Чистый NaCl").parts, (Parts{{11, 1}, {17, 1}}));
    }

    void cancelAfterTheToolsStoresNothing()
    {
        const int before = stored("H2O").count;
        TCompoundDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        onModal([](QWidget *w) {
            auto *f = qobject_cast<TFormSolvate *>(w);
            if (!f) {
                w->close();
                return;
            }
            f->CB_Substantion->setCurrentIndex(f->CB_Substantion->findText("NaCl"));
            f->CB_Method->setCurrentIndex(0);
            typeInto(f->EditMain, "0.5");
            QTest::mouseClick(f->OKBtn, Qt::LeftButton);
        });
        QTest::mouseClick(dlg.BitBtn2, Qt::LeftButton);
        QCOMPARE(dlg.EditByNum(1)->text(), QString("0.5"));
        // A count of 0 offers nothing to divide by: no dialog opens.
        bool divideOpened = false;
        // onModal would fail the test when no window is open, which is the expected case here.
        // This timer merely notes a window and closes it, so that the double click can return.
        QTimer::singleShot(0, [&divideOpened] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                divideOpened = true;
                w->close();
            }
        });
        QTest::mouseDClick(dlg.EditByNum(6), Qt::LeftButton);
        // Makes the timer fire now if it has not yet. Left pending, it would go off in the next
        // modal window and close that one.
        QApplication::processEvents();
        QVERIFY(!divideOpened);
        onModal([](QWidget *w) {
            if (auto *m = qobject_cast<TMnozDlg *>(w))
                QTest::mouseClick(m->OKBtn, Qt::LeftButton);
            else
                w->close();
        });
        QTest::mouseDClick(dlg.EditByNum(1), Qt::LeftButton);
        // The divisor offered is the count itself, so 0.5 / 0.5 = 1.
        QCOMPARE(dlg.EditByNum(1)->text(), QString("1"));
        QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
        QCOMPARE(stored("H2O").count, before);
    }

    void wizardChecksAndSelections()
    {
        // The element numbers are chosen for their overlap. With KLMNO this compound shares 3 and
        // 4, which makes 8 different elements; with FGHIJ it shares only 3, which makes 9.
        fx->addCompound("ABCDE", {{3, 1}, {4, 1}, {5, 1}, {9, 1}, {10, 1}});
        fx->addCompound("FGHIJ", {{12, 1}, {13, 1}, {14, 1}, {15, 1}, {3, 1}});
        fx->addCompound("KLMNO", {{3, 1}, {4, 1}, {18, 1}, {20, 1}, {21, 1}});
        TFormSolvate f;
        f.SetItems();
        QCOMPARE(f.CB_Solv->currentText(), QString("H2O"));
        QCOMPARE(f.CB_Method->currentIndex(), 0);
        // isVisible is false for every child of a window not yet shown, so isVisibleTo supplies
        // the real check: the edit would stay hidden even when the form appears.
        QVERIFY(!f.EditDensity->isVisible() && !f.EditDensity->isVisibleTo(&f));
        // Exact case first: Co is cobalt, CO carbon monoxide.
        f.CB_Substantion->setCurrentIndex(f.CB_Substantion->findText("Co", Qt::MatchExactly | Qt::MatchCaseSensitive));
        f.CB_Solv->setCurrentIndex(f.CB_Solv->findText("CO", Qt::MatchExactly | Qt::MatchCaseSensitive));
        // Called again to refill the lists. The selections have to survive, and a search that
        // ignored case could swap Co and CO.
        f.SetItems();
        QCOMPARE(f.CB_Substantion->currentText(), QString("Co"));
        QCOMPARE(f.CB_Solv->currentText(), QString("CO"));
        // 8 elements together pass, 9 are refused when the choice is made.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.CB_Substantion->setCurrentIndex(f.CB_Substantion->findText("ABCDE"));
        f.CB_Solv->setCurrentIndex(f.CB_Solv->findText("KLMNO"));
        Q_EMIT f.CB_Solv->changed();
        QVERIFY(boxes.isEmpty());
        f.CB_Solv->showPopup();
        // While the list is dropped down the user is still browsing, so a change to the 9-element
        // pair must not bring the message yet. It comes once, when the list closes.
        QVERIFY(f.CB_Solv->Dropped());
        f.CB_Solv->setCurrentIndex(f.CB_Solv->findText("FGHIJ"));
        Q_EMIT f.CB_Solv->changed();
        QVERIFY(boxes.isEmpty());
        f.CB_Solv->hidePopup();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QString("Раствор содержит элементов больше, чем можно записать в БД"));
        QCOMPARE(boxes[0].helpContext, 71259);
        typeInto(f.EditMain, "0.5");
        QTest::mouseClick(f.OKBtn, Qt::LeftButton);
        // OK repeats the check, so the message that appeared when the list closed cannot simply be
        // passed over.
        QCOMPARE(boxes.size(), 2);
        QVERIFY(f.isVisible());
        // The method's inputs show as it asks for them; switching the language keeps it.
        f.CB_Method->setCurrentIndex(4);
        f.CB_MethodChange();
        QVERIFY(f.EditDensity->isVisible());
        QVERIFY(!f.EditEq->isVisible());
        QCOMPARE(f.LabelMain->text(), QString("Молярность"));
        Language = LanguageEnglish;
        f.SetLanguage();
        // The texts of the list are replaced, but the chosen method stays the same one under its
        // English name.
        QCOMPARE(f.CB_Method->currentText(), QString("Molarity"));
        QCOMPARE(f.windowTitle(), QString("Creating a solution record"));
        f.CB_Method->setCurrentIndex(3);
        f.CB_MethodChange();
        QVERIFY(f.EditEq->isVisible());
        QVERIFY(test::GrabIfAsked(f, "formsolvate-en"));
        Language = LanguageRussian;
        f.reject();
    }

    void wizardKeepsItsInputs()
    {
        {
            auto conf = fx->open(ConfigDBName);
            conf->InsertRecord(101);
            conf->Edit();
            // A value in the same record that the wizard writes to but does not own. It has to be
            // intact afterwards, as has the Compound text of record 103.
            conf->FieldByName("Koeff").setAsString("2");
            conf->Post();
            conf->InsertRecord(103);
            conf->Edit();
            conf->FieldByName("Compound").setAsString("+---------------");
            conf->Post();
        }
        {
            // The block matters: the inputs are saved when the form is destroyed, so the checks
            // can come only after its end.
            TFormSolvate f;
            f.SetItems();
            f.CB_Substantion->setCurrentIndex(f.CB_Substantion->findText("NaOH"));
            f.CB_Method->setCurrentIndex(4);
            // Switched while the form is open, so that the method is saved under its English name
            // and later has to be recognised in the Russian list.
            Language = LanguageEnglish;
            f.SetLanguage();
            f.EditMain->setText("1,5");
            f.EditDensity->setText("1.05");
            // The value is kept in LastLine as an integer. 2.5 is not a whole number, so 0 is
            // stored and the edit comes back empty.
            f.EditEq->setText("2.5");
        }
        auto conf = fx->open(ConfigDBName);
        QVERIFY(conf->FindKey({101}));
        QCOMPARE(conf->FieldByName("Koeff").AsString(), QString("2"));
        QCOMPARE(conf->FieldByName("Compound").AsString(), QString("NaOH"));
        // Kept as typed, with its comma, and not converted to a number.
        QCOMPARE(conf->FieldByName("Mass").AsString(), QString("1,5"));
        QVERIFY(conf->FindKey({102}));
        QCOMPARE(conf->FieldByName("Compound").AsString(), QString("H2O"));
        QCOMPARE(conf->FieldByName("LastLine").AsInteger(), 0);
        QVERIFY(conf->FindKey({103}));
        QCOMPARE(conf->FieldByName("Compound").AsString(), QString("+---------------"));
        QCOMPARE(conf->FieldByName("Mass").AsString(), QString("Molarity"));
        // Closes the table before the next form reads the same records.
        conf.reset();
        // Restored in the Russian list, from the English name.
        Language = LanguageRussian;
        TFormSolvate again;
        QCOMPARE(again.CB_Method->currentText(), QString("Молярность"));
        QCOMPARE(again.EditMain->text(), QString("1,5"));
        QCOMPARE(again.EditEq->text(), QString());
    }

    void wizardNeverOpenedKeepsItsInputs()
    {
        {
            auto conf = fx->open(ConfigDBName);
            conf->InsertRecord(101);
            conf->Edit();
            conf->FieldByName("Compound").setAsString("NaOH");
            conf->Post();
            conf->InsertRecord(102);
            conf->Edit();
            conf->FieldByName("Compound").setAsString("CO");
            // A whole number in LastLine comes back as the text of EditEq; compare the 0 left by
            // 2.5 in the test above.
            conf->FieldByName("LastLine").setAsInteger(2);
            conf->Post();
        }
        // Created and destroyed without SetItems, so its lists were not filled. Saving such a form
        // as it stands would wipe the stored compounds.
        delete new TFormSolvate;
        TFormSolvate f;
        // Available before SetItems is called: the constructor restores the edits, while the
        // compound choices are checked after the lists are filled.
        QCOMPARE(f.EditEq->text(), QString("2"));
        f.SetItems();
        QCOMPARE(f.CB_Substantion->currentText(), QString("NaOH"));
        QCOMPARE(f.CB_Solv->currentText(), QString("CO"));
    }
};

// Supplies main with a QApplication, which widgets need. The include that follows brings in the
// meta-object code, required because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(TstCompoundDialogs)
#include "tst_compounddialogs.moc"
