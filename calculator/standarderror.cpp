/*
 * Turns a caught exception into a message box, passing its text through StandardErrorText first.
 */
#include "calculator/standarderror.h"

#include "platform/messagebox.h"
#include "platform/table.h"

#include <QString>

namespace vx {

QString StandardErrorText(const QString &message)
{
    // A blank message becomes a lone full stop.
    QString text = message.trimmed();
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

void ShowStandardError(const std::exception &error, QWidget *parent)
{
    // Other exceptions have their what() bytes read as UTF-8.
    const auto *db = dynamic_cast<const DatabaseError *>(&error);
    const QString message = db ? db->message() : QString::fromUtf8(error.what());
    MessageBox(StandardErrorText(message), QStringLiteral("Vobrenix"), mtError, mbOK, 0, parent);
}

} // namespace vx
