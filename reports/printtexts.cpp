#include "reports/printtexts.h"

namespace vx {

namespace {

QString Text(int language, const char *russian, const char *english)
{
    return QString::fromUtf8(language == 2 ? english : russian);
}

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
        return Text(language, "Расчет навесок напечатан в файл \"%1\".",
                    "The weighing sheet was printed to the file \"%1\".")
            .arg(outcome.destination);
    if (outcome.answer == QueueAnswer::Stopped)
        return Text(language,
                    "Принтер \"%1\" остановлен: расчет навесок ждет в его очереди и будет напечатан, "
                    "когда принтер снова запустят.",
                    "The printer \"%1\" is stopped: the weighing sheet waits in its queue and is printed "
                    "when the printer is started again.")
            .arg(outcome.destination);
    return QString();
}

QString PrintFailedText(const PrintOutcome &outcome, int language)
{
    const QString where = outcome.destination.isEmpty() ? QStringLiteral("?") : outcome.destination;
    QStringList parts;
    parts << Text(language, "Не удалось напечатать расчет навесок в \"%1\".",
                  "The weighing sheet could not be printed to \"%1\".")
                 .arg(where);
    if (!outcome.toFile && outcome.answer == QueueAnswer::Gone)
        parts << Text(language, "Этого принтера больше нет в системе печати.",
                      "This printer is no longer in the print system.");
    const bool serverDown = !outcome.toFile && outcome.answer == QueueAnswer::ServerDown;
    if (serverDown && outcome.reason.trimmed().isEmpty())
        parts << Text(language, "Сервер печати не отвечает.", "The print server does not answer.");
    else if (serverDown)
        parts << Text(language, "Сервер печати \"%1\" не отвечает.", "The print server \"%1\" does not answer.")
                     .arg(outcome.reason.trimmed());
    else if (!outcome.reason.trimmed().isEmpty())
        parts << Sentence(outcome.reason);
    parts << Text(language, "Проверьте принтер или выберите другое место в настройке принтера.",
                  "Check the printer or choose another destination in the printer setup.");
    return parts.join(QLatin1Char(' '));
}

} // namespace vx
