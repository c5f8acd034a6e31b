/*
 * Describes the sheet as a list of Word macro commands that rebuild it in a new document and move
 * it to the clipboard. The heading and tab-separated lines are inserted first, then the lines are
 * converted to a table, framed, and given their font style. The commands act on Word's current
 * insertion point or selection, so each relies on those before it and the list must be run in
 * order. Nothing is sent from here; the caller receives the list.
 */
#include "reports/wordexport.h"

#include "controls/chemtext.h"
#include "engine/helpers.h"
#include "engine/settings.h"

namespace vx {

namespace {

const QString Tab = QStringLiteral("\t");

QString Num(int n)
{
    return QString::number(n);
}

} // namespace

QString WordQuoted(const QString &text)
{
    QString inner = text;
    // A quote would end the macro string, so it is spliced in by its character code: a"b becomes
    // "a"+Chr$(34)+"b".
    inner.replace(u'"', QStringLiteral("\"+Chr$(34)+\""));
    return u'"' + inner + u'"';
}

QString WordInsert(const QString &text)
{
    return QStringLiteral("[Insert ") + WordQuoted(text) + u']';
}

// Each call also starts a new paragraph. The callers use this to end lines and table rows, and the
// font follows the break so that it applies to the text inserted next.
void InsertWordFont(QStringList &commands, const QString &face, int size)
{
    commands << WordInsert(QStringLiteral("\r\n")) + QStringLiteral("[Font ") + WordQuoted(face) + QStringLiteral(", ")
                    + Num(size) + u']';
}

// Collects characters of equal height into runs and switches subscript between them. If the mask
// lowers the 2 in H2O, the commands insert H, turn subscript on, insert 2, turn it off and insert
// O.
void InsertWordFormula(QStringList &commands, const QString &text)
{
    const QVector<bool> lowered = ChemLoweredMask(text);
    // Starting at false makes a first character on the baseline differ, so an empty insert and an
    // explicit subscript reset come before it.
    bool previous = false;
    QString run;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool baseline = !lowered[i];
        const QChar glyph = text[i] == u'*' ? QChar(MiddleDot) : text[i];
        if (baseline == previous) {
            run += glyph;
            continue;
        }
        commands << WordInsert(run) << (baseline ? QStringLiteral("[Subscript 0]") : QStringLiteral("[Subscript 1]"));
        previous = baseline;
        run = glyph;
    }
    // Writes the last run, which no change of height has flushed, and resets subscript so that the
    // tab and masses after a final digit are not lowered.
    commands << WordInsert(run) + QStringLiteral("[Subscript 0]");
}

QStringList WordTableCommands(const ExportSheet &s)
{
    const ReportOptions &o = s.Options;
    const ReportCaptions &c = s.Captions;
    const QString &face = s.Font.Name;
    const int size = s.Font.Size;
    const QString color = Num(ColorIndex(s.Font.Color));
    const bool plus = o[ReportOption::NPlus];
    auto font = [&](QStringList &out, int points) { InsertWordFont(out, face, points); };

    QStringList out;
    out << QStringLiteral("[FileNew]");
    // The gap consists of three empty paragraphs, made by the font calls alone.
    if (o[ReportOption::NTop])
        for (int i = 0; i < 3; ++i)
            font(out, size);
    if (o[ReportOption::NTimeDate]) {
        font(out, size);
        out << WordInsert(c.DateText + u' ' + s.DateTime) + QStringLiteral("[FormatParagraph .Alignment=2]");
    }
    if (o[ReportOption::NHeader]) {
        font(out, s.TitleSize);
        out << WordInsert(c.ReportTitle) + QStringLiteral("[FormatParagraph .Alignment=1]");
        font(out, size);
        out << WordInsert(c.ProgramLine) + QStringLiteral("[FormatParagraph .Alignment=1]");
        font(out, size);
    }
    font(out, size);
    // Marks where the table begins, so that the later conversion leaves the date and title out.
    // The alignment after it is the numeric value of Placement, whose order left, centre, right
    // must therefore stay 0, 1, 2; the date and title above use the same numbers.
    out << QStringLiteral("[EditBookMark .Name=\"TableBeginning\", .Add]");
    // Several or no placement items checked: left before centre before right.
    out << QStringLiteral("[FormatParagraph .Alignment=%1]").arg(int(ReportPlacement(o)));
    out << WordInsert(c.QRLabel1 + u' ' + c.QRLabel2 + Tab + c.QRLabel5 + Tab + c.QRLabel6 + u' ' + c.QRLabel3 + Tab
                      + c.QRLabel7 + u' ' + c.QRLabel8);
    // Continues the same paragraph with a fifth column; the rows below must add theirs under the
    // same condition, or the columns would not match.
    if (plus)
        out << WordInsert(Tab + c.QRL7_d + u' ' + Fixed5(s.DishWeight));
    font(out, size);

    // Counts the rows above the dividing border. The count only locates that border correctly if
    // the starting substances come first in the rows.
    int starting = 0;
    for (const SheetRow &r : s.Rows) {
        out << WordInsert(r.Koeff + Tab);
        InsertWordFormula(out, r.Compound);
        out << WordInsert(Tab + FixedText(r.MoleMass, 4) + Tab + r.Mass);
        if (plus)
            out << WordInsert(Tab + DishCell(r.Mass, s.DishWeight, QStringLiteral("   ")));
        font(out, size);
        if (r.Num <= 8)
            ++starting;
    }

    // Selects from the bookmark to the end of the document and converts it: tabs part the cells
    // and each paragraph becomes a row.
    out << QStringLiteral(
        "[EditBookMark .Name=\"TableBeginning\", .Goto][EndOfDocument 1][TextToTable .ConvertFrom=1]");
    out << QStringLiteral("[TableAutoFormat .Borders=1, .AutoFit=1]");
    out << QStringLiteral("[FormatBordersAndShading .TopBorder=2, .LeftBorder=2, .BottomBorder=2, .RightBorder=2, "
                          ".HorizBorder=1, .VertBorder=1, .TopColor=%1, .LeftColor=%1, .BottomColor=%1, "
                          ".RightColor=%1, .HorizColor=%1, .VertColor=%1]")
               .arg(color);
    // Goes back to the title row, which gets a frame of its own on top of the borders set for the
    // whole table.
    out << QStringLiteral("[TableSelectTable][StartOfRow][StartOfColumn][TableSelectRow]");
    out << QStringLiteral("[FormatBordersAndShading .TopBorder=2, .LeftBorder=2, .BottomBorder=2, .RightBorder=2, "
                          ".TopColor=%1, .LeftColor=%1, .BottomColor=%1, .RightColor=%1]")
               .arg(color);
    if (starting >= 1 && o[ReportOption::NIsh] && o[ReportOption::NProd]) {
        out << QStringLiteral("[StartOfRow][StartOfColumn]");
        // Each step moves one cell on from the first title cell. With 3 starting substances and
        // the dish column, 15 steps pass the title row and two substances and stop in the third,
        // whose lower edge becomes the divider.
        const int cells = starting * (plus ? 5 : 4);
        for (int i = 0; i < cells; ++i)
            out << QStringLiteral("[NextCell]");
        out << QStringLiteral("[TableSelectRow][FormatBordersAndShading .BottomBorder=4]");
    }
    // Style and colour are set once for the whole document. The command names neither size nor
    // subscript, which were set during insertion.
    out << QStringLiteral("[EditSelectAll]");
    auto bit = [&](FontStyle st) { return s.Font.has(st) ? QStringLiteral("1") : QStringLiteral("0"); };
    out << QStringLiteral("[FormatFont .Bold=%1, .Underline=%2, .Italic=%3, .Strikethrough=%4, .Color=%5]")
               .arg(bit(fsBold), bit(fsUnderline), bit(fsItalic), bit(fsStrikeOut), color);
    // Cuts what was selected for the font command, so no command that changes the selection may
    // come between, and the document is closed only after the cut.
    out << QStringLiteral("[EditCut][FileClose 2]");
    return out;
}

QString WordDoneMessage(int language)
{
    return TextFor("Протокол в формате MS Word 6.0\r\nскопирован в буфер обмена.",
                   "Protocol in MS Word 6.0 format\r\nwas copied into Clipboard.", language);
}

QString WordFailedMessage(int language)
{
    return TextFor("Сбой при попытке вывода протокола \r\nв формате MS Word 6.0 в буфер обмена.",
                   "Unexpected error at the attempt of copying\r\nof protocol in MS Word 6.0 format into Clipboard.",
                   language);
}

} // namespace vx
