/*
 * Keeps two replaceable functions, one per window, that start out as the windows of database/.
 * Setters overwrite a slot, and getters hand out a reference to that same slot, so a later set
 * shows through it.
 */
#include "calculator/compoundwindows.h"

#include "database/basedlg.h"
#include "database/compounddlg.h"

namespace vx {

namespace {

bool RunNewCompoundDialog(QWidget *parent, QString &name)
{
    if (!ExecuteCompoundDlg(parent))
        return false;
    // The dialog leaves its result in the global NewCompoundName; after a cancel the caller's name
    // stays untouched.
    name = NewCompoundName;
    return true;
}

void RunDatabaseWindow(QWidget *parent)
{
    ExecuteBaseDlg(parent);
}

NewCompoundDialog &CompoundDialogSlot()
{
    static NewCompoundDialog dialog = RunNewCompoundDialog;
    return dialog;
}

DatabaseWindow &DatabaseWindowSlot()
{
    static DatabaseWindow window = RunDatabaseWindow;
    return window;
}

} // namespace

void SetNewCompoundDialog(NewCompoundDialog dialog)
{
    CompoundDialogSlot() = std::move(dialog);
}

const NewCompoundDialog &CurrentNewCompoundDialog()
{
    return CompoundDialogSlot();
}

void SetDatabaseWindow(DatabaseWindow window)
{
    DatabaseWindowSlot() = std::move(window);
}

const DatabaseWindow &CurrentDatabaseWindow()
{
    return DatabaseWindowSlot();
}

void RestoreCompoundWindows()
{
    SetNewCompoundDialog(RunNewCompoundDialog);
    SetDatabaseWindow(RunDatabaseWindow);
}

} // namespace vx
