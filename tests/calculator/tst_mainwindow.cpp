// The main window driven as a user would: compounds, coefficients, masses,
// locks, verdicts and their windows.

#include "calculator/masses.h"
#include "calculator/typinglimit.h"
#include "controls/compoundcombolist.h"
#include "engine/gauss.h"
#include "common/grab.h"
#include "mainwindowharness.h"

#include <QDir>

using namespace vx;
using namespace vx::test;

class TestMainWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowHarness> h;

private Q_SLOTS:
    // The catalogue goes in before the window opens, so that the compound lists hold it from the
    // start. Compounds added later appear once the lists are filled again.
    void init()
    {
        h = std::make_unique<MainWindowHarness>();
        AddReactionCatalog(*h->fixture);
        h->open();
    }
    // Whatever a test did, the window must have come to rest: no wait cursor left on the stack and
    // Busy cleared.
    void cleanup()
    {
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        if (h->window)
            QVERIFY(!h->window->Busy);
        h.reset();
    }

    void controlsAndLists()
    {
        TFormJustOne *w = h->window;
        for (int i = 1; i <= 16; ++i) {
            QCOMPARE(w->FindComp(QString("K%1").arg(i)), h->K(i));
            QCOMPARE(w->FindComp(QString("E%1").arg(i)), h->E(i));
            QCOMPARE(w->FindComp(QString("MendKeyComboBox%1").arg(i)), h->CB(i));
            QVERIFY(TypingLimit::of(h->K(i)));
            QCOMPARE(TypingLimit::of(h->K(i))->limit(), 8);
            // One list for all sixteen boxes.
            QCOMPARE(h->CB(i)->model(), h->CB(1)->model());
            // The line number must be the same from whichever of a line's three controls it is
            // asked; 0 means a control that belongs to no line.
            QCOMPARE(w->GetLineNumber(h->K(i)), i);
            QCOMPARE(w->GetLineNumber(h->E(i)), i);
            QCOMPARE(w->GetLineNumber(h->CB(i)), i);
        }
        QCOMPARE(w->GetLineNumber(w->AutoKoeff), 0);
        QCOMPARE(w->GetLineNumber(w->LabelSingle), 0);
        // Lookup minds the case: "K1" is found above, "k1" is not.
        QVERIFY(w->FindComp("k1") == nullptr);
        const QStringList items = w->CompoundItems();
        QCOMPARE(items.at(0), QString("  "));
        QCOMPARE(items.at(1), QString("Новое соединение"));
        // The first two entries are fixed, the blank one and the one for a new compound, so only
        // what follows is sorted. Sorting it again must change nothing.
        QStringList names = items.mid(2);
        QCOMPARE(names, CompoundList::SortedNames(names));
        QVERIFY(names.contains("K3[Fe(CN)6]"));
        QCOMPARE(h->CB(1)->currentIndex(), 0);
        // The database and print windows are not part of the program yet.
        for (const char *name : {"N1", "N2", "NFprint", "NFonts"})
            QVERIFY2(!w->MenuItem(name)->isEnabled(), name);
        for (const char *name : {"NRussian", "NEnglish", "NFmain", "NFsubheaders", "N3", "About1"})
            QVERIFY2(w->MenuItem(name)->isEnabled(), name);
        // These two entries depend on whether the build has web support, so they are compared with
        // the flag rather than with a fixed state.
        QCOMPARE(w->MenuItem("WWW1")->isEnabled(), WebAvailable);
        QCOMPARE(w->MenuItem("Quest1")->isEnabled(), WebAvailable);
        QVERIFY(w->MenuItem("N4")->isEnabled());
        QVERIFY(w->MenuItem("Exit1")->isEnabled());
        QCOMPARE(w->MenuItem("N1")->text(), QString("БД о соединениях"));
        QCOMPARE(w->windowTitle(), QString("Vobrenix - Vobrenix v.2.2"));
        QVERIFY(w->centralWidget()->width() >= 632);
    }

    void waterWithMasses()
    {
        h->setAuto(true);
        QCOMPARE(h->window->LabelSingle->text(), QString("Решение отсутствует"));
        h->chooseWater();
        QCOMPARE(h->koeff(1), QString("2"));
        QCOMPARE(h->koeff(2), QString("1"));
        QCOMPARE(h->koeff(9), QString("2"));
        QCOMPARE(h->window->LabelSingle->text(), QString("Решение единственно"));
        QCOMPARE(TextColor(h->window->LabelSingle), clWindowText);
        for (int i : {1, 2, 9})
            QCOMPARE(BackgroundColor(h->K(i)), clWhite);

        // Masses go as coefficient times molar mass, here 2*2 : 1*32 : 2*18, so 4 of hydrogen
        // gives 32 of oxygen and 36 of water. The typed "4" stays as typed; the computed masses
        // get five decimals.
        h->type(h->E(1), "4");
        QCOMPARE(BackgroundColor(h->E(1)), clYellow);
        QCOMPARE(h->window->Model().LastLine(), 1);
        QCOMPARE(h->mass(1), QString("4"));
        QCOMPARE(h->mass(2), QString("32.00000"));
        QCOMPARE(h->mass(9), QString("36.00000"));
        // A line without a compound gets no mass.
        QCOMPARE(h->mass(3), QString());
        QCOMPARE(h->window->LabelBalance->text(), QString("Материальный баланс ПОЛНЫЙ"));
        QCOMPARE(TextColor(h->window->LabelBalance), clWindowText);

        // Typing into another complete line moves the mark; "-" on the way
        // to a negative number stays in the edit.
        h->type(h->E(9), "-");
        QCOMPARE(h->mass(9), QString("-"));
        QCOMPARE(h->window->Model().LastLine(), 1);
        QCOMPARE(h->mass(2), QString("32.00000"));
        // The text is now "-9", a quarter of 36 with the sign turned, so 4 and 32 become -1 and
        // -8. The yellow mark moves with LastLine.
        QTest::keyClicks(h->E(9), "9");
        QCOMPARE(h->window->Model().LastLine(), 9);
        QCOMPARE(BackgroundColor(h->E(9)), clYellow);
        QCOMPARE(BackgroundColor(h->E(1)), clWindow);
        QCOMPARE(h->mass(1), QString("-1.00000"));
        QCOMPARE(h->mass(2), QString("-8.00000"));
        // A comma on the way to a decimal number stays too.
        h->type(h->E(9), "0,");
        QCOMPARE(h->mass(9), QString("0,"));
        // Continues the text to "0,9". The comma counts as a decimal sign: 0.9 / 36 = 0.025, and
        // 0.025 * 4 = 0.1.
        QTest::keyClicks(h->E(9), "9");
        QCOMPARE(h->mass(1), QString("0.10000"));
        QVERIFY(h->boxes.isEmpty());
    }

    void massRefusedOnIncompleteLine()
    {
        h->choose(1, "H2");
        h->type(h->K(1), "1");
        h->type(h->E(1), "2");
        QCOMPARE(h->window->Model().LastLine(), 1);
        h->type(h->E(3), "5");
        QCOMPARE(h->boxes.size(), 1);
        QCOMPARE(h->boxes[0].kind, mtError);
        QCOMPARE(h->boxes[0].buttons, MsgButtons(mbOK));
        QCOMPARE(h->boxes[0].helpContext, 71252);
        QCOMPARE(h->boxes[0].text, QString("Нельзя задавать массу, если не заданы соединение и/или коэффициент "
                                           "уравнения при соединени"));
        QCOMPARE(h->mass(3), QString());
        QCOMPARE(h->window->Model().LastLine(), 1);
        QCOMPARE(BackgroundColor(h->E(1)), clYellow);
        // A line with a compound but coefficient 0 refuses as well.
        h->choose(2, "O2");
        // Zero counts as no coefficient, since no mass ratio can be formed from it.
        h->type(h->K(2), "0");
        h->type(h->E(2), "1");
        QCOMPARE(h->boxes.size(), 2);
        QCOMPARE(h->mass(2), QString());
    }

    void lockAndFreeThroughPopup()
    {
        h->setAuto(true);
        h->chooseWater();
        // Both flags start opposite to what is expected, so they pass only if popupChoose really
        // sets them.
        bool fix = false, free = true;
        h->popupChoose(1, true, &fix, &free);
        QVERIFY(fix);
        QVERIFY(!free);
        QCOMPARE(BackgroundColor(h->K(1)), clAqua);
        QCOMPARE(h->koeff(1), QString("2"));
        QCOMPARE(h->koeff(9), QString("2"));
        // A locked coefficient can still be edited, and the free ones follow it: 4 H2 + 2 O2 = 4
        // H2O.
        h->type(h->K(1), "4");
        QCOMPARE(h->koeff(2), QString("2"));
        QCOMPARE(h->koeff(9), QString("4"));
        QCOMPARE(h->window->LabelSingle->text(), QString("Решение единственно"));

        // Typing into a free coefficient locks it.
        h->type(h->K(9), "1");
        QCOMPARE(BackgroundColor(h->K(9)), clAqua);
        QCOMPARE(h->window->LabelSingle->text(), QString("Решение отсутствует"));
        QCOMPARE(TextColor(h->window->LabelSingle), clRed);

        h->popupChoose(9, false, &fix, &free);
        QVERIFY(!fix);
        QVERIFY(free);
        QCOMPARE(BackgroundColor(h->K(9)), clWhite);
        QCOMPARE(h->koeff(9), QString("4"));
        h->popupChoose(1, false);
        // With no lock left the solution falls back to the smallest whole numbers.
        QCOMPARE(h->koeff(1), QString("2"));
        QCOMPARE(h->koeff(2), QString("1"));
        QCOMPARE(h->koeff(9), QString("2"));
    }

    // An emptied locked coefficient takes no part; it is not a fixed line
    // with an empty constant column.
    void emptiedLockedCoefficient()
    {
        h->setAuto(true);
        h->choose(1, "H2");
        h->choose(2, "O2");
        h->choose(3, "CO2");
        h->choose(9, "H2O");
        QCOMPARE(h->koeff(3), QString()); // carbon is on one side only
        // Typing locks the line at 3. Its carbon has no partner among the products, so the whole
        // equation fails.
        h->type(h->K(3), "3");
        QCOMPARE(h->window->LabelSingle->text(), QString("Решение отсутствует"));
        h->type(h->K(3), "");
        // Emptying the edit does not free the line: the colour still shows the lock, but the other
        // three lines are solved as if it were absent.
        QCOMPARE(BackgroundColor(h->K(3)), clAqua);
        QCOMPARE(h->koeff(3), QString());
        QCOMPARE(h->koeff(1), QString("2"));
        QCOMPARE(h->koeff(2), QString("1"));
        QCOMPARE(h->koeff(9), QString("2"));
        QCOMPARE(h->window->LabelSingle->text(), QString("Решение единственно"));
        // Only the locked line left: there is nothing to solve.
        h->popupChoose(1, true);
        h->popupChoose(2, true);
        h->popupChoose(9, true);
        h->type(h->K(1), "");
        QCOMPARE(h->koeff(1), QString());
        QCOMPARE(h->koeff(2), QString("1"));
        QCOMPARE(h->window->LabelSingle->text(), QString("Решение отсутствует"));
    }

    // The limit of eight characters holds for typing only: a solved
    // coefficient keeps all its digits, or the masses and the balance would
    // be computed from a cut number.
    void longSolvedCoefficientNotCut()
    {
        h->setAuto(true);
        h->chooseWater();
        // This text has exactly eight characters and may be typed. Doubled it gives 13.333334,
        // which has nine, so the solver's result exceeds the typing limit.
        h->type(h->K(2), "6.666667");
        QCOMPARE(h->koeff(1), QString("13.333334"));
        QCOMPARE(h->koeff(9), QString("13.333334"));
        QCOMPARE(h->window->LabelBalance->text(), QString("Материальный баланс ПОЛНЫЙ"));
        // Saved and restored whole.
        h->restart();
        QCOMPARE(h->koeff(1), QString("13.333334"));
        QCOMPARE(h->window->LabelBalance->text(), QString("Материальный баланс ПОЛНЫЙ"));
        // Typing adds nothing to a text at or above the limit; deleting works.
        h->K(1)->setFocus();
        // The cursor goes to the end without selecting; over a selection the key would replace the
        // text instead of being refused.
        h->K(1)->end(false);
        QTest::keyClicks(h->K(1), "5");
        QCOMPARE(h->koeff(1), QString("13.333334"));
        // A refused key must not count as an edit either, or the coefficient would turn from free
        // to locked.
        QCOMPARE(BackgroundColor(h->K(1)), clWhite);
        // Nine characters become eight, which is still the limit, so the "5" typed next is refused
        // again.
        QTest::keyClick(h->K(1), Qt::Key_Backspace);
        QCOMPARE(h->koeff(1), QString("13.33333"));
        QTest::keyClicks(h->K(1), "5");
        QCOMPARE(h->koeff(1), QString("13.33333"));
        // The ninth digit is dropped and the first eight stay.
        h->type(h->K(2), "123456789");
        QCOMPARE(h->koeff(2), QString("12345678"));
    }

    // A solution found before the box was switched off is not kept.
    void autoSwitchSolvesAnew()
    {
        h->setAuto(true);
        h->chooseWater();
        QCOMPARE(h->koeff(9), QString("2"));
        h->setAuto(false);
        QCOMPARE(h->window->LabelSingle->text(), QString());
        // With the box off, oxygen keeps its 1 although the equation no longer balances.
        h->type(h->K(1), "6");
        QCOMPARE(h->koeff(2), QString("1"));
        h->setAuto(true);
        // The 6 typed meanwhile is respected like a lock, and the others are solved from it: 6 H2
        // + 3 O2 = 6 H2O.
        QCOMPARE(h->koeff(1), QString("6"));
        QCOMPARE(h->koeff(2), QString("3"));
        QCOMPARE(h->koeff(9), QString("6"));
    }

    void unknownCompoundGetsNoCoefficient()
    {
        h->setAuto(true);
        h->chooseWater();
        h->type(h->K(3), "7");
        h->popupChoose(3, false);
        QCOMPARE(h->koeff(3), QString());
    }

    // Reactants and products are written "name" or "name:coefficient". The label columns give the
    // expected element lists and which of the two explanations is shown.
    void noSolutionWindow_data()
    {
        QTest::addColumn<QStringList>("reactants");
        QTest::addColumn<QStringList>("products");
        QTest::addColumn<QString>("label2");
        QTest::addColumn<QString>("label4");
        QTest::addColumn<bool>("label5");
        QTest::addColumn<bool>("label6");
        // Sodium and chlorine occur only on the left, hydrogen and oxygen only on the right, so
        // each side gets its list.
        QTest::newRow("nothing shared") << QStringList{"NaCl"} << QStringList{"H2O"} << "Na, Cl" << "H, O"
                                        << false << false;
        // Both sides have the same elements, so the lists are empty, but H:O is 2:1 on one side
        // and 1:1 on the other and no coefficients can make them agree.
        QTest::newRow("valence") << QStringList{"H2O"} << QStringList{"H2O2"} << "" << "" << true << false;
        // Solvable without the locks, but 2 H2 needs 2 H2O and water is held at 1.
        QTest::newRow("locked") << QStringList{"H2:2", "O2"} << QStringList{"H2O:1"} << "" << "" << false << true;
    }
    void noSolutionWindow()
    {
        QFETCH(QStringList, reactants);
        QFETCH(QStringList, products);
        QFETCH(QString, label2);
        QFETCH(QString, label4);
        QFETCH(bool, label5);
        QFETCH(bool, label6);
        h->setAuto(true);
        // Typing a coefficient also locks it, which is how the "locked" row gets its fixed values.
        auto fill = [this](int first, const QStringList &list) {
            for (int i = 0; i < list.size(); ++i) {
                const QStringList parts = list[i].split(':');
                h->choose(first + i, parts[0]);
                if (parts.size() > 1)
                    h->type(h->K(first + i), parts[1]);
            }
        };
        fill(1, reactants);
        fill(9, products);
        QCOMPARE(h->window->LabelSingle->text(), QString("Решение отсутствует"));
        TFormSolution *s = FormSolution;
        // The click opens a modal window and returns only after it closes, so the checks run from
        // inside. Their failures leave just the lambda; the result tells whether the window
        // appeared at all.
        const bool seen = InspectModal(s, [this] { QTest::mouseClick(h->window->LabelSingle, Qt::LeftButton); }, [&] {
            QCOMPARE(s->Label2->text(), label2);
            QCOMPARE(s->Label4->text(), label4);
            QCOMPARE(s->Label1->isVisible(), !label2.isEmpty());
            QCOMPARE(s->Label3->isVisible(), !label4.isEmpty());
            QCOMPARE(s->Label5->isVisible(), label5);
            QCOMPARE(s->Label6->isVisible(), label6);
            test::GrabIfAsked(*s, QString("FormSolution-%1").arg(QTest::currentDataTag()));
        });
        QVERIFY(seen);
    }

    void verdictClicksOpenNothingElse()
    {
        bool opened = false;
        // These timers fire as soon as an event loop runs, including that of a window opened by
        // mistake. They note it and reject the window, so the test fails instead of hanging.
        QTimer::singleShot(0, FormSolution, [&] {
            opened = FormSolution->isVisible();
            FormSolution->reject();
        });
        QTimer::singleShot(0, FormBalance, [&] {
            opened = opened || FormBalance->isVisible();
            FormBalance->reject();
        });
        // Automatic coefficients off: empty verdict.
        QTest::mouseClick(h->window->LabelSingle, Qt::LeftButton);
        h->setAuto(true);
        h->chooseWater();
        QTest::mouseClick(h->window->LabelSingle, Qt::LeftButton);
        QTest::mouseClick(h->window->LabelBalance, Qt::LeftButton);
        // Lets the timers run before the function ends, as they hold a reference to the local
        // opened.
        QTest::qWait(20);
        QVERIFY(!opened);
    }

    void balanceWindow()
    {
        // Two lines with the same compound count together: 8 hydrogen atoms on the left and none
        // on the right. Label2 lists the elements that do not balance, Label4 those that do.
        h->choose(1, "H2");
        h->choose(2, "H2");
        h->type(h->K(1), "2");
        h->type(h->K(2), "2");
        QCOMPARE(h->window->LabelBalance->text(), QString("Материальный баланс НЕПОЛНЫЙ"));
        QCOMPARE(TextColor(h->window->LabelBalance), clRed);
        TFormBalance *b = FormBalance;
        bool seen = InspectModal(b, [this] { QTest::mouseClick(h->window->LabelBalance, Qt::LeftButton); }, [&] {
            QCOMPARE(b->Label2->text(), QString("H"));
            QCOMPARE(b->Label4->text(), QString());
            QVERIFY(!b->Label3->isVisible());
            QVERIFY(b->Label1->isVisible());
        });
        QVERIFY(seen);
        h->choose(3, "O2");
        h->type(h->K(3), "1");
        h->choose(9, "H2O");
        // Hydrogen now balances, 8 on each side, while oxygen has 2 atoms against 4, so H moves to
        // the other list and O takes its place.
        h->type(h->K(9), "4");
        seen = InspectModal(b, [this] { QTest::mouseClick(h->window->LabelBalance, Qt::LeftButton); }, [&] {
            QCOMPARE(b->Label2->text(), QString("O"));
            QCOMPARE(b->Label4->text(), QString("H"));
            QVERIFY(b->Label3->isVisible());
            test::GrabIfAsked(*b, "FormBalance");
        });
        QVERIFY(seen);
    }

    void clearAll()
    {
        h->setAuto(true);
        h->chooseWater();
        h->type(h->E(1), "4");
        h->popupChoose(2, true);
        // Cancelled first: the question is asked, and the coefficients must still be there.
        h->answer = mrCancel;
        h->window->MenuItem("N4")->trigger();
        QCOMPARE(h->boxes.size(), 1);
        QCOMPARE(h->boxes[0].text, QString("Освободить все поля для нового уравнения?"));
        QCOMPARE(h->koeff(1), QString("2"));
        h->answer = mrOk;
        h->window->MenuItem("N4")->trigger();
        for (int i = 1; i <= 16; ++i) {
            QCOMPARE(h->koeff(i), QString());
            QCOMPARE(h->mass(i), QString());
            QCOMPARE(h->CB(i)->currentIndex(), 0);
            QCOMPARE(BackgroundColor(h->K(i)), clWhite);
        }
        QCOMPARE(h->window->LabelSingle->text(), QString());
        QCOMPARE(h->window->LabelBalance->text(), QString());
        // The mark on the line last typed into survives the clearing, though its mass is gone.
        QCOMPARE(BackgroundColor(h->E(1)), clYellow);
    }

    void englishTexts()
    {
        h->window->SwitchLanguage(LanguageEnglish);
        h->setAuto(true);
        h->chooseWater();
        QCOMPARE(h->window->LabelSingle->text(), QString("One Solution"));
        // The trailing space belongs to the English entry; code that compares entry texts has to
        // keep it.
        QCOMPARE(h->window->CompoundItems().at(1), QString("New compound "));
        QCOMPARE(h->window->windowTitle(), QString("Vobrenix v.2.2"));
        QCOMPARE(h->window->AutoKoeff->text(), QString("Autocalculation of coefficients"));
        h->type(h->E(1), "2");
        QCOMPARE(h->window->LabelBalance->text(), QString("Balance Ok"));
        h->type(h->E(3), "2");
        QCOMPARE(h->boxes.size(), 1);
        QCOMPARE(h->boxes[0].text,
                 QString("You must type compound name and/or equation coefficient before typing mass value"));
        h->choose(3, "NaCl");
        // Locked at 5 with no sodium or chlorine among the products, salt makes the equation
        // unsolvable.
        h->type(h->K(3), "5");
        QCOMPARE(h->window->LabelSingle->text(), QString("No solution"));
        h->choose(4, "Nothing");
        test::GrabIfAsked(*h->window, "FormJustOne-en");
        // The narrowest window still shows every title whole.
        h->window->resize(400, h->window->height());
        // The new size reaches the labels only after the layout has run, so the event loop gets a
        // moment before they are measured.
        QTest::qWait(10);
        for (int i = 1; i <= 12; ++i) {
            auto *l = h->window->findChild<QLabel *>(QString("Label%1").arg(i));
            // The size hint is the width the whole text needs; a narrower label would cut it.
            QVERIFY(l->sizeHint().width() <= l->width());
        }
    }

    void typeAheadChoosesCompound()
    {
        h->setAuto(true);
        h->CB(1)->setFocus();
        // Lower case and an unfinished name are enough to find KMnO4; Enter then takes the match.
        QTest::keyClicks(h->CB(1), "kmno");
        QTest::keyClick(h->CB(1), Qt::Key_Return);
        QCOMPARE(h->CB(1)->currentText(), QString("KMnO4"));
        h->choose(2, "HCl");
        h->choose(9, "KCl");
        h->choose(10, "MnCl2");
        h->choose(11, "Cl2");
        h->choose(12, "H2O");
        // 2 KMnO4 + 16 HCl = 2 KCl + 2 MnCl2 + 5 Cl2 + 8 H2O. Chlorine is the telling check: 16 =
        // 2 + 4 + 10.
        QCOMPARE(QStringList({h->koeff(1), h->koeff(2), h->koeff(9), h->koeff(10), h->koeff(11), h->koeff(12)}),
                 QStringList({"2", "16", "2", "2", "5", "8"}));
        test::GrabIfAsked(*h->window, "FormJustOne-ru");
        h->window->resize(400, h->window->height());
        QTest::qWait(10);
        for (int i = 1; i <= 12; ++i) {
            auto *l = h->window->findChild<QLabel *>(QString("Label%1").arg(i));
            QVERIFY(l->sizeHint().width() <= l->width());
        }
        test::GrabIfAsked(*h->window->centralWidget(), "FormJustOne-narrow");
    }

    // Without the new-compound dialog the entry only clears the line.
    void newCompoundEntryWithoutDialog()
    {
        h->choose(1, "H2");
        h->choose(1, "Новое соединение");
        // The box goes back to the blank entry, so H2 is gone from the line too and no message is
        // shown.
        QCOMPARE(h->CB(1)->currentIndex(), 0);
        QVERIFY(h->boxes.isEmpty());
    }

    // Here confirm is the dialog's answer and store tells whether the compound really reached the
    // database. A confirmed name that was not stored must not appear, as the last row checks.
    void newCompoundThroughDialog_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("store");
        QTest::addColumn<bool>("shown");
        QTest::newRow("added") << true << true << true;
        QTest::newRow("cancelled") << false << false << false;
        QTest::newRow("confirmed, not stored") << true << false << false;
    }
    void newCompoundThroughDialog()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, store);
        QFETCH(bool, shown);
        Fixture *f = h->fixture.get();
        int calls = 0;
        bool pendingRan = false;
        // Stands in for the dialog. It may be called more than once, so pendingRan is reset on
        // each call and speaks for the latest one.
        SetNewCompoundDialog([&](QWidget *, QString &name) {
            ++calls;
            // Something the dialog leaves pending.
            pendingRan = false;
            QTimer::singleShot(0, [&pendingRan] { pendingRan = true; });
            name = "AaNew";
            if (store)
                f->addCompound(name, {{1, 2}});
            return confirm;
        });
        h->setAuto(true);
        h->choose(1, "H2");
        h->choose(9, "H2O");
        h->choose(2, "Новое соединение");
        QCOMPARE(calls, 1);
        // Chosen from the list, a confirmed dialog's pending work runs at once.
        QCOMPARE(pendingRan, confirm);
        // Two spaces are the blank entry: a cancelled or unstored compound leaves the line empty.
        QCOMPARE(h->CB(2)->currentText(), shown ? QString("AaNew") : QString("  "));
        QCOMPARE(h->window->CompoundItems().contains("AaNew"), shown);
        if (shown) {
            QCOMPARE(h->window->CompoundItems().indexOf("AaNew"), 2); // sorted in place
            QCOMPARE(h->CB(5)->findText("AaNew"), 2);
        }
        // Inserting a name at index 2 shifts the entries below it, yet the other lines must keep
        // their compounds.
        QCOMPARE(h->CB(1)->currentText(), QString("H2"));
        QCOMPARE(h->CB(9)->currentText(), QString("H2O"));
        // Enter on the entry asks again.
        h->CB(3)->setCurrentIndex(1);
        QTest::keyClick(h->CB(3), Qt::Key_Return);
        QVERIFY(calls >= 2);
        // Through Enter it waits for the event loop.
        QVERIFY(!pendingRan);
        // Spins the event loop until the timer has fired, which also ends its use of the local
        // pendingRan.
        QTRY_VERIFY(pendingRan);
    }

    // Enter on an ordinary compound or on the blank entry does nothing.
    void enterOnOrdinaryEntry()
    {
        int calls = 0;
        // The comma expression counts the call and then answers false, as a cancelled dialog
        // would.
        SetNewCompoundDialog([&](QWidget *, QString &) { return ++calls, false; });
        h->setAuto(true);
        h->choose(1, "H2");
        h->choose(9, "H2O");
        h->type(h->K(1), "3"); // locked: H2O follows, 3
        h->choose(2, "O2");
        // 3 H2 + 1.5 O2 = 3 H2O: with a lock the coefficients need not be whole.
        QCOMPARE(h->koeff(2), QString("1.5"));
        // A coefficient written behind the handlers' back stays: no re-solve.
        {
            // With signals blocked the window does not notice the 7, so any new solving would put
            // 1.5 back. That makes the 7 a trace of whether Enter solved again.
            const QSignalBlocker block(h->K(2));
            h->K(2)->setText("7");
        }
        QTest::keyClick(h->CB(1), Qt::Key_Return);
        QTest::keyClick(h->CB(4), Qt::Key_Return);
        QCOMPARE(calls, 0);
        QCOMPARE(h->koeff(2), QString("7"));
    }

    void duplicateNamesWarn()
    {
        // Equal but for case stand between the exact copies in the table;
        // the sorted list still puts the copies side by side.
        h->fixture->addCompound("h2o", {{1, 2}, {8, 1}});
        // The catalogue already has H2O, so this makes two exact copies. "h2o" and "NACL" differ
        // in case from their namesakes and bring no warning.
        h->fixture->addCompound("H2O", {{1, 2}, {8, 1}});
        h->fixture->addCompound("NACL", {{11, 1}, {17, 1}});
        // Switching the language fills the lists again, which is when duplicates are looked for.
        h->window->SwitchLanguage(LanguageEnglish);
        QCOMPARE(h->boxes.size(), 1);
        QCOMPARE(h->boxes[0].kind, mtWarning);
        QCOMPARE(h->boxes[0].helpContext, 71254);
        QCOMPARE(h->boxes[0].text, QString("Database includes a number of compounds with one name:\r\"H2O\"."));
        const QStringList items = h->window->CompoundItems();
        QCOMPARE(items.count("H2O"), 2);
        // First and last index differ by one, so the copies are neighbours and "h2o" does not come
        // between them.
        QCOMPARE(items.indexOf("H2O") + 1, items.lastIndexOf("H2O"));
        // k copies warn k - 1 times at every filling of the lists.
        h->fixture->addCompound("H2O", {{1, 2}, {8, 1}});
        // The English warning is dropped so that only those of the next filling are counted: three
        // copies give two.
        h->boxes.clear();
        h->window->SwitchLanguage(LanguageRussian);
        QCOMPARE(h->boxes.size(), 2);
        QCOMPARE(h->boxes[0].text, QString("В базе данных есть несколько соединений с одним названием:\r\"H2O\"."));
        // Names equal but for case stand next to each other, capitals first. The list compared is
        // the one taken after the English filling.
        QCOMPARE(items.indexOf("NACL"), items.indexOf("NaCl") - 1);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
