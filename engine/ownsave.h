#pragma once
// A save the program makes of its own state into one of its tables (the
// report options, the wizard's last inputs): written in one transaction, so
// that a save that fails leaves the table as it was.

#include <QString>
#include <functional>

namespace vx {

class Table;

// Runs `write` (edits and posts on `table`) in one transaction and commits
// it.  When a database error stops it, the transaction is rolled back, the
// failed save is noted for the end of the run (NoteSaveFailed), `error`
// receives the database's message with a full stop, and the answer is false;
// the caller shows it once.
bool SaveOwnState(Table &table, const std::function<void()> &write, QString &error);

} // namespace vx
