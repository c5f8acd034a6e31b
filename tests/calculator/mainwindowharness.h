#pragma once
// Drives the real main window offscreen on a fixture folder: builds the
// long-lived windows as the program does, answers message boxes and picks
// compounds as a user would.

#include "calculator/clicklabel.h"
#include "calculator/compoundwindows.h"
#include "calculator/configstore.h"
#include "calculator/formbalance.h"
#include "calculator/formjustone.h"
#include "calculator/formsolution.h"
#include "controls/compoundcombo.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "controls/widgetcolors.h"
#include "platform/messagebox.h"
#include "platform/table.h"
#include "reactioncatalog.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace vx::test {

class MainWindowHarness {
public:
    // Message boxes seen so far, each answered with `answer`.
    QList<MessageRequest> boxes;
    int answer = mrOk;

    MainWindowHarness()
    {
        InitCommon();
        fixture = std::make_unique<Fixture>();
        SetMessageBoxHook([this](const MessageRequest &r) {
            boxes.append(r);
            return answer;
        });
        // The main window alone: no compound windows unless a test gives one.
        SetNewCompoundDialog({});
        SetDatabaseWindow({});
    }
    ~MainWindowHarness()
    {
        closeWindows();
        SetMessageBoxHook({});
        RestoreCompoundWindows();
        fixture.reset();
    }

    void open()
    {
        if (!FormBalance)
            FormBalance = new TFormBalance;
        if (!FormSolution)
            FormSolution = new TFormSolution;
        window = new TFormJustOne;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    // Destroys the main window (which saves), as the end of its run does.
    void closeMain()
    {
        delete window;
        window = nullptr;
    }
    void closeWindows()
    {
        closeMain();
        delete FormBalance;
        FormBalance = nullptr;
        delete FormSolution;
        FormSolution = nullptr;
    }
    void restart()
    {
        closeMain();
        open();
    }

    QLineEdit *K(int i) const { return window->CoeffEdits[size_t(i)]; }
    QLineEdit *E(int i) const { return window->MassEdits[size_t(i)]; }
    TMendKeyComboBox *CB(int i) const { return window->CompoundBoxes[size_t(i)]; }
    QString koeff(int i) const { return K(i)->text(); }
    QString mass(int i) const { return E(i)->text(); }

    // The user picks a name from line i's list.
    void choose(int i, const QString &name)
    {
        TMendKeyComboBox *cb = CB(i);
        const int index = cb->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY2(index >= 0, qPrintable(name));
        cb->setCurrentIndex(index);
        Q_EMIT cb->changed();
    }
    // 2 H2 + O2 = 2 H2O: hydrogen and oxygen on lines 1 and 2, water on line 9.
    void chooseWater()
    {
        choose(1, "H2");
        choose(2, "O2");
        choose(9, "H2O");
    }
    // The same with automatic coefficients on and 4 g of hydrogen given.
    void chooseWaterWithMass()
    {
        setAuto(true);
        chooseWater();
        type(E(1), "4");
        QCOMPARE(mass(9), QString("36.00000"));
    }
    // The user replaces the text of an edit by typing.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }
    void setAuto(bool on)
    {
        if (window->AutoKoeff->isChecked() != on)
            QTest::mouseClick(window->AutoKoeff, Qt::LeftButton, {}, QPoint(8, window->AutoKoeff->height() / 2));
        QCOMPARE(window->AutoKoeff->isChecked(), on);
    }
    // Locks or frees a coefficient through its popup menu.
    void popupChoose(int i, bool lock, bool *fixEnabled = nullptr, bool *freeEnabled = nullptr)
    {
        // A right click on the edit asks for its context menu.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), K(i)->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(K(i), &event);
        QVERIFY(window->PopupMenu1->isVisible());
        QCOMPARE(window->PopupComponent, K(i));
        if (fixEnabled)
            *fixEnabled = window->N5->isEnabled();
        if (freeEnabled)
            *freeEnabled = window->N6->isEnabled();
        QAction *a = lock ? window->N5 : window->N6;
        window->PopupMenu1->hide();
        if (a->isEnabled())
            a->trigger();
    }

    // The error boxes among the boxes seen so far.
    QList<MessageRequest> errorBoxes() const
    {
        QList<MessageRequest> errors;
        for (const MessageRequest &r : boxes)
            if (r.kind == mtError)
                errors << r;
        return errors;
    }
    // The lines as CONFIG.DB holds them now.
    Equation savedLines() const
    {
        Table t;
        t.setDatabaseName(fixture->path());
        t.setTableName(ConfigDBName);
        t.Open();
        Equation eq;
        bool autoKoeff = false;
        ReadConfigLines(t, eq, autoKoeff);
        return eq;
    }

    // Damages CONFIG.DB: its table loses the field `name`.
    void dropConfigField(const QString &name)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "damage");
            db.setDatabaseName(fixture->file(ConfigDBName));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'"));
            QVERIFY(q.next());
            const QString table = q.value(0).toString();
            q.finish();
            QVERIFY2(q.exec(QString("ALTER TABLE \"%1\" DROP COLUMN %2").arg(table, name)),
                     qPrintable(q.lastError().text()));
            db.close();
        }
        QSqlDatabase::removeDatabase("damage");
    }

    std::unique_ptr<Fixture> fixture;
    TFormJustOne *window = nullptr;
};

// Runs `inspect` on the modal window that `open` brings up, then closes it.
template <typename Dialog, typename Open, typename Inspect>
bool InspectModal(Dialog *dialog, Open open, Inspect inspect)
{
    bool seen = false;
    QTimer::singleShot(0, dialog, [&] {
        seen = dialog->isVisible();
        inspect();
        dialog->accept();
    });
    open();
    return seen;
}

} // namespace vx::test
