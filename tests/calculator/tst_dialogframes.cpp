// Every dialog of the program asks the window manager for the same dialog
// frame: a title bar with the system menu and the close button, no minimise
// or maximise buttons, as a dialog window (transient for the program).

#include "calculator/aboutbox.h"
#include "calculator/formbalance.h"
#include "calculator/formsolution.h"
#include "common/fixture.h"
#include "controls/mendform.h"
#include "database/basedlg.h"
#include "database/compounddlg.h"
#include "database/formsolvate.h"
#include "database/mnozdlg.h"
#include "engine/settings.h"
#include "platform/dialogframe.h"
#include "platform/messagebox.h"
#include "platform/printersetup.h"
#include "reports/formpreview.h"
#include "reports/massplusdlg.h"

#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>

using namespace vx;

// Builds each dialog in turn and compares its window flags with DialogFrameFlags(), first on the
// widget, then on the native window. Every row gets a new fixture and message box hook from
// init(), and cleanup() removes both.
class TstDialogFrames : public QObject {
    Q_OBJECT

    std::unique_ptr<test::Fixture> fx;

private slots:
    void init()
    {
        InitCommon();
        fx = std::make_unique<test::Fixture>();
        fx->addFormula("H2O");
        // A message box raised while a dialog is built gets mrOk at once, so the run can't stop to
        // wait for a user.
        SetMessageBoxHook([](const MessageRequest &) { return int(mrOk); });
    }

    void cleanup()
    {
        // The hook is set through a free function and would outlive this row, so it is cleared
        // explicitly.
        SetMessageBoxHook({});
        fx.reset();
    }

    void oneDialogFrame_data()
    {
        // Rows hold factories, not dialogs: Qt Test runs the data function before init(), when the
        // fixture doesn't exist yet.
        QTest::addColumn<std::function<QDialog *()>>("make");
        // The parameter type turns each lambda into the std::function the column was declared
        // with. Streamed directly, a lambda would have its own type and not match.
        const auto row = [](const char *name, std::function<QDialog *()> make) { QTest::newRow(name) << make; };
        row("database window", [] { return new TBaseDlg; });
        row("new-compound dialog", [] { return new TCompoundDlg; });
        row("divide dialog", [] { return new TMnozDlg; });
        row("solution wizard", [] { return new TFormSolvate; });
        row("periodic table", [] { return new TMendForm; });
        row("about box", [] { return new TAboutBox; });
        row("balance window", [] { return new TFormBalance; });
        row("no-solution window", [] { return new TFormSolution; });
        row("preview window", [] { return new TFormPreview; });
        row("printer set-up", [] { return new TPrinterSetupDialog; });
        row("dish-weight dialog", [] { return new TMassPlusDlg; });
    }
    void oneDialogFrame()
    {
        QFETCH(std::function<QDialog *()>, make);
        // The pointer owns the dialog and deletes it when this function ends, before cleanup()
        // takes the fixture away.
        std::unique_ptr<QDialog> dialog(make());
        const Qt::WindowFlags f = dialog->windowFlags();
        QCOMPARE(f, DialogFrameFlags());
        QCOMPARE(f & Qt::WindowType_Mask, Qt::Dialog);
        // This hint switches off the default title bar hints, so the title, system menu and close
        // button must each be asked for.
        QVERIFY(f.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(f.testFlag(Qt::WindowTitleHint));
        QVERIFY(f.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(f.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!f.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!f.testFlag(Qt::WindowMaximizeButtonHint));
        // The window system is asked for the same.
        dialog->winId();
        // The winId() call forces the native window into being. For a dialog that was never shown,
        // windowHandle() would otherwise be null.
        QVERIFY(dialog->windowHandle());
        QCOMPARE(dialog->windowHandle()->flags(), DialogFrameFlags());
    }
};

QTEST_MAIN(TstDialogFrames)
#include "tst_dialogframes.moc"
