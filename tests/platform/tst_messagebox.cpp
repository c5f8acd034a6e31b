// Message boxes: buttons, results, help from F1 and the Help button, and the
// test hook.
#include "platform/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace vx;

// Checks message boxes in two ways: through the hook, which answers in place of a box, and on real
// QMessageBox windows. A real box blocks its caller in an event loop, so a test first queues an
// action with whenShown() and then calls MessageDlg(); the action finds the open box, clicks or
// types in it, and so lets the call return. Help requests gather in helpRequests through a handler
// that init() installs and cleanup() removes, because the handler and the hook are global and
// would carry over into the next test.
class TstMessageBox : public QObject {
    Q_OBJECT

    QList<int> helpRequests;

    // Runs `act` on the box once it is shown.
    static void whenShown(std::function<void(QMessageBox *)> act)
    {
        // The function runs from the event loop after whenShown() has returned, so it lives on the
        // heap, and a retry can hand the same function to the timer again.
        auto attempt = std::make_shared<std::function<void()>>();
        *attempt = [act, attempt] {
            // Before the box opens there is no modal widget; the cast passes the null on, and the
            // next look comes 10 ms later.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && box->isVisible())
                act(box);
            else
                QTimer::singleShot(10, *attempt);
        };
        // The timer cannot fire until an event loop runs, which is the one inside the box. So
        // whenShown() has to be called before MessageDlg().
        QTimer::singleShot(0, *attempt);
    }

    static QAbstractButton *button(QMessageBox *box, QMessageBox::StandardButton which)
    {
        return box->button(which);
    }

private slots:
    void init()
    {
        helpRequests.clear();
        SetHelpHandler([this](int context) { helpRequests.append(context); });
        SetMessageBoxHook({});
    }

    void cleanup()
    {
        // The handler captures this test object. QtTest calls cleanup() after a failed test as
        // well, so it goes away in either case.
        SetHelpHandler({});
        SetMessageBoxHook({});
    }

    void hookSeesEveryRequest()
    {
        QList<MessageRequest> seen;
        SetMessageBoxHook([&](const MessageRequest &r) {
            seen.append(r);
            return int(mrCancel);
        });
        QCOMPARE(MessageDlg("Clear all entries?", mtConfirmation, mbOKCancel, 71252), int(mrCancel));
        // The hook's answer is passed back as it is: mrCancel arrives even though this request
        // offers only OK.
        QCOMPARE(MessageBox("File OUR.DB not found", "Error", mtError, mbOK), int(mrCancel));
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].kind, MsgKind::Confirmation);
        // MessageDlg() takes no caption, so this one is derived from the kind; MessageBox() below
        // brings its own caption and leaves the help context at 0.
        QCOMPARE(seen[0].caption, QString("Confirm"));
        QCOMPARE(seen[0].text, QString("Clear all entries?"));
        QCOMPARE(seen[0].buttons, mbOKCancel);
        QCOMPARE(seen[0].helpContext, 71252);
        QCOMPARE(ButtonNames(seen[0].buttons), (QStringList{"OK", "Cancel"}));
        QCOMPARE(seen[1].caption, QString("Error"));
        QCOMPARE(seen[1].helpContext, 0);
        QVERIFY(QApplication::topLevelWidgets().isEmpty() || !QApplication::activeModalWidget());
    }

    void defaultCaptions()
    {
        QCOMPARE(DefaultCaption(mtWarning), QString("Warning"));
        QCOMPARE(DefaultCaption(mtError), QString("Error"));
        QCOMPARE(DefaultCaption(mtInformation), QString("Information"));
        QCOMPARE(DefaultCaption(mtConfirmation), QString("Confirm"));
    }

    void buttonsAndResults_data()
    {
        QTest::addColumn<uint>("buttons");
        QTest::addColumn<int>("click"); // QMessageBox::StandardButton
        QTest::addColumn<int>("result");
        QTest::newRow("ok") << uint(mbOK) << int(QMessageBox::Ok) << int(mrOk);
        QTest::newRow("cancel") << uint(mbOKCancel) << int(QMessageBox::Cancel) << int(mrCancel);
        QTest::newRow("yes") << uint(mbYesNoCancel) << int(QMessageBox::Yes) << int(mrYes);
        QTest::newRow("no") << uint(mbYesNoCancel) << int(QMessageBox::No) << int(mrNo);
        QTest::newRow("abort") << uint(mbAbortRetryIgnore) << int(QMessageBox::Abort) << int(mrAbort);
        QTest::newRow("retry") << uint(mbAbortRetryIgnore) << int(QMessageBox::Retry) << int(mrRetry);
        QTest::newRow("ignore") << uint(mbAbortRetryIgnore) << int(QMessageBox::Ignore) << int(mrIgnore);
    }
    void buttonsAndResults()
    {
        QFETCH(uint, buttons);
        QFETCH(int, click);
        QFETCH(int, result);
        whenShown([click](QMessageBox *box) { button(box, QMessageBox::StandardButton(click))->click(); });
        QCOMPARE(MessageDlg("text", mtWarning, buttons, 0), result);
    }

    void escapeGivesCancel()
    {
        whenShown([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
        QCOMPARE(MessageDlg("Clear all entries?", mtConfirmation, mbOKCancel, 71252), int(mrCancel));
        whenShown([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
        // With a single button QMessageBox treats that button as the escape button, so Escape
        // yields mrOk here and not mrCancel.
        QCOMPARE(MessageDlg("only OK", mtError, mbOK, 71252), int(mrOk));
    }

    void realBoxShowsKindCaptionText()
    {
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList shown;
        // Capturing locals by reference works because MessageDlg() does not return before this
        // action has closed the box.
        whenShown([&](QMessageBox *box) {
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            for (QAbstractButton *b : box->buttons())
                shown << b->text().remove('&');
            button(box, QMessageBox::Ok)->click();
        });
        QCOMPARE(MessageDlg("Этот шрифт является общим для большинства WINDOWS-программ. Будете изменять?", mtWarning,
                            mbOKCancel | mbHelp, 71252),
                 int(mrOk));
        QCOMPARE(caption, QString("Warning"));
        QCOMPARE(text, QString("Этот шрифт является общим для большинства WINDOWS-программ. Будете изменять?"));
        QCOMPARE(icon, QMessageBox::Warning);
        // The order of the buttons depends on the platform's style, so the labels are sorted
        // before comparing.
        shown.sort();
        QCOMPARE(shown, (QStringList{"Cancel", "Help", "OK"}));
    }

    void helpButtonKeepsBoxOpen()
    {
        bool stillOpen = false;
        whenShown([&](QMessageBox *box) {
            button(box, QMessageBox::Help)->click();
            // Lets pending events run first, so that a box closing because of the Help click would
            // be seen as closed.
            QCoreApplication::processEvents();
            stillOpen = box->isVisible();
            button(box, QMessageBox::Cancel)->click();
        });
        QCOMPARE(MessageDlg("text", mtConfirmation, mbOKCancel | mbHelp, 71256), int(mrCancel));
        QVERIFY(stillOpen);
        QCOMPARE(helpRequests, QList<int>{71256});
    }

    void f1AsksForHelp()
    {
        bool stillOpen = false;
        whenShown([&](QMessageBox *box) {
            // On the box and on its focused button alike.
            QTest::keyClick(box, Qt::Key_F1);
            // A button has no use for F1, so the key travels up to the box. Each of the two
            // presses must give exactly one request, hence the two equal contexts expected below.
            QTest::keyClick(button(box, QMessageBox::Ok), Qt::Key_F1);
            QCoreApplication::processEvents();
            stillOpen = box->isVisible();
            button(box, QMessageBox::Ok)->click();
        });
        QCOMPARE(MessageDlg("text", mtError, mbOK, 71252), int(mrOk));
        QVERIFY(stillOpen);
        QCOMPARE(helpRequests, (QList<int>{71252, 71252}));
    }

    void noContextNoHelp()
    {
        whenShown([](QMessageBox *box) {
            QTest::keyClick(box, Qt::Key_F1);
            button(box, QMessageBox::Ok)->click();
        });
        QCOMPARE(MessageDlg("text", mtInformation, mbOK, 0), int(mrOk));
        QVERIFY(helpRequests.isEmpty());
        // Context 0 means no help, even when asked for directly while a handler is installed.
        InvokeHelp(0);
        QVERIFY(helpRequests.isEmpty());
        SetHelpHandler({});
        InvokeHelp(71250); // no handler installed: nothing happens
    }

    void beepHook()
    {
        QList<BeepSound> beeps;
        SetBeepHook([&](BeepSound s) { beeps.append(s); });
        Beep();
        Beep(BeepSound::Question);
        // Removed before the comparison: a failing QCOMPARE leaves the function at once, and the
        // hook would still refer to the local list. Neither init() nor cleanup() resets this hook.
        SetBeepHook({});
        QCOMPARE(beeps, (QList<BeepSound>{BeepSound::Default, BeepSound::Question}));
        Beep(); // the real one must not fail offscreen
    }
};

// Real widgets need a QApplication, which this macro creates.
QTEST_MAIN(TstMessageBox)
#include "tst_messagebox.moc"
