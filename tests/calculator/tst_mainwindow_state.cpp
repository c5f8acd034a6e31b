// The main window's saved state: lines, locks, automatic coefficients,
// placement and language survive a restart on the same folder.

#include "calculator/configstore.h"
#include "calculator/masses.h"
#include "engine/helpers.h"
#include "engine/schema.h"
#include "common/grab.h"
#include "mainwindowharness.h"
#include "platform/table.h"
#include "platform/windowframe.h"

#include <QScreen>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace vx;
using namespace vx::test;

// Each test runs the real main window on a fixture folder and checks what passes between it and
// the records of CONFIG.DB. A test writes records through setRecord, opens the window, acts on it,
// closes it so that it saves, and reads the records back with field or reopens the window. Records
// 1 to 16 hold the equation's lines, 100 the placement, 101 the language and 103 the locks, all in
// the same few fields. Language and the window frame hook are global, so cleanup puts them back
// after each test.
class TestMainWindowState : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowHarness> h;

    // Opens a table of its own on each call, apart from the window's. The caller owns it, and the
    // helpers below let it go before they return, so none of them holds CONFIG.DB while the window
    // loads or saves.
    std::unique_ptr<Table> config()
    {
        auto t = std::make_unique<Table>();
        t->setDatabaseName(h->fixture->path());
        t->setTableName(ConfigDBName);
        t->Open();
        return t;
    }
    // The number is compared again after FindKey, so a search that stops at another record does
    // not count as found.
    bool hasRecord(int num)
    {
        auto t = config();
        return t->FindKey({num}) && t->FieldByName("Num").AsInteger() == num;
    }
    // A missing record gives a text of its own, so that a comparison cannot take it for a record
    // whose field is empty.
    QString field(int num, const QString &name)
    {
        auto t = config();
        if (!t->FindKey({num}) || t->FieldByName("Num").AsInteger() != num)
            return "<missing>";
        return t->FieldByName(name).AsString();
    }
    // Overwrites all five fields, whatever the record is for. In record 100 they mean left, top,
    // width, height (in LastLine) and maximised (in AutoKoeff); in record 103 Compound is the lock
    // mask.
    void setRecord(int num, const QString &koeff, const QString &compound, const QString &mass, int lastLine,
                   bool autoKoeff)
    {
        auto t = config();
        // The edit below works on the current record, so the search or the insertion must have
        // brought the table to num first.
        if (!t->FindKey({num}) || t->FieldByName("Num").AsInteger() != num)
            t->InsertRecord(num);
        t->Edit();
        t->FieldByName("Koeff").setAsString(koeff);
        t->FieldByName("Compound").setAsString(compound);
        t->FieldByName("Mass").setAsString(mass);
        t->FieldByName("LastLine").setAsInteger(lastLine);
        t->FieldByName("AutoKoeff").setAsBoolean(autoKoeff);
        t->Post();
    }

private Q_SLOTS:
    // The window is not opened here: many tests must put their records into CONFIG.DB before it
    // loads them.
    void init()
    {
        h = std::make_unique<MainWindowHarness>();
        AddReactionCatalog(*h->fixture);
    }
    // A failed comparison leaves a test at once, so the hook and the language are put back here
    // and not only at the end of a test.
    void cleanup()
    {
        SetWindowFrameHook({});
        Language = LanguageRussian;
        h.reset();
    }

    void firstStartAsShipped()
    {
        h->open();
        TFormJustOne *w = h->window;
        QCOMPARE(Language, LanguageRussian);
        // The two label rows grow with the font but count at least 16 pixels each: a label 20
        // pixels high gives 320 + 40 = 360.
        const int label = w->LabelSingle->sizeHint().height();
        QCOMPARE(w->centralWidget()->height(), 320 + 2 * qMax(16, label));
        QVERIFY(w->centralWidget()->width() >= 632);
        // As wide as the screen allows, or wider where the lines' edits need
        // it (masses of twenty characters are shown whole).
        const int fit = qMin(w->screen()->availableGeometry().width(), 3 * w->height());
        QVERIFY(w->width() >= fit);
        // A window wider than the fit must need that width: its right bevel then ends within one
        // pixel of the central widget's edge, with no empty strip beside it.
        if (w->width() > fit)
            QVERIFY(w->centralWidget()->width() - (w->Bevel2->x() + w->Bevel2->width()) <= 1);
        for (int i = 1; i <= 16; ++i)
            QCOMPARE(BackgroundColor(h->K(i)), clWhite);
        // The placement record does not come with the table; the first close adds it. The lock
        // mask saved with it has one character a line, '-' for unlocked and '+' for locked.
        QVERIFY(!hasRecord(100));
        h->closeMain();
        QVERIFY(hasRecord(100));
        QCOMPARE(field(101, "Koeff"), QString("1"));
        QCOMPARE(field(103, "Compound"), QString("----------------"));
        if (!test::GrabDir().isEmpty()) {
            h->open();
            test::GrabIfAsked(*h->window, "FormJustOne-empty");
        }
    }

    // The part of an edit's text that can be seen: from the character at its
    // left inner edge to the one at its right inner edge.
    static QString visibleText(QLineEdit *e)
    {
        // Asks the edit which cursor positions lie 3 pixels inside its two edges and takes the
        // text between them. Ten digits in full view give positions 0 and 10, thus the whole text;
        // a scrolled or cut text comes back shorter.
        const QRect r = e->contentsRect().marginsRemoved(e->textMargins());
        const int y = r.center().y();
        const int from = e->cursorPositionAt(QPoint(r.left() + 3, y));
        const int to = e->cursorPositionAt(QPoint(r.right() - 3, y));
        return e->text().mid(from, to - from);
    }

    void writtenTextsAreSeenWhole_data()
    {
        QTest::addColumn<QString>("givenMass");
        QTest::newRow("0.5") << "0.5";
        QTest::newRow("1000") << "1000";
        QTest::newRow("123456.7") << "123456.7";
    }

    void writtenTextsAreSeenWhole()
    {
        // A sixteen-line equation restored from CONFIG.DB, with coefficient
        // texts as long as the table keeps; the masses come from the mass
        // of line 1 (H2, molar mass 2).
        QFETCH(QString, givenMass);
        const QStringList compounds{"H2",         "O2",     "H2O",   "H2O2", "CH4",         "CO2", "Fe",    "Fe2O3",
                                    "CuSO4*5H2O", "CuSO4",  "FeCl3", "KCN",  "K3[Fe(CN)6]", "KCl", "KMnO4", "X58.5"};
        const QStringList koeffs{"1",  "-0.333333", "10", "1234.5678", "-12.345678", "2", "0.5", "3",
                                 "-1", "13.333334", "1",  "99999",     "1234.5678", "7", "-0.25", "1"};
        for (int i = 1; i <= 16; ++i)
            setRecord(i, koeffs[i - 1], compounds[i - 1], i == 1 ? givenMass : QString(), 1, false);
        h->open();
        QCOMPARE(h->mass(1), givenMass);
        QCOMPARE(h->mass(13), Fixed5(givenMass.toDouble() / 2 * 329 * 1234.5678));
        for (int i = 1; i <= 16; ++i) {
            QCOMPARE(h->koeff(i), koeffs[i - 1]);
            QVERIFY2(!h->mass(i).isEmpty(), qPrintable(QString::number(i)));
            QCOMPARE(visibleText(h->K(i)), h->koeff(i));
            QCOMPARE(visibleText(h->E(i)), h->mass(i));
        }
        // The longest texts CONFIG.DB keeps fit as well, in the fonts in use.
        for (QLineEdit *e : {h->K(16), h->E(16)}) {
            // Ten characters for a coefficient and twenty for a mass. With the cursor at 0 the
            // edit shows the start of its text, so one that is too narrow would lose digits at the
            // right.
            const int keep = e == h->K(16) ? 10 : 20;
            e->setText(QString(keep, QLatin1Char('8')));
            e->setCursorPosition(0);
            QCOMPARE(visibleText(e), e->text());
        }
        // A longer mass (the program writes any value) shows its leading
        // digits, not its end.
        h->closeMain();
        setRecord(12, "1e12", "KCN", "", 1, false);
        h->open();
        QVERIFY(h->mass(12).size() > 20);
        const QString seen = visibleText(h->E(12));
        // The length is checked as well, because an empty text would pass as the start of any
        // mass.
        QVERIFY(seen.size() >= 15);
        QVERIFY2(h->mass(12).startsWith(seen), qPrintable(seen));
        test::GrabIfAsked(*h->window, QStringLiteral("FormJustOne-masses-%1").arg(QTest::currentDataTag()));
    }

    void restartRestoresEquation()
    {
        h->open();
        h->setAuto(true);
        h->chooseWater();
        // 4 of H2 is 2 mol for a coefficient of 2, so one unit of 2 H2 + O2 = 2 H2O: 1 * 32 of O2
        // and 2 * 18 = 36 of H2O.
        h->type(h->E(1), "4");
        h->popupChoose(2, true);
        h->popupChoose(9, true);
        QCOMPARE(h->mass(9), QString("36.00000"));
        h->closeMain();
        QCOMPARE(field(103, "Compound"), QString("-+------+-------"));
        QCOMPARE(field(9, "Compound"), QString("H2O"));
        QCOMPARE(field(16, "LastLine"), QString("1"));

        h->open();
        QVERIFY(h->window->AutoKoeff->isChecked());
        QCOMPARE(h->CB(1)->currentText(), QString("H2"));
        QCOMPARE(h->CB(2)->currentText(), QString("O2"));
        QCOMPARE(h->CB(9)->currentText(), QString("H2O"));
        QCOMPARE(h->CB(3)->currentIndex(), 0);
        QCOMPARE(QStringList({h->koeff(1), h->koeff(2), h->koeff(9)}), QStringList({"2", "1", "2"}));
        QCOMPARE(QStringList({h->mass(1), h->mass(2), h->mass(9)}), QStringList({"4", "32.00000", "36.00000"}));
        QCOMPARE(h->window->Model().LastLine(), 1);
        QCOMPARE(BackgroundColor(h->E(1)), clYellow);
        QCOMPARE(BackgroundColor(h->E(2)), clWindow);
        QCOMPARE(BackgroundColor(h->K(1)), clWhite);
        QCOMPARE(BackgroundColor(h->K(2)), clAqua);
        QCOMPARE(BackgroundColor(h->K(9)), clAqua);
        QCOMPARE(h->window->LabelSingle->text(), QString("Решение единственно"));
        QCOMPARE(h->window->LabelBalance->text(), QString("Материальный баланс ПОЛНЫЙ"));
        QVERIFY(h->boxes.isEmpty());
    }

    void languageSurvivesRestart()
    {
        h->open();
        h->choose(1, "H2");
        h->window->SwitchLanguage(LanguageEnglish);
        QCOMPARE(h->CB(1)->currentText(), QString("H2"));
        h->closeMain();
        QCOMPARE(field(101, "Koeff"), QString("2"));
        // The global still says English after the close; it is set back so that only record 101
        // can bring English again.
        Language = LanguageRussian;
        h->open();
        QCOMPARE(Language, LanguageEnglish);
        QCOMPARE(h->window->windowTitle(), QString("Vobrenix v.2.2"));
        for (int i : {1, 9, 16})
            QCOMPARE(h->CB(i)->itemText(1), QString("New compound "));
        QCOMPARE(h->CB(1)->currentText(), QString("H2"));
        QCOMPARE(FormBalance->windowTitle(), QString("Balance of elements"));
        QCOMPARE(FormSolution->windowTitle(), QString("Reasons of invalid solution"));
    }

    void placementSurvivesRestart()
    {
        h->open();
        h->window->move(30, 20);
        h->window->resize(1200, 420);
        // A window manager may carry out a move later, so the position is awaited before the frame
        // is taken as the reference.
        QTRY_COMPARE(h->window->frameGeometry().topLeft(), QPoint(30, 20));
        const QRect before = h->window->frameGeometry();
        h->restart();
        QCOMPARE(h->window->frameGeometry(), before);
        QCOMPARE(h->CB(1)->width(), (1200 - 4) / 2 - h->K(1)->width() - h->E(1)->width() - 12);
        QCOMPARE(h->window->Bevel2->x(), (1200 - 4) / 2 + 4);
        QCOMPARE(h->K(9)->x(), h->window->Bevel2->x() + 3);
        QCOMPARE(h->E(16)->x(), h->CB(16)->x() + h->CB(16)->width() + 3);

        h->window->showMaximized();
        QTRY_VERIFY(h->window->isMaximized());
        h->restart();
        QVERIFY(h->window->windowState() & Qt::WindowMaximized);

        // Maximised whatever the bounds texts hold.
        h->closeMain();
        // The last argument is the maximised flag of record 100; it must count even though no
        // bounds can be read from "x" and the empty texts.
        setRecord(100, "x", "", "", 0, true);
        h->open();
        QVERIFY(h->window->windowState() & Qt::WindowMaximized);
    }

    void placementHoldsUnderAFrame_data()
    {
        QTest::addColumn<QString>("frame");
        // A window manager that reports its frame only after the window is
        // shown (as a real one does), one whose frame is known at once, and
        // none at all.
        QTest::newRow("frame reported late") << "late";
        QTest::newRow("frame known at once") << "early";
        QTest::newRow("no frame") << "none";
    }

    void placementHoldsUnderAFrame()
    {
        QFETCH(QString, frame);
        const QMargins border(5, 27, 5, 5);
        // The hook holds this flag by reference, so changing it during a run changes the frame the
        // window is told of.
        bool reported = frame == "early";
        if (frame != "none")
            SetWindowFrameHook([&reported, border](const QWidget *) { return reported ? border : QMargins(); });
        else
            SetWindowFrameHook([](const QWidget *) { return QMargins(); });
        // The saved size includes the frame: with borders of 5, 27, 5 and 5 the inside must be
        // 1090 by 418. Three runs are made because a frame counted wrongly would shift or resize
        // the window a little more at each start.
        setRecord(100, "40", "30", "1100", 450, false);
        for (int run = 1; run <= 3; ++run) {
            h->open();
            if (frame == "late") {
                // The window manager puts its frame round the shown window
                // and tells it with a move.
                reported = true;
                // Old and new position are the same: the event moves nothing and only gives the
                // window the occasion to take the frame into account.
                QMoveEvent moved(h->window->pos(), h->window->pos());
                QApplication::sendEvent(h->window, &moved);
            }
            QCoreApplication::processEvents();
            const QSize inner = h->window->size();
            QCOMPARE(inner, QSize(1100, 450).shrunkBy(frame == "none" ? QMargins() : border));
            h->closeMain();
            QCOMPARE(QStringList({field(100, "Koeff"), field(100, "Compound"), field(100, "Mass"),
                                  field(100, "LastLine")}),
                     QStringList({"40", "30", "1100", "450"}));
            // The next start must again begin without a known frame.
            if (frame == "late")
                reported = false;
        }
        // The hook refers to a local variable of this test and must not outlive it.
        SetWindowFrameHook({});
    }

    void placementOffScreenIgnored_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("width");
        // The height is a number because record 100 keeps it in LastLine; the other three are
        // texts and may hold no number at all.
        QTest::addColumn<int>("height");
        // Windows puts minimised windows at -32000, so such bounds can get into a saved placement.
        QTest::newRow("minimised") << "-32000" << "-32000" << "160" << 24;
        QTest::newRow("far right") << "20000" << "10" << "640" << 400;
        QTest::newRow("above") << "10" << "-1000" << "640" << 400;
        QTest::newRow("no size") << "10" << "10" << "0" << 0;
        QTest::newRow("no number") << "x" << "10" << "640" << 400;
    }
    void placementOffScreenIgnored()
    {
        QFETCH(QString, left);
        QFETCH(QString, top);
        QFETCH(QString, width);
        QFETCH(int, height);
        setRecord(100, left, top, width, height, false);
        h->open();
        const QRect screen = h->window->screen()->availableGeometry();
        // The exact fallback place is left open; the window need only meet the screen and have a
        // usable size.
        QVERIFY(screen.intersects(h->window->frameGeometry()));
        QVERIFY(h->window->width() >= 632);
        QVERIFY(h->window->height() > 300);
    }

    void missingAndStaleRecords()
    {
        // "Gone" is not in the catalog: its line comes up without a compound but keeps its
        // coefficient, and the close saves the compound as two spaces.
        setRecord(3, "7", "Gone", "1.5", 0, false);
        setRecord(4, "2", "NaCl", "", 0, false);
        {
            // The block closes this table before the window opens CONFIG.DB.
            auto t = config();
            QVERIFY(t->FindKey({5}));
            t->Delete();
        }
        setRecord(16, "", "  ", "", 99, false); // a line number out of range counts as none
        h->open();
        QCOMPARE(h->CB(3)->currentIndex(), 0);
        QCOMPARE(h->koeff(3), QString("7"));
        QCOMPARE(h->mass(3), QString());   // no given line: every mass is emptied
        QCOMPARE(h->CB(4)->currentText(), QString("NaCl"));
        QCOMPARE(h->koeff(5), QString());
        QCOMPARE(h->CB(5)->currentIndex(), 0);
        QCOMPARE(h->window->Model().LastLine(), 0);
        h->closeMain();
        // The save adds a line record that is missing instead of failing on it.
        QVERIFY(hasRecord(5));
        QCOMPARE(field(4, "Compound"), QString("NaCl"));
        QCOMPARE(field(3, "Compound"), QString("  "));
    }

    // A settings table that lacks a field: the window comes up all the same,
    // after the standard error box; closing it does not fail either.
    void damagedSettingsTableShownNotFatal()
    {
        h->dropConfigField("LastLine");
        h->open();
        QVERIFY(h->window);
        // One box for the whole load, although the field is missing from every record.
        QCOMPARE(h->boxes.size(), 1);
        QCOMPARE(h->boxes[0].kind, mtError);
        QCOMPARE(h->boxes[0].caption, QString("Vobrenix"));
        QVERIFY(h->boxes[0].text.contains("LastLine"));
        QVERIFY(h->boxes[0].text.endsWith('.'));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(!h->window->Busy);
        h->closeMain();
    }

    void lockMaskShorterThanLines()
    {
        // Two characters for sixteen lines: the lines past the end of the mask count as unlocked.
        setRecord(103, "", "++", "", 0, false);
        h->open();
        QCOMPARE(BackgroundColor(h->K(1)), clAqua);
        QCOMPARE(BackgroundColor(h->K(2)), clAqua);
        QCOMPARE(BackgroundColor(h->K(3)), clWhite);
        QCOMPARE(BackgroundColor(h->K(16)), clWhite);
    }

    // The restored lines are written while the window is busy: nothing gets
    // locked, no mass is refused.
    void restoreTriggersNoEditReaction()
    {
        setRecord(1, "3", "H2", "5", 0, false);
        // A mass on a line without a compound, and the coefficient in the record above, are what
        // would bring a refusal or a lock if the window took them for typing.
        setRecord(2, "1", "  ", "9", 0, false);
        h->open();
        QCOMPARE(BackgroundColor(h->K(1)), clWhite);
        QVERIFY(h->boxes.isEmpty());
        QCOMPARE(h->window->Model().LastLine(), 0);
    }

    void saveWritesAllRecordsAtOnce()
    {
        h->open();
        {
            SavedWindowState s;
            s.Lines[7] = {"1", "H2O", "2", true};
            s.Lines.LastLine = 7;
            s.AutoKoeff = true;
            s.Placement.Bounds = QRect(1, 2, 640, 400);
            s.Language = LanguageEnglish;
            auto t = config();
            SaveConfig(*t, s);
            // SaveConfig must finish its transaction before it returns, or the table would stay
            // locked for other writers.
            QVERIFY(!t->InTransaction());
        }
        QCOMPARE(field(7, "Compound"), QString("H2O"));
        QCOMPARE(field(12, "LastLine"), QString("7"));
        QCOMPARE(field(100, "Mass"), QString("640"));
        QCOMPARE(field(100, "LastLine"), QString("400"));
        QCOMPARE(field(101, "Koeff"), QString("2"));
        QCOMPARE(field(103, "Compound"), QString("------+---------"));
    }
};

QTEST_MAIN(TestMainWindowState)
#include "tst_mainwindow_state.moc"
