/*
 * Shows an exception's message in a box, and lets GuardTables stop database errors at the edge of
 * a handler while other exceptions pass through.
 */
#include "controls/standarderror.h"

#include "engine/helpers.h"
#include "platform/messagebox.h"
#include "platform/table.h"

#include <QString>

namespace vx {

QString StandardErrorText(const QString &message)
{
    return WithFullStop(message);
}

void ShowStandardError(const std::exception &error, QWidget *parent)
{
    // Database errors supply message(); the what() of others is read as UTF-8.
    const auto *db = dynamic_cast<const DatabaseError *>(&error);
    const QString message = db ? db->message() : QString::fromUtf8(error.what());
    MessageBox(StandardErrorText(message), QStringLiteral("Vobrenix"), mtError, mbOK, 0, parent);
}

bool GuardTables(QWidget *window, const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const DatabaseError &e) {
        ShowStandardError(e, window);
        return false;
    }
}

} // namespace vx
