#include "engine/ownsave.h"

#include "engine/savestatus.h"
#include "platform/table.h"

namespace vx {

bool SaveOwnState(Table &table, const std::function<void()> &write, QString &error)
{
    try {
        table.StartTransaction();
        write();
        table.Commit();
        return true;
    } catch (const DatabaseError &e) {
        try {
            table.Cancel();
            table.Rollback();
        } catch (const DatabaseError &) {
            // The failed save is what is reported.
        }
        NoteSaveFailed();
        error = e.message().trimmed();
        if (!error.endsWith(QLatin1Char('.')))
            error += QLatin1Char('.');
        return false;
    }
}

} // namespace vx
