// The main window with the compound windows joined: the database item and
// the new-compound entry open them, and what they store shows in the
// equation at once (renamed, recomposed, deleted, added).
#include "calculator/mainwindowharness.h"
#include "calculator/compoundwindows.h"
#include "database/basedlg.h"
#include "database/compounddlg.h"
#include "database/compoundgrid.h"
#include "database/dbedit.h"
#include "database/formsolvate.h"
#include "database/mnozdlg.h"
#include "database/solvatemath.h"
#include "controls/dbmendedit.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace vx;
using namespace vx::test;

namespace {

// Finds the row by the text of its first column and clicks the middle of that cell, so the
// selection changes as it would for a user. The first match wins; a name that is not in the grid
// leaves the selection as it was, without failing the test.
void selectRow(TBaseDlg *dlg, const QString &name)
{
    for (int r = 0; r < dlg->GridModel->rowCount(); ++r) {
        const QModelIndex at = dlg->GridModel->index(r, 0);
        if (at.data().toString() == name) {
            QTest::mouseClick(dlg->DBGrid1->viewport(), Qt::LeftButton, {}, dlg->DBGrid1->visualRect(at).center());
            return;
        }
    }
}

// Runs `act` on the database window the database item opens.
void inDatabaseWindow(TFormJustOne *main, std::function<void(TBaseDlg *)> act)
{
    // Queued before the trigger because the item opens a modal window, and the call does not
    // return until that window closes; the timer fires inside the window's own event loop. `act`
    // is captured by value, so it stays valid whenever the timer runs.
    QTimer::singleShot(0, [act] {
        auto *dlg = qobject_cast<TBaseDlg *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        act(dlg);
        // Closes the window if `act` left it open, since otherwise the trigger below would never
        // return.
        if (dlg->isVisible())
            QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
    });
    main->MenuItem("N1")->trigger();
}

} // namespace

// Each test gets its own harness holding a solved water equation. A failed check in init() makes
// Qt Test skip the test function that follows.
class TstMainWindowDatabase : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowHarness> h;

private slots:
    void init()
    {
        h = std::make_unique<MainWindowHarness>();
        RestoreCompoundWindows();
        h->fixture->addFormula("H2");
        h->fixture->addFormula("O2");
        h->fixture->addFormula("H2O");
        h->open();
        h->setAuto(true);
        h->chooseWater();
        QCOMPARE(h->koeff(1), QString("2"));
        QCOMPARE(h->koeff(9), QString("2"));
    }
    void cleanup() { h.reset(); }

    void databaseItemIsAvailable() { QVERIFY(h->window->MenuItem("N1")->isEnabled()); }

    void recomposedShowsAtOnce()
    {
        inDatabaseWindow(h->window, [](TBaseDlg *dlg) {
            selectRow(dlg, "H2O");
            MainWindowHarness::type(dlg->EditByNum(2), "2");
        });
        // Hydrogen peroxide now: 1 H2 + 1 O2 = 1 "H2O".
        QCOMPARE(h->CB(9)->currentText(), QString("H2O"));
        // Both coefficients drop from 2 to 1. Oxygen's is 1 before and after, so it would prove
        // nothing here.
        QCOMPARE(h->koeff(1), QString("1"));
        QCOMPARE(h->koeff(9), QString("1"));
    }

    void renamedAndDeletedShowAtOnce()
    {
        inDatabaseWindow(h->window, [](TBaseDlg *dlg) {
            selectRow(dlg, "O2");
            dlg->DelBtn->click();
            // The row is looked up again by name after the deletion, because setData below writes
            // to whatever index is current.
            selectRow(dlg, "H2O");
            // The grid's editor hands the typed name to the model.
            dlg->GridModel->setData(dlg->DBGrid1->currentIndex(), QStringLiteral("HOH"), Qt::EditRole);
        });
        QVERIFY(!h->window->CompoundItems().contains("O2"));
        QVERIFY(!h->window->CompoundItems().contains("H2O"));
        QVERIFY(h->window->CompoundItems().contains("HOH"));
        QCOMPARE(h->CB(2)->currentIndex(), 0);
        // A renamed compound is not followed to its new name: the line that held H2O goes back to
        // the blank entry, just as the line of the deleted O2 does.
        QCOMPARE(h->CB(9)->currentIndex(), 0);
    }

    void languageSwitchReachesTheWizardAndTheDivider()
    {
        FormSolvate = new TFormSolvate;
        MnozDlg = new TMnozDlg;
        // A method is chosen before the switch so that the checks show the selection surviving
        // while its text is translated, in both directions.
        FormSolvate->CB_Method->setCurrentIndex(MethodMolarity);
        h->window->MenuItem("NEnglish")->trigger();
        QCOMPARE(FormSolvate->windowTitle(), QString("Creating a solution record"));
        QCOMPARE(FormSolvate->CB_Method->currentText(), QString("Molarity"));
        QCOMPARE(MnozDlg->Label1->text(), QString("Divide all coefficients by"));
        h->window->MenuItem("NRussian")->trigger();
        QCOMPARE(FormSolvate->CB_Method->currentText(), QString("Молярность"));
        QCOMPARE(MnozDlg->Label1->text(), QString("Разделить все коэффициенты на"));
        delete MnozDlg;
        MnozDlg = nullptr;
        delete FormSolvate;
    }

    void newCompoundEntryStoresAndSelects()
    {
        // Must be queued first, as choosing the entry opens the modal compound window.
        QTimer::singleShot(0, [] {
            auto *dlg = qobject_cast<TCompoundDlg *>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            MainWindowHarness::type(dlg->DBEdit1, "O3");
            QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
        });
        h->choose(10, NewCompoundEntry(1));
        QCOMPARE(h->CB(10)->currentText(), QString("O3"));
        QVERIFY(h->window->CompoundItems().contains("O3"));
        // The new compound sits at the same index in the next line's list, so the lists stay in
        // step and not just the line that asked for it.
        QCOMPARE(h->CB(11)->findText("O3"), h->CB(10)->currentIndex());
        // Cancel stores nothing and returns the line to the blank entry.
        QTimer::singleShot(0, [] {
            if (auto *dlg = qobject_cast<TCompoundDlg *>(QApplication::activeModalWidget()))
                QTest::keyClick(dlg, Qt::Key_Escape);
        });
        h->choose(11, NewCompoundEntry(1));
        QCOMPARE(h->CB(11)->currentIndex(), 0);
        // Four compounds (H2, O2, H2O, O3) plus the blank and new-compound entries; a cancelled
        // window that still stored something would make it seven.
        QCOMPARE(h->window->CompoundItems().size(), 6);
    }
};

QTEST_MAIN(TstMainWindowDatabase)
#include "tst_mainwindowdatabase.moc"
