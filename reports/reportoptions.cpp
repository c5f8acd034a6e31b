/*
 * Converts the report options and the dish weight to and from the texts kept in record 104, and
 * defines the dish weight shared by the program. It does no database access: callers fetch and
 * store the texts. None of these functions touches the shared DishWeight; reading a weight fills
 * the caller's variable.
 */
#include "reports/reportoptions.h"

#include "engine/helpers.h"
#include "engine/settings.h"

namespace vx {

double DishWeight = 0;

namespace {

// Must stay in the order of ReportOption, since the index is the position minus one.
constexpr std::array<const char *, ReportOptionCount> OptionNames{
    "NHeader", "NIsh",   "NProd", "NTimeDate", "NNullMass", "NNullKoeff", "NLeft",
    "NCenter", "NRight", "NTop",  "Nzs100",    "NzsWidth",  "NzsFit",     "NPlus",
};

} // namespace

QString ReportOptionName(int position)
{
    if (position < 1 || position > ReportOptionCount)
        return QString();
    return QLatin1String(OptionNames[size_t(position - 1)]);
}

int ReportOptionPosition(const QString &name)
{
    for (int i = 0; i < ReportOptionCount; ++i)
        if (name == QLatin1String(OptionNames[size_t(i)]))
            return i + 1;
    return 0;
}

QString EncodeReportOptions(const ReportOptions &options)
{
    // Starting from 40 minus signs keeps positions 15 to 40 at "-". The default options give
    // "+++++--+-+--+-" followed by 26 more.
    QString text(OptionsTextLength, QLatin1Char('-'));
    for (int i = 0; i < ReportOptionCount; ++i)
        if (options.checked[size_t(i)])
            text[i] = QLatin1Char('+');
    return text;
}

ReportOptions DecodeReportOptions(const QString &text)
{
    ReportOptions options;
    // Each default is overwritten, so an empty text unchecks all options and does not restore the
    // starting states.
    for (int i = 0; i < ReportOptionCount; ++i)
        options.checked[size_t(i)] = i < text.size() && text.at(i) == QLatin1Char('+');
    return options;
}

Placement ReportPlacement(const ReportOptions &options)
{
    if (options[ReportOption::NLeft])
        return Placement::Left;
    if (options[ReportOption::NCenter])
        return Placement::Center;
    return Placement::Right;
}

QString DishWeightToText(double weight)
{
    return KeptNumberText(weight, MassFieldLength);
}

bool DishWeightFromText(const QString &text, double &weight)
{
    if (text.trimmed().isEmpty()) {
        weight = 0;
        return true;
    }
    // Parsed into a local first, so a failed conversion cannot disturb the caller's weight.
    double value = 0;
    if (!KeptNumberFromText(text, value))
        return false;
    weight = value;
    return true;
}

QString OptionsNotSavedText(int language)
{
    return TextFor("Не удалось сохранить в CONFIG.DB параметры отчета и вес посуды:",
                   "The report options and the dish weight could not be saved in CONFIG.DB:", language);
}

} // namespace vx
