#include "calculator/startup.h"

#include "calculator/fontpicker.h"
#include "calculator/formbalance.h"
#include "calculator/formjustone.h"
#include "calculator/formsolution.h"
#include "calculator/programhelp.h"
#include "calculator/tmpform.h"
#include "controls/instanceguard.h"
#include "controls/opentable.h"
#include "database/formsolvate.h"
#include "database/mnozdlg.h"
#include "engine/mendun.h"
#include "engine/savestatus.h"
#include "engine/settings.h"
#include "reports/formpreview.h"
#include "reports/massplusdlg.h"
#include "reports/printform.h"
#include "reports/wordlink.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>

namespace vx {

TFormJustOne *CreateLongLivedWindows(InstanceGuard *guard)
{
    FormBalance = new TFormBalance;
    FormSolution = new TFormSolution;
    FormSolvate = new TFormSolvate;
    // The report windows: any error while they are built switches printing
    // off and the start goes on; a table that cannot be opened still ends it.
    PrintingAvailable = false;
    try {
        FormPreview = new TFormPreview;
        PrintForm = new TPrintForm;
        PrintingAvailable = true;
    } catch (const ProgramHalt &) {
        throw;
    } catch (...) {
        PrintingAvailable = false;
    }
    MassPlusDlg = new TMassPlusDlg;
    SetPrintFontDialog([](TFont &font, QWidget *parent) { return PickFont(font, parent); });
    static const bool reportLanguage = [] {
        AddLanguageWindow([] {
            if (PrintingAvailable && FormPreview)
                FormPreview->SetLanguage();
            if (PrintingAvailable && PrintForm)
                PrintForm->SetLanguage();
            if (MassPlusDlg)
                MassPlusDlg->SetLanguage();
        });
        return true;
    }();
    (void)reportLanguage;
    MnozDlg = new TMnozDlg;
    // Every help request of the program goes one way: F1, the Help buttons
    // and the help items open the help at the context of the language.
    InstallProgramHelp();
    auto *main = new TFormJustOne;
    if (guard)
        QObject::connect(guard, &InstanceGuard::activateRequested, main, [main] { RestoreOrActivate(main); });
    return main;
}

void RunMainWindow(TFormJustOne *window)
{
    QEventLoop loop;
    QObject::connect(window, &TFormJustOne::closed, &loop, &QEventLoop::quit);
    window->show();
    loop.exec();
}

void DestroyMainWindow()
{
    delete FormJustOne;
    FormJustOne = nullptr;
}

void DestroyLongLivedWindows()
{
    DestroyMainWindow();
    // The wizard keeps its last inputs in CONFIG.DB as it goes.
    delete MnozDlg;
    MnozDlg = nullptr;
    delete FormSolvate;
    FormSolvate = nullptr;
    delete FormSolution;
    FormSolution = nullptr;
    // The preview window keeps its options and the dish weight as it goes.
    delete FormPreview;
    FormPreview = nullptr;
    delete PrintForm;
    PrintForm = nullptr;
    delete MassPlusDlg;
    MassPlusDlg = nullptr;
    delete FormBalance;
    FormBalance = nullptr;
}

int RunVobrenix(QApplication &app, InstanceGuard *guard)
{
    InitMendUn();
    InitCommon();
    InitWordDde();
    // The application's name only: a display name would be added to the
    // title of every window.
    app.setApplicationName(QStringLiteral("Vobrenix"));
    app.setQuitOnLastWindowClosed(false);
    auto *splash = new TTmpForm;
    splash->setInstanceGuard(guard);
    splash->show();
    const int status = app.exec();
    DestroyLongLivedWindows();
    delete splash;
    TmpForm = nullptr;
    ReleaseElementTable();
    // A save of the program's own state that failed was shown where it
    // failed; the run still ends as a failed one.
    if (status == 0 && SaveFailedThisRun())
        return 1;
    return status;
}

} // namespace vx
