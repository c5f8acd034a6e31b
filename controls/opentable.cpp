#include "controls/opentable.h"

#include "engine/settings.h"
#include "platform/messagebox.h"
#include "platform/table.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace vx {

const QString EngineDownloadURL = QStringLiteral("the Debian package libqt6sql6-sqlite");

namespace {
HaltHandler &haltRef() { static HaltHandler h; return h; }
} // namespace

QString EngineErrorText(const QString &tableName)
{
    return QStringLiteral("SQLite database driver error on a database file ") + tableName
           + QStringLiteral(". Click the button for a termination")
           + QStringLiteral(", then (re)install the SQLite database driver (it is provided by ") + EngineDownloadURL
           + QStringLiteral(")");
}

QString FileNotFoundText(const QString &tableName)
{
    return QStringLiteral("File ") + tableName + QStringLiteral(" not found")
           + QStringLiteral(". Click the button for a termination");
}

void OpenTableOrHalt(Table &table)
{
    table.setDatabaseName(DBPath);
    try {
        table.Open();
    } catch (const DatabaseError &) {
        const QString name = table.TableName();
        const QString file = DBPath.isEmpty() ? name : QDir(DBPath).filePath(name);
        const QString text = QFileInfo(file).isFile() ? EngineErrorText(name) : FileNotFoundText(name);
        MessageBox(text, QStringLiteral("Error"), MsgKind::Error, mbOK);
        HaltProgram(TableHaltStatus);
    }
}

void SetHaltHandler(HaltHandler handler) { haltRef() = std::move(handler); }

void HaltProgram(int status)
{
    if (haltRef()) {
        haltRef()(status);
        throw ProgramHalt(status);
    }
    std::exit(status);
}

} // namespace vx
