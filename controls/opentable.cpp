/*
 * Opens a table in the database folder and, when the database refuses, picks one of three texts,
 * shows it in a box and ends the program. Control runs from OpenTableOrHalt into HaltProgram,
 * which either exits the process or calls an installed handler and then throws. SetHaltHandler and
 * HaltProgram share one stored handler, so it has to be set before the open that may fail.
 */
#include "controls/opentable.h"

#include "engine/settings.h"
#include "platform/messagebox.h"
#include "platform/table.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>

#include <cstdlib>

namespace vx {

const QString EngineDownloadURL = QStringLiteral("the Debian package libqt6sql6-sqlite");

namespace {
// The Qt Sql driver the table layer opens its files with.
const QString TableDriverName = QStringLiteral("QSQLITE");
HaltHandler &haltRef()
{
    // Built on first use, so it is ready even for a call made during static initialisation.
    static HaltHandler h;
    return h;
}
} // namespace

QString EngineErrorText(const QString &tableName)
{
    return QStringLiteral("SQLite database driver error on a database file ") + tableName
           + QStringLiteral(". Click the button for a termination")
           + QStringLiteral(", then (re)install the SQLite database driver (it is provided by ") + EngineDownloadURL
           + QStringLiteral(")");
}

QString DamagedTableText(const QString &tableName, const QString &detail)
{
    QString text =
        QStringLiteral("The database file ") + tableName + QStringLiteral(" is damaged or is not a table of Vobrenix");
    // A detail of blanks alone adds no empty parentheses.
    if (!detail.trimmed().isEmpty())
        text += QStringLiteral(" (") + detail.trimmed() + QLatin1Char(')');
    return text + QStringLiteral(". Click the button for a termination");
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
    } catch (const DatabaseError &error) {
        const QString name = table.TableName();
        const QString file = DBPath.isEmpty() ? name : QDir(DBPath).filePath(name);
        // Reinstalling the driver helps only where the driver is missing; a
        // file the driver cannot read as a table is named as damaged.
        QString text;
        // The missing file is ruled out first; otherwise it would be reported as a driver or
        // damage problem.
        if (!QFileInfo(file).isFile())
            text = FileNotFoundText(name);
        else if (!QSqlDatabase::isDriverAvailable(TableDriverName))
            text = EngineErrorText(name);
        else
            text = DamagedTableText(name, error.message());
        MessageBox(text, QStringLiteral("Error"), MsgKind::Error, mbOK);
        HaltProgram(TableHaltStatus);
    }
}

void SetHaltHandler(HaltHandler handler)
{
    haltRef() = std::move(handler);
}

void HaltProgram(int status)
{
    // An empty handler counts as none. The throw keeps the no-return promise when the handler
    // comes back.
    if (haltRef()) {
        haltRef()(status);
        throw ProgramHalt(status);
    }
    std::exit(status);
}

} // namespace vx
