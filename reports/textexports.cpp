/*
 * Builds two clipboard texts from one export sheet: columns padded to fixed widths, or columns
 * parted by tabs. Both write the rows in the order given and leave none out, so the choice of rows
 * must be made before the call. The options decide here only on the heading parts, the rules and
 * the dish-weight column.
 */
#include "reports/textexports.h"

#include "engine/helpers.h"
#include "engine/settings.h"

namespace vx {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// This and the two helpers below take the text by value because the padding functions change their
// argument in place.
QString Left(QString t, int width)
{
    PadLeft(t, width);
    return t;
}
QString Right(QString t, int width)
{
    PadRight(t, width);
    return t;
}
QString Center(QString t, int width)
{
    PadCenter(t, width);
    return t;
}

} // namespace

QString MoleMassText8(double moleMass)
{
    // Drops decimals until the text fits: 342.2965 has 8 characters and stays, while 1234.5678 has
    // 9 and becomes 1234.568.
    for (int d = 4; d >= 0; --d) {
        const QString t = FixedText(moleMass, d);
        if (t.size() <= 8)
            return t;
    }
    return FixedText(moleMass, 0);
}

QString PlainTextExport(const ExportSheet &s)
{
    const ReportOptions &o = s.Options;
    const ReportCaptions &c = s.Captions;
    const bool plus = o[ReportOption::NPlus];
    // The widths must add up to this: 11 + 42 + 9 + 10 = 72 in the titles, 11 + 42 + 8 + 1 + 9 + 1
    // = 72 in the rows, and 8 more for the dish weight.
    const int w = plus ? 80 : 72;
    const QString rule = RepeatChar(u'-', w) + CrLf;

    QString text = o[ReportOption::NTop] ? CrLf + CrLf + CrLf : CrLf;
    if (o[ReportOption::NTimeDate])
        text += Left(c.DateText + u' ' + s.DateTime, w) + CrLf + CrLf;
    if (o[ReportOption::NHeader])
        text += Center(c.ReportTitle, w) + CrLf + Center(c.ProgramLine, w) + CrLf + rule;

    text += Right(c.QRLabel1, 11) + Center(c.QRLabel5, 42) + Center(c.QRLabel6, 9) + Center(c.QRLabel7, 10);
    if (plus)
        text += Left(c.QRL7_d, 8);
    text += CrLf;
    text += Right(c.QRLabel2, 11) + RepeatChar(u' ', 42) + Center(c.QRLabel3, 9) + Center(c.QRLabel8, 10);
    if (plus)
        text += Left(Fixed5(s.DishWeight), 8);
    text += CrLf + rule;

    const bool both = o[ReportOption::NIsh] && o[ReportOption::NProd];
    bool separated = false;
    for (const SheetRow &r : s.Rows) {
        // Drawn before the first product and not after row 8, because row 8 may be absent. With
        // rows 1, 2 and 9 the rule falls between 2 and 9.
        if (r.Num > 8 && both && !separated) {
            text += rule;
            separated = true;
        }
        text += Left(r.Koeff, 11) + Center(r.Compound.left(40), 42) + Left(MoleMassText8(r.MoleMass), 8) + u' '
                + Left(r.Mass, 9) + u' ';
        if (plus)
            text += Left(DishCell(r.Mass, s.DishWeight, QString()), 8);
        text += CrLf;
    }
    // Without any product row the loop never drew the dividing rule; it is added here, directly
    // above the closing one.
    if (both && !separated)
        text += rule;
    if (o[ReportOption::NIsh] || o[ReportOption::NProd])
        text += rule;
    return text;
}

QString TabTextExport(const ExportSheet &s)
{
    const ReportCaptions &c = s.Captions;
    const bool plus = s.Options[ReportOption::NPlus];
    const QChar tab = u'\t';
    QString text = c.QRLabel1 + u' ' + c.QRLabel2 + tab + c.QRLabel5 + tab + c.QRLabel6 + u' ' + c.QRLabel3 + tab
                   + c.QRLabel7 + u' ' + c.QRLabel8;
    if (plus)
        text += tab + c.QRL7_d + u' ' + Fixed5(s.DishWeight);
    text += CrLf;
    for (const SheetRow &r : s.Rows) {
        // Tabs part the columns, so the molar mass keeps all four decimals and the compound is not
        // cut.
        text += r.Koeff + tab + r.Compound + tab + FixedText(r.MoleMass, 4) + tab + r.Mass;
        if (plus)
            text += tab + DishCell(r.Mass, s.DishWeight, QStringLiteral(" "));
        text += CrLf;
    }
    return text;
}

QString PlainTextDoneMessage(int language)
{
    return TextFor("Протокол в текстовом формате\r\nскопирован в буфер обмена.",
                   "Protocol in text format\r\nwas copied into Clipboard", language);
}

QString TabTextDoneMessage(int language)
{
    return TextFor("Протокол в формате текста для электронных\r\nтаблиц скопирован в буфер обмена.",
                   "Text in Tab delimited format\r\nwas copied into ClipBoard.", language);
}

} // namespace vx
