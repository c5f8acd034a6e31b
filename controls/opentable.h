#pragma once
// Opening a table in the database folder, with the program's own fatal box
// when the database cannot open it.

#include <QString>
#include <functional>
#include <stdexcept>

namespace vx {

class Table;

// What the error box advises for getting the database driver back.
extern const QString EngineDownloadURL;

// The texts of the fatal box: the database driver is missing, the driver is
// there but the file cannot be read as a table of the program (`detail` is
// the database's own message), or the file is missing.
QString EngineErrorText(const QString &tableName);
QString DamagedTableText(const QString &tableName, const QString &detail);
QString FileNotFoundText(const QString &tableName);

// Sets the table's folder to DBPath and opens it.  On a database error shows
// the fatal box ("Error", OK only) and ends the program with a non-zero exit
// status; nothing after the failed open runs in the caller.  Other errors go
// on to the caller.
void OpenTableOrHalt(Table &table);

// Exit status of a halt after a table could not be opened.
constexpr int TableHaltStatus = 1;

// Ends the program.  Tests install a handler called instead of ending it;
// when the handler returns, ProgramHalt is raised so the caller stops there.
using HaltHandler = std::function<void(int status)>;
void SetHaltHandler(HaltHandler handler);
[[noreturn]] void HaltProgram(int status);

class ProgramHalt : public std::runtime_error {
public:
    explicit ProgramHalt(int status) : std::runtime_error("program halted"), m_status(status) {}
    int status() const { return m_status; }

private:
    int m_status;
};

} // namespace vx
