/*
 * Runs a caller's table edits as one transaction and turns a database error into a false answer
 * with a message.
 */
#include "engine/ownsave.h"

#include "engine/helpers.h"
#include "engine/savestatus.h"
#include "platform/table.h"

namespace vx {

bool SaveOwnState(Table &table, const std::function<void()> &write, QString &error)
{
    // The write function must report failure by throwing DatabaseError, the type caught here.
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
        error = WithFullStop(e.message());
        return false;
    }
}

} // namespace vx
