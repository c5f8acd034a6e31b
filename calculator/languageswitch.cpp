// The language switch across the program's long-lived windows.
#include "calculator/formjustone.h"

#include "calculator/formbalance.h"
#include "calculator/formsolution.h"
#include "database/formsolvate.h"
#include "database/mnozdlg.h"

#include <vector>

namespace vx {

namespace {

// The list is made on first use, so a window can register even during static initialisation.
std::vector<std::function<void()>> &LanguageWindows()
{
    static std::vector<std::function<void()>> windows;
    return windows;
}

} // namespace

// Leaves out the main window, which SetLanguageAll adds. Windows not created yet are skipped.
void SetOtherWindowsLanguage()
{
    if (FormBalance)
        FormBalance->SetLanguage();
    if (FormSolution)
        FormSolution->SetLanguage();
    if (FormSolvate)
        FormSolvate->SetLanguage();
    if (MnozDlg)
        MnozDlg->SetLanguage();
    for (const auto &f : LanguageWindows())
        f();
}

void SetLanguageAll()
{
    SetOtherWindowsLanguage();
    if (FormJustOne)
        FormJustOne->SetLanguage();
}

// Entries are not removed here, so whatever the function captures must outlive the last language
// switch.
void AddLanguageWindow(std::function<void()> setLanguage)
{
    LanguageWindows().push_back(std::move(setLanguage));
}

} // namespace vx
