/*
 * Collects equation lines for the exports and formats their date and dish-weight texts.
 * ReadSheetRows looks records up by key, lets the report options choose the lines and finds molar
 * masses by compound; the two text functions keep no state.
 */
#include "reports/exportsheet.h"

#include "engine/compounds.h"
#include "engine/schema.h"
#include "platform/table.h"
#include "reports/reportrules.h"

#include <QLocale>
#include <QRegularExpression>

namespace vx {

std::vector<SheetRow> ReadSheetRows(Table &conf, Table &compounds, Table &elements, const ReportOptions &options)
{
    std::vector<SheetRow> rows;
    for (int i = 1; i <= 16; ++i) {
        SheetRow row;
        row.Num = i;
        // Without a record the three texts stay empty, and RowPrints still decides whether the
        // line is kept.
        if (conf.FindKey({i})) {
            row.Koeff = conf.FieldByName(ConfigDB::Koeff).AsString();
            row.Compound = conf.FieldByName(ConfigDB::Compound).AsString();
            row.Mass = conf.FieldByName(ConfigDB::Mass).AsString();
        }
        if (!RowPrints(ReportLine{row.Num, row.Koeff, row.Compound, row.Mass}, options))
            continue;
        // Looked up only after the check, so a dropped line costs no search.
        row.MoleMass = MoleMassByName(compounds, elements, row.Compound);
        rows.push_back(row);
    }
    return rows;
}

QString DateTimeToStr(const QDateTime &when)
{
    const QLocale locale;
    // The long time without the time zone.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // A format such as "HH:mm:ss t" becomes "HH:mm:ss".
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*$")));
    timeFormat.remove(QRegularExpression(QStringLiteral("^\\s*t+\\s*")));
    return locale.toString(when.date(), QLocale::ShortFormat) + u' ' + locale.toString(when.time(), timeFormat);
}

QString DishCell(const QString &mass, double dishWeight, const QString &none)
{
    const QString cell = PlusMassText(mass, dishWeight);
    return cell.isEmpty() ? none : cell;
}

} // namespace vx
