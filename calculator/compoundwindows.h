#pragma once
// The compound windows the main window opens: the database window over
// OUR.DB and the new-compound dialog.  By default they are the windows of
// database/; tests and benchmarks put stand-ins in their place.

#include <QString>
#include <functional>

class QWidget;

namespace vx {

// The new-compound dialog: runs modally and gives true with the new name when
// the user confirmed it and a compound was stored.  Without a dialog the
// new-compound entry does nothing but clear the line.
using NewCompoundDialog = std::function<bool(QWidget *parent, QString &name)>;
void SetNewCompoundDialog(NewCompoundDialog dialog);
const NewCompoundDialog &CurrentNewCompoundDialog();

// The compound database window: runs modally over OUR.DB.  Without one the
// database item is unavailable.
using DatabaseWindow = std::function<void(QWidget *parent)>;
void SetDatabaseWindow(DatabaseWindow window);
const DatabaseWindow &CurrentDatabaseWindow();

// Puts the windows of database/ back in place of any stand-in.
void RestoreCompoundWindows();

} // namespace vx
