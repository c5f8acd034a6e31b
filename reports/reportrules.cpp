/*
 * Decides which records and lines the weighing sheet shows, and works out its cell texts and left
 * margin, from the arguments alone.
 */
#include "reports/reportrules.h"

#include "engine/helpers.h"

#include <cmath>

namespace vx {

bool RowPrints(const ReportLine &line, const ReportOptions &options)
{
    // Only the compound is trimmed: a coefficient or mass made of blanks counts as filled in.
    return line.Num <= 16 && (!line.Koeff.isEmpty() || options[ReportOption::NNullKoeff])
           && !line.Compound.trimmed().isEmpty() && (!line.Mass.isEmpty() || options[ReportOption::NNullMass])
           && (line.Num <= 8 || options[ReportOption::NProd]) && (line.Num >= 9 || options[ReportOption::NIsh]);
}

bool ClosingLinePrints(int num)
{
    return num == 16;
}

bool SeparatorPrints(int num, const ReportOptions &options)
{
    return num == 8 && options[ReportOption::NIsh] && options[ReportOption::NProd];
}

QString PlusMassText(const QString &mass, double dishWeight)
{
    double m = 0;
    if (!TextToFloat(mass, m))
        return QString();
    return Fixed5(m + dishWeight);
}

QString MoleMassText(double moleMass)
{
    // 18.0150 becomes "18.015" and 2.0000 becomes "2"; a tiny negative value ends as "-0" and
    // loses its sign below.
    QString s = QString::number(moleMass, 'f', 4);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

long RoundHalfEven(double value)
{
    return std::lrint(value); // the default rounding mode: to nearest, ties to even
}

LeftMargin PlaceTable(int pageWidth, int tableWidth, Placement placement)
{
    LeftMargin m;
    if (pageWidth <= tableWidth + 2 || placement == Placement::Left) {
        m.millimetre = true;
        return m;
    }
    // Centring takes half the free width, hence 5 instead of 10. For a page of 768 and a table of
    // 561, centre gives 10.78, so 11 tenths; right gives 21.56, so 22 less 1, which is 21.
    if (placement == Placement::Center)
        m.tenths = int(RoundHalfEven(pageWidth * 5.0 / 96 - tableWidth * 5.0 / 96));
    else
        m.tenths = int(RoundHalfEven(pageWidth * 10.0 / 96 - tableWidth * 10.0 / 96)) - 1;
    // Right placement with only 3 units free rounds to 0 and would end at -1.
    if (m.tenths < 0)
        m.tenths = 0;
    return m;
}

} // namespace vx
