/*
 * Turns the outcome of a print into the sentences shown to the user, in the language asked for. A
 * success yields at most one sentence and may yield an empty string. A failure is collected as a
 * list of sentences and joined with blanks: destination, cause as far as it is known, advice. Both
 * functions read only the outcome passed in and keep no state.
 */
#include "reports/printtexts.h"

#include "engine/settings.h"

namespace vx {

namespace {

// Lets another sentence follow a text that came from elsewhere: " paper jam " becomes "paper
// jam.", while "Out of paper." and a blank text gain no stop.
QString Sentence(const QString &words)
{
    const QString text = words.trimmed();
    if (text.isEmpty() || text.endsWith(QLatin1Char('.')))
        return text;
    return text + QLatin1Char('.');
}

} // namespace

QString PrintedText(const PrintOutcome &outcome, int language)
{
    if (outcome.toFile)
        return TextFor("Расчет навесок напечатан в файл \"%1\".", "The weighing sheet was printed to the file \"%1\".",
                       language)
            .arg(outcome.destination);
    if (outcome.answer == QueueAnswer::Stopped)
        return TextFor("Принтер \"%1\" остановлен: расчет навесок ждет в его очереди и будет напечатан, "
                       "когда принтер снова запустят.",
                       "The printer \"%1\" is stopped: the weighing sheet waits in its queue and is printed "
                       "when the printer is started again.",
                       language)
            .arg(outcome.destination);
    return QString();
}

QString PrintFailedText(const PrintOutcome &outcome, int language)
{
    // An empty destination would leave bare quotes in the message.
    const QString where = outcome.destination.isEmpty() ? QStringLiteral("?") : outcome.destination;
    QStringList parts;
    parts << TextFor("Не удалось напечатать расчет навесок в \"%1\".",
                     "The weighing sheet could not be printed to \"%1\".", language)
                 .arg(where);
    if (!outcome.toFile && outcome.answer == QueueAnswer::Gone)
        parts << TextFor("Этого принтера больше нет в системе печати.",
                         "This printer is no longer in the print system.", language);
    // With the server down, the reason is inserted as the server's name, so the branches below
    // must not also append it as a sentence.
    const bool serverDown = !outcome.toFile && outcome.answer == QueueAnswer::ServerDown;
    if (serverDown && outcome.reason.trimmed().isEmpty())
        parts << TextFor("Сервер печати не отвечает.", "The print server does not answer.", language);
    else if (serverDown)
        parts << TextFor("Сервер печати \"%1\" не отвечает.", "The print server \"%1\" does not answer.", language)
                     .arg(outcome.reason.trimmed());
    else if (!outcome.reason.trimmed().isEmpty())
        parts << Sentence(outcome.reason);
    parts << TextFor("Проверьте принтер или выберите другое место в настройке принтера.",
                     "Check the printer or choose another destination in the printer setup.", language);
    return parts.join(QLatin1Char(' '));
}

} // namespace vx
