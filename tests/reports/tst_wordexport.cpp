// The commands of the word-processor table export, and the table the
// interpreter builds from them.
#include "platform/wordbasic.h"
#include "controls/chemtext.h"
#include "engine/settings.h"
#include "platform/wordbasicformats.h"
#include "reports/wordexport.h"

#include <QFontMetricsF>
#include <QtTest>

using namespace vx;
using namespace vx::wordbasic;

namespace {

// Builds an export sheet on top of ExportSheet's own default options: just the pairs in changes
// are overridden, so a test with an empty list runs on the defaults. The date and the font are
// fixed values because the expected command lists spell them out letter by letter.
ExportSheet Sheet(std::initializer_list<std::pair<ReportOption, bool>> changes, std::vector<SheetRow> rows,
                  int language = LanguageEnglish)
{
    ExportSheet s;
    // The captions pointer is dereferenced unchecked, so language must be one that has captions;
    // the tests pass 1 (Russian) or 2 (English).
    s.Captions = *ReportCaptionsFor(language);
    for (const auto &[option, on] : changes)
        s.Options[option] = on;
    s.Rows = std::move(rows);
    s.DateTime = QStringLiteral("27.12.2026 17:00:00");
    s.Font = TFont(QStringLiteral("Arial Cyr"), 10, 0, clBlack);
    return s;
}

// Starting substances are numbered from 1 and products from 9; the number, not the place in the
// vector, tells the two kinds apart. Rows(3, 2) gives the numbers 1, 2, 3, 9, 10. The fields after
// the number are coefficient, compound, weight as typed and mole mass, while the exported table
// shows the mole mass before the weight.
std::vector<SheetRow> Rows(int starting, int products)
{
    std::vector<SheetRow> rows;
    for (int i = 1; i <= starting; ++i)
        rows.push_back({i, "1", "H2O", "18", 18.0});
    for (int i = 9; i < 9 + products; ++i)
        rows.push_back({i, "2", "CuSO4*5H2O", "10", 250.0});
    return rows;
}

// The line break and font command that open a new line. It repeats the font name and size set in
// Sheet(), so the two must change together. The title line is set at 16 points and therefore has
// its own literal in the expected list.
const QString FontCmd = QStringLiteral("[Insert \"\r\n\"][Font \"Arial Cyr\", 10]");

// Runs the commands joined, as the link would, and returns the interpreter.
std::unique_ptr<Interpreter> RunAllButTheCut(const QStringList &commands)
{
    // With the system clipboard switched off, a test run neither depends on what the desktop
    // clipboard holds nor overwrites it.
    auto in = std::make_unique<Interpreter>();
    in->SetUseSystemClipboard(false);
    // The last list element both cuts the text and closes the document. Leaving it out keeps the
    // document open for inspection; a test that wants the cut runs commands.last() afterwards on
    // the same interpreter.
    const QStringList noCut = commands.mid(0, commands.size() - 1); // keep the document for a look
    // A failed command only prints a warning here; the test notices it through its own checks on
    // the document or through TableOf().
    if (!in->Execute(noCut.join(QString())))
        qWarning() << in->LastError();
    return in;
}

// Returns the first table of the active document, which must be open. The reference points into
// that document, so it is good only until the closing command runs.
const wordbasic::Table &TableOf(const Interpreter &in)
{
    for (const Block &b : in.ActiveDocument()->blocks())
        if (b.isTable())
            return *b.table;
    throw std::runtime_error("no table");
}

// How wide a text is set in the font of a run, in twips: the font as the
// program shows that face, one pixel to a twip.
double TextTwips(const QString &text, const CharFormat &f)
{
    // The same substitution function is handed to ColumnTwips() in the fitting test, so the widths
    // and the texts checked against them are measured in the same face.
    QFont font(SubstituteFontFamily(f.fontName));
    // A point is 20 twips, so a half-point is 10: 10 pt is 20 half-points and gives 200 pixels.
    // Lowered text is measured at two thirds of that, 133 after integer division.
    font.setPixelSize(f.subscript ? f.halfPoints * 10 * 2 / 3 : f.halfPoints * 10);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    // Hinting would adjust glyph widths to the pixel grid; without it the advance stays in
    // proportion to the size, which the pixel-for-twip scale relies on.
    font.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(font).horizontalAdvance(text);
}

// Adds up the runs one by one, since lowered digits are narrower than the text around them. The
// result is the width of the paragraph set on a single line.
double CellTwips(const Paragraph &p)
{
    double w = 0;
    for (const wordbasic::Run &r : p.runs)
        w += TextTwips(r.text, r.format);
    return w;
}

// The lines a word processor sets a one-run text in at a width: as many
// words on a line as fit.
QStringList LinesAt(const QString &text, const CharFormat &f, double width)
{
    QStringList lines;
    for (const QString &word : text.split(u' ')) {
        // The first word always opens a line, and a word wider than the whole width still gets a
        // line of its own rather than being split. Only the ordinary space separates words, so a
        // text with no-break spaces counts as one word.
        if (!lines.isEmpty() && TextTwips(lines.back() + u' ' + word, f) <= width)
            lines.back() += u' ' + word;
        else
            lines << word;
    }
    return lines;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named like another plus _data supplies that
// one with its rows. Some tests compare the generated command list literally; others feed the list
// to the interpreter and look at the document, the table or the cut that comes out.
class TstWordExport : public QObject {
    Q_OBJECT

private slots:
    void formulaRuns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("commands");
        // The list opens with an empty insert and a subscript reset, and the last insert carries
        // another reset in the same element, so lowering never leaks into the text after the
        // formula.
        QTest::newRow("H2O") << "H2O"
                             << QStringList{"[Insert \"\"]", "[Subscript 0]", "[Insert \"H\"]", "[Subscript 1]",
                                            "[Insert \"2\"]", "[Subscript 0]", "[Insert \"O\"][Subscript 0]"};
        // The 4 follows a letter and is lowered; the 5 follows the asterisk, which is typed as a
        // middle dot, and stays up in one run with the dot and the H.
        QTest::newRow("hydrate") << "CuSO4*5H2O"
                                 << QStringList{"[Insert \"\"]", "[Subscript 0]", "[Insert \"CuSO\"]", "[Subscript 1]",
                                                "[Insert \"4\"]", "[Subscript 0]", "[Insert \"·5H\"]", "[Subscript 1]",
                                                "[Insert \"2\"]", "[Subscript 0]", "[Insert \"O\"][Subscript 0]"};
        // The 2 at the start and the 4 after the comma stay on the line, while 6 and 3 follow
        // letters and go down. The text ends in a lowered digit, so the final reset is what brings
        // the next cell back to the line.
        QTest::newRow("leading digits stay up") << "2,4-C6H3"
                                                << QStringList{"[Insert \"\"]", "[Subscript 0]", "[Insert \"2,4-C\"]",
                                                               "[Subscript 1]", "[Insert \"6\"]", "[Subscript 0]",
                                                               "[Insert \"H\"]", "[Subscript 1]",
                                                               "[Insert \"3\"][Subscript 0]"};
        // Quotes leave the string literal as Chr$(34), while brackets stay inside it as they are.
        // A digit right after a quote is lowered as well.
        QTest::newRow("a quote and brackets")
            << "\"[X]\"2" << QStringList{"[Insert \"\"]", "[Subscript 0]", "[Insert \"\"+Chr$(34)+\"[X]\"+Chr$(34)+\"\"]",
                                         "[Subscript 1]", "[Insert \"2\"][Subscript 0]"};
    }
    void formulaRuns()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, commands);
        QStringList out;
        InsertWordFormula(out, text);
        QCOMPARE(out, commands);
    }

    void quotedTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << "abc" << "\"abc\"";
        QTest::newRow("empty") << "" << "\"\"";
        // Each quote closes the literal, adds Chr$(34) and opens a new literal, which leaves empty
        // literals before, between and after the two quotes.
        QTest::newRow("quotes only") << "\"\"" << "\"\"+Chr$(34)+\"\"+Chr$(34)+\"\"";
        QTest::newRow("brackets stay") << "a]b[" << "\"a]b[\"";
    }
    void quotedTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        QCOMPARE(WordQuoted(text), quoted);
        // Whatever the text, the interpreter types it back unchanged.
        Interpreter in;
        in.SetUseSystemClipboard(false);
        QVERIFY(in.Execute("[FileNew]" + WordInsert(text)));
        // For the empty row this also shows that a new document starts with one empty paragraph
        // and that inserting an empty text adds nothing to it.
        QCOMPARE(in.ActiveDocument()->blocks().front().paragraph.text(), text);
    }

    void commandOrderOfAFullSheet()
    {
        // One starting substance and one product under the default options: every part of the
        // sheet appears once, and the list stays short enough to read.
        const QStringList c = WordTableCommands(Sheet({}, Rows(1, 1)));
        // The comparison goes element by element, so how commands are grouped into elements
        // matters as well as their order. The bookmark must come before the heading texts, because
        // the conversion later selects from it to the end of the document. Tabs separate the
        // cells, and the line break in FontCmd separates the rows. The four NextCell commands go
        // from the first header cell to the first cell of row 1, the last starting substance,
        // which then gets the thick bottom line.
        const QStringList expected = {
            "[FileNew]",
            FontCmd, FontCmd, FontCmd,
            FontCmd,
            "[Insert \"Printing date and time  27.12.2026 17:00:00\"][FormatParagraph .Alignment=2]",
            "[Insert \"\r\n\"][Font \"Arial Cyr\", 16]",
            "[Insert \"Mass calculation\"][FormatParagraph .Alignment=1]",
            FontCmd,
            "[Insert \"by the program Vobrenix v.2.2\"][FormatParagraph .Alignment=1]",
            FontCmd,
            FontCmd,
            "[EditBookMark .Name=\"TableBeginning\", .Add]",
            "[FormatParagraph .Alignment=1]",
            "[Insert \"Equation coefficient\tChemical compound\tMole mass\tCompound weight\"]",
            FontCmd,
            "[Insert \"1\t\"]",
            "[Insert \"\"]", "[Subscript 0]", "[Insert \"H\"]", "[Subscript 1]", "[Insert \"2\"]", "[Subscript 0]",
            "[Insert \"O\"][Subscript 0]",
            "[Insert \"\t18.0000\t18\"]",
            FontCmd,
            "[Insert \"2\t\"]",
            "[Insert \"\"]", "[Subscript 0]", "[Insert \"CuSO\"]", "[Subscript 1]", "[Insert \"4\"]", "[Subscript 0]",
            "[Insert \"·5H\"]", "[Subscript 1]", "[Insert \"2\"]", "[Subscript 0]", "[Insert \"O\"][Subscript 0]",
            "[Insert \"\t250.0000\t10\"]",
            FontCmd,
            "[EditBookMark .Name=\"TableBeginning\", .Goto][EndOfDocument 1][TextToTable .ConvertFrom=1]",
            "[TableAutoFormat .Borders=1, .AutoFit=1]",
            "[FormatBordersAndShading .TopBorder=2, .LeftBorder=2, .BottomBorder=2, .RightBorder=2, .HorizBorder=1, "
            ".VertBorder=1, .TopColor=1, .LeftColor=1, .BottomColor=1, .RightColor=1, .HorizColor=1, .VertColor=1]",
            "[TableSelectTable][StartOfRow][StartOfColumn][TableSelectRow]",
            "[FormatBordersAndShading .TopBorder=2, .LeftBorder=2, .BottomBorder=2, .RightBorder=2, .TopColor=1, "
            ".LeftColor=1, .BottomColor=1, .RightColor=1]",
            "[StartOfRow][StartOfColumn]",
            "[NextCell]", "[NextCell]", "[NextCell]", "[NextCell]",
            "[TableSelectRow][FormatBordersAndShading .BottomBorder=4]",
            "[EditSelectAll]",
            "[FormatFont .Bold=0, .Underline=0, .Italic=0, .Strikethrough=0, .Color=1]",
            "[EditCut][FileClose 2]",
        };
        QCOMPARE(c, expected);
    }

    void dishColumnAndOddMasses()
    {
        // With the date, the header and the top lines off, the table follows the first line break
        // directly. The dish option adds a fifth column with the dish weight added to each weight.
        ExportSheet s = Sheet({{ReportOption::NPlus, true}, {ReportOption::NTop, false}, {ReportOption::NTimeDate, false},
                               {ReportOption::NHeader, false}},
                              {{1, "", "NaCl", "10", 58.0}, {2, "1", "NaCl", "abc", 58.0}});
        s.DishWeight = 0.22587;
        const QStringList c = WordTableCommands(s);
        QCOMPARE(c.mid(0, 5), QStringList({"[FileNew]", FontCmd, "[EditBookMark .Name=\"TableBeginning\", .Add]",
                                           "[FormatParagraph .Alignment=1]",
                                           "[Insert \"Equation coefficient\tChemical compound\tMole mass\tCompound weight\"]"}));
        // The fifth heading is an element of its own that starts with a tab, so it joins the
        // heading row typed just before it.
        QCOMPARE(c[5], QStringLiteral("[Insert \"\tWeight + 0.22587\"]"));
        // The tab is still typed for an empty coefficient; without it the compound would slide
        // into the first column.
        QVERIFY(c.contains("[Insert \"\t\"]"));               // empty coefficient
        // 10 plus the dish weight 0.22587, written with five decimals.
        QVERIFY(c.contains("[Insert \"\t10.22587\"]"));
        QVERIFY(c.contains("[Insert \"\t   \"]"));            // a mass that is no number
        // The sheet holds no product row, yet the separator is drawn: it asks for both options to
        // be on and a starting substance to be there, not for a product.
        QCOMPARE(c.count("[NextCell]"), 10);                  // 2 rows of 5 cells
    }

    void separatorCommands_data()
    {
        QTest::addColumn<bool>("ish");
        QTest::addColumn<bool>("prod");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<int>("starting");
        QTest::addColumn<int>("nextCells"); // -1: no separator commands at all
        // The number of steps is starting rows times columns: 3 x 4 = 12, and 3 x 5 = 15 once the
        // dish column is there. Counting from the first header cell, that lands on the first cell
        // of the last starting row.
        QTest::newRow("three starting, four cells") << true << true << false << 3 << 12;
        QTest::newRow("three starting, five cells") << true << true << true << 3 << 15;
        QTest::newRow("starting substances only") << true << false << false << 3 << -1;
        QTest::newRow("products only") << false << true << false << 0 << -1;
        // Both options are on, but without a starting row there is nothing to draw the line under.
        QTest::newRow("no starting substance exported") << true << true << false << 0 << -1;
    }
    void separatorCommands()
    {
        QFETCH(bool, ish);
        QFETCH(bool, prod);
        QFETCH(bool, plus);
        QFETCH(int, starting);
        QFETCH(int, nextCells);
        const QStringList c = WordTableCommands(Sheet({{ReportOption::NIsh, ish}, {ReportOption::NProd, prod},
                                                       {ReportOption::NPlus, plus}},
                                                      Rows(starting, prod ? 2 : 0)));
        // indexOf() compares whole elements, so the earlier element that merely contains these two
        // commands while framing the header is not found by mistake.
        const qsizetype at = c.indexOf("[StartOfRow][StartOfColumn]");
        if (nextCells < 0) {
            QCOMPARE(at, qsizetype(-1));
            QCOMPARE(c.count("[NextCell]"), 0);
            return;
        }
        QVERIFY(at > 0);
        for (int i = 1; i <= nextCells; ++i)
            QCOMPARE(c[at + i], QStringLiteral("[NextCell]"));
        // Checking the element right after the counted steps makes the count exact: one NextCell
        // too many would stand here instead.
        QCOMPARE(c[at + nextCells + 1], QStringLiteral("[TableSelectRow][FormatBordersAndShading .BottomBorder=4]"));
    }

    void placementValue_data()
    {
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("center");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("command");
        // Every row sets all three options, so the default placement cannot influence the result.
        // Left wins over centre and centre over right; with none set the table goes right.
        QTest::newRow("left") << true << false << false << "[FormatParagraph .Alignment=0]";
        QTest::newRow("centre") << false << true << false << "[FormatParagraph .Alignment=1]";
        QTest::newRow("right") << false << false << true << "[FormatParagraph .Alignment=2]";
        QTest::newRow("none: right") << false << false << false << "[FormatParagraph .Alignment=2]";
        QTest::newRow("all: left") << true << true << true << "[FormatParagraph .Alignment=0]";
        QTest::newRow("centre and right: centre") << false << true << true << "[FormatParagraph .Alignment=1]";
    }
    void placementValue()
    {
        QFETCH(bool, left);
        QFETCH(bool, center);
        QFETCH(bool, right);
        QFETCH(QString, command);
        const QStringList c = WordTableCommands(Sheet({{ReportOption::NLeft, left}, {ReportOption::NCenter, center},
                                                       {ReportOption::NRight, right}},
                                                      {}));
        // The date line uses an alignment command too, so the one for the table is found by its
        // place right after the bookmark.
        const qsizetype at = c.indexOf("[EditBookMark .Name=\"TableBeginning\", .Add]");
        QCOMPARE(c[at + 1], command);
    }

    void fontStyleAndColour_data()
    {
        QTest::addColumn<uint>("style");
        QTest::addColumn<uint>("color");
        QTest::addColumn<QString>("formatFont");
        QTest::addColumn<QString>("colorArg");
        // Red is colour number 6 in the commands. A colour without a number of its own gives 0,
        // and so does a system colour; no nearest match is looked for.
        QTest::newRow("bold italic red") << uint(fsBold | fsItalic) << uint(clRed)
                                         << "[FormatFont .Bold=1, .Underline=0, .Italic=1, .Strikethrough=0, .Color=6]"
                                         << ".TopColor=6";
        QTest::newRow("underline strike, colour outside the table")
            << uint(fsUnderline | fsStrikeOut) << uint(RGBColor(1, 2, 3))
            << "[FormatFont .Bold=0, .Underline=1, .Italic=0, .Strikethrough=1, .Color=0]" << ".TopColor=0";
        QTest::newRow("system colour") << 0u << uint(clWindowText)
                                       << "[FormatFont .Bold=0, .Underline=0, .Italic=0, .Strikethrough=0, .Color=0]"
                                       << ".RightColor=0";
    }
    void fontStyleAndColour()
    {
        QFETCH(uint, style);
        QFETCH(uint, color);
        QFETCH(QString, formatFont);
        QFETCH(QString, colorArg);
        ExportSheet s = Sheet({}, Rows(1, 1));
        s.Font.Style = style;
        s.Font.Color = color;
        const QStringList c = WordTableCommands(s);
        // The closing FormatFont is next to last because the cut must come after it to carry the
        // style and colour.
        QCOMPARE(c[c.size() - 2], formatFont);
        // The first border command with these lines is the one for the whole table; the header's
        // own follows it.
        QVERIFY(c.filter("FormatBordersAndShading .TopBorder=2").at(0).contains(colorArg));
    }

    void interpreterBuildsTheSheet()
    {
        ExportSheet s = Sheet({{ReportOption::NPlus, true}}, Rows(3, 2));
        s.DishWeight = 1;
        s.Font.Color = clRed;
        // This name lands in table row 2, since the header takes row 0. Quotes, brackets and
        // Cyrillic letters must all come back from the interpreter unchanged.
        s.Rows[1].Compound = "Name \"with\" [brackets], Жёлтая соль 2";
        const QStringList commands = WordTableCommands(s);
        auto in = RunAllButTheCut(commands);
        QVERIFY(in->ActiveDocument());
        const Document &doc = *in->ActiveDocument();

        // Three empty lines, the date, title and program line, an empty line.
        QCOMPARE(doc.blocks()[4].paragraph.text(), QStringLiteral("Printing date and time  27.12.2026 17:00:00"));
        // Block 4 is the date line: a new document has one paragraph, and four line breaks are
        // typed before the date.
        QCOMPARE(doc.blocks()[4].paragraph.alignment, int(AlignRight));
        QCOMPARE(doc.blocks()[5].paragraph.text(), QStringLiteral("Mass calculation"));
        QCOMPARE(doc.blocks()[5].paragraph.alignment, int(AlignCenter));
        // 16 points, counted in half-points.
        QCOMPARE(doc.blocks()[5].paragraph.runs[0].format.halfPoints, 32);
        QCOMPARE(doc.blocks()[6].paragraph.text(), QStringLiteral("by the program Vobrenix v.2.2"));

        const wordbasic::Table &t = TableOf(*in);
        // One header row, three starting substances and two products.
        QCOMPARE(t.rows, 6);
        QCOMPARE(t.cols, 5);
        QCOMPARE(t.alignment, int(AlignCenter));
        QCOMPARE(t.at(0, 4).content.text(), QStringLiteral("Weight + 1.00000"));
        QCOMPARE(t.at(2, 1).content.text(), QStringLiteral("Name \"with\" [brackets], Жёлтая соль 2"));
        QCOMPARE(t.at(4, 1).content.text(), QStringLiteral("CuSO4·5H2O"));
        QCOMPARE(t.at(4, 2).content.text(), QStringLiteral("250.0000"));
        // Row 4 is the first product: weight 10 plus dish weight 1.
        QCOMPARE(t.at(4, 4).content.text(), QStringLiteral("11.00000"));
        // Lowered digits of the hydrate: 4 and the 2 of H2O, not the 5.
        QString lowered;
        for (const wordbasic::Run &r : t.at(4, 1).content.runs)
            if (r.format.subscript)
                lowered += r.text;
        QCOMPARE(lowered, QStringLiteral("42"));
        // Outer lines 2, the header framed, the thick line under the last
        // starting substance (row 3), all in red.
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(t.at(0, c).top, (Border{2, 6}));
            QCOMPARE(t.at(0, c).bottom, (Border{2, 6}));
            QCOMPARE(t.at(2, c).bottom, (Border{1, 6}));
            QCOMPARE(t.at(3, c).bottom, (Border{4, 6}));
            QCOMPARE(t.at(5, c).bottom, (Border{2, 6}));
        }

        // And the cut: its RTF and HTML carry the subscripts and the line.
        QVERIFY2(in->Execute(commands.last()), qPrintable(in->LastError()));
        // The cut closes the document that doc and t refer to, so neither is read after this
        // point.
        QCOMPARE(in->OpenDocuments(), 0);
        const ClipboardContent &cut = in->LastCut();
        QVERIFY(cut.rtf.contains("\\cf6\\sub 4}"));
        // 60 twips are 3 points, the same thickness the HTML check below expects.
        QVERIFY(cut.rtf.contains("\\clbrdrb\\brdrs\\brdrw60\\brdrcf6"));
        QVERIFY(cut.html.contains("<sub>4</sub>"));
        QVERIFY(cut.html.contains("border-bottom:3pt solid #FF0000"));
        // The plain text separates cells with tabs and drops the lowering, but keeps the middle
        // dot.
        QVERIFY(cut.plain.contains("2\tCuSO4·5H2O\t250.0000\t10\t11.00000\n"));
    }

    void interpreterBuildsAnEmptySheet()
    {
        // No exported line: the header row alone becomes the table.
        const QStringList commands = WordTableCommands(Sheet({{ReportOption::NTop, false}}, {}));
        auto in = RunAllButTheCut(commands);
        const wordbasic::Table &t = TableOf(*in);
        // The heading line is converted like any other row, so even without substances there is a
        // table to format and cut.
        QCOMPARE(t.rows, 1);
        QCOMPARE(t.cols, 4);
        QVERIFY(in->Execute(commands.last()));
    }

    void badNamesStayWellFormed()
    {
        // Sixteen 80-character names of quotes, brackets and non-Latin
        // letters, masses that are no number: every command parses, none is
        // cut, and the table carries every name whole.
        const QString name = QString("\"[\"]\"Жё*").repeated(10).left(78) + "O2";
        QCOMPARE(name.size(), 80);
        std::vector<SheetRow> rows;
        for (int i = 1; i <= 16; ++i)
            rows.push_back({i, "\"]", name, "n/a \"[", 0.0});
        const QStringList commands = WordTableCommands(Sheet({{ReportOption::NPlus, true}}, rows));
        bool longer = false;
        for (const QString &c : commands) {
            std::vector<Statement> parsed;
            QString error;
            QVERIFY2(ParseMacro(c, parsed, error), qPrintable(c + ": " + error));
            // The 30 quotes of a name take 12 characters each once written as Chr$(34) joins, 360
            // in all, so the insert holding them passes 255 on its own.
            longer = longer || c.size() > 255;
        }
        QVERIFY(longer); // such a name grows past 255 characters and stays whole
        auto in = RunAllButTheCut(commands);
        const wordbasic::Table &t = TableOf(*in);
        QCOMPARE(t.rows, 17);
        QCOMPARE(t.cols, 5);
        QString shown = name;
        // The asterisk is the one character the export changes in a compound name.
        shown.replace(u'*', QChar(MiddleDot));
        for (int r = 1; r <= 16; ++r) {
            QCOMPARE(t.at(r, 0).content.text(), QStringLiteral("\"]"));
            QCOMPARE(t.at(r, 1).content.text(), shown);
            // A weight that is no number is kept as typed in its own column, while the column with
            // the dish weight added shows three spaces.
            QCOMPARE(t.at(r, 3).content.text(), QStringLiteral("n/a \"["));
            QCOMPARE(t.at(r, 4).content.text(), QStringLiteral("   "));
        }
        QVERIFY(in->Execute(commands.last()));
    }

    void tableFitsItsTextsAndThePage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("longNames");
        QTest::addColumn<bool>("plus");
        // Headings as printed while the page has room for them: at the usual
        // sizes; larger, they give way too.
        QTest::addColumn<bool>("asPrinted");
        for (int language : {1, 2})
            for (int size : {10, 12, 16})
                for (bool longNames : {false, true})
                    for (bool plus : {false, true})
                        QTest::addRow("%s %dpt%s%s", language == LanguageRussian ? "ru" : "en", size,
                                      longNames ? " long names" : "", plus ? " dish" : "")
                            << language << size << longNames << plus << (size == 10 || (size == 12 && !plus));
    }
    void tableFitsItsTextsAndThePage()
    {
        // Fitted to its contents: no number breaks, a heading over numbers
        // breaks only between its two lines of the printed sheet, the
        // compound heading stays on one line, and the whole table stays
        // within the text width of the page; only long names wrap.
        QFETCH(int, language);
        QFETCH(int, size);
        QFETCH(bool, longNames);
        QFETCH(bool, plus);
        QFETCH(bool, asPrinted);
        // The weights are long on purpose: unbroken digits are what forces the number columns
        // wide.
        std::vector<SheetRow> rows = {
            {1, "2", "KMnO4", "3406.2410000001", 158.0339},
            {2, "16", "HCl", "1845.6", 36.4609},
            {9, "5", "Cl2", "12345678.901234", 70.906},
            {10, "8", "H2O", "0.000000123456", 18.0153},
        };
        if (longNames) {
            rows[0].Compound = "Na3[Co(NO2)6]*H2O";
            rows[1].Compound = "K4[Fe(CN)6]*3H2O+(NH4)2Fe(SO4)2*6H2O";
            rows[2].Compound = "CH3CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2COOH";
            rows[3].Compound = "Сульфат аммония-железа(II) гексагидрат (соль Мора)";
        }
        ExportSheet s = Sheet({{ReportOption::NPlus, plus}}, rows, language);
        s.Font = TFont(QStringLiteral("Arial Cyr"), size, fsBold, clBlack);
        // The dish weight lengthens the sums of the fifth column, for example 3406.2410000001 +
        // 1234.5 = 4640.74100.
        s.DishWeight = 1234.5;
        auto in = RunAllButTheCut(WordTableCommands(s));
        // The closing FormatFont makes the table bold, as the cut will have it.
        QVERIFY(in->Execute("[EditSelectAll][FormatFont .Bold=1]"));
        const wordbasic::Table &t = TableOf(*in);
        const std::vector<int> widths = ColumnTwips(t, &SubstituteFontFamily);
        QCOMPARE(int(widths.size()), t.cols);

        int total = 0;
        for (int w : widths)
            total += w;
        QVERIFY2(total <= TextWidthTwips, qPrintable(QStringLiteral("%1 twips").arg(total)));

        // The width left for text: a column gives up one gap on each side.
        auto room = [&](int c) { return widths[size_t(c)] - 2 * CellGapTwips; };
        for (int r = 1; r < t.rows; ++r)
            for (int c = 0; c < t.cols; ++c) {
                // The compound column is the one allowed to wrap, so its cells need not fit on one
                // line.
                if (c == 1)
                    continue;
                const Paragraph &p = t.at(r, c).content;
                QVERIFY2(CellTwips(p) <= room(c),
                         qPrintable(QStringLiteral("\"%1\" in %2 twips").arg(p.text()).arg(room(c))));
            }

        if (!asPrinted)
            return;
        const ReportCaptions &cap = s.Captions;
        const CharFormat &f = t.at(0, 0).content.runs.front().format;
        QCOMPARE(LinesAt(t.at(0, 1).content.text(), f, room(1)), QStringList{cap.QRLabel5});
        // The two printed lines of each heading by column number. Column 1 is empty because its
        // heading was checked just above; column 4 breaks between its label and the dish weight.
        const QStringList printed[] = {{cap.QRLabel1, cap.QRLabel2}, {}, {cap.QRLabel6, cap.QRLabel3},
                                       {cap.QRLabel7, cap.QRLabel8}, {cap.QRL7_d, Fixed5(s.DishWeight)}};
        for (int c : {0, 2, 3, 4}) {
            if (c >= t.cols)
                continue;
            const QString heading = t.at(0, c).content.text();
            const QStringList lines = LinesAt(heading, f, room(c));
            // A heading may stand on one line or break exactly where the printed sheet does; any
            // other break fails and is shown with its lines joined by bars.
            QVERIFY2(lines == QStringList{heading} || lines == printed[c], qPrintable(lines.join(u'|')));
        }
    }

    void htmlShowsWhereItsTextsMayBreak()
    {
        // A word processor lays a pasted HTML table out itself: the widths
        // go as attributes, headings carry no-break spaces but where they
        // break here, and only a name too long for its column may break.
        ExportSheet s = Sheet({}, {{1, "2", "CH3CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2COOH", "3406.2410000001", 1},
                                   {9, "1", "H2O", "18", 18.0}}, 1);
        s.Font = TFont(QStringLiteral("Arial Cyr"), 10, fsBold, clBlack);
        auto in = RunAllButTheCut(WordTableCommands(s));
        // This cuts without closing the document, after repeating the bold format.
        QVERIFY(in->Execute("[EditSelectAll][FormatFont .Bold=1][EditCut]"));
        const QString html = in->LastCut().html;
        QVERIFY(html.contains(QStringLiteral("cellpadding=\"7\" cellspacing=\"0\"")));
        QVERIFY(!html.contains(QStringLiteral("padding:0 5.4pt")));
        // The compound heading must stay on one line, so its space is a no-break one. In the next
        // heading only the space after the first word may break, and in the mole mass heading the
        // ordinary space remains.
        QVERIFY(html.contains(QStringLiteral("Химическое\u00A0соединение")));
        QVERIFY(html.contains(QStringLiteral("Коэффициент в\u00A0уравнении")));
        QVERIFY(html.contains(QStringLiteral("Молярная масса")));
        QVERIFY(html.contains(QStringLiteral("3406.2410000001")));
        // Zero-width spaces let the long name break between letters. The short H2O has none, which
        // the bare H in its own span shows, and the plain text must not contain them at all.
        QVERIFY(html.contains(QStringLiteral("\u200BC\u200BH")));
        QVERIFY(html.contains(QStringLiteral(">H</span>")));
        QCOMPARE(in->LastCut().plain.count(QChar(0x200B)), 0);
        static const QRegularExpression widths(QStringLiteral("<td [^>]*width=\"(\\d+)\">"));
        int total = 0, cells = 0;
        // Stops after four cells, which is the header row of a table without the dish column, so
        // the sum is the width of the whole table.
        for (auto it = widths.globalMatch(html); it.hasNext() && cells < 4; ++cells)
            total += it.next().captured(1).toInt();
        QCOMPARE(cells, 4);
        // HTML widths are in pixels of 15 twips, 96 to the inch; the extra pixel leaves room for
        // rounding.
        QVERIFY(total > 0 && total <= TextWidthTwips / 15 + 1);
    }

    void messages()
    {
        // Language 1 is Russian and 2 English. The line breaks are compared too, as is the space
        // before the break in the Russian failure text.
        QCOMPARE(WordDoneMessage(1), QStringLiteral("Протокол в формате MS Word 6.0\r\nскопирован в буфер обмена."));
        QCOMPARE(WordDoneMessage(2), QStringLiteral("Protocol in MS Word 6.0 format\r\nwas copied into Clipboard."));
        QCOMPARE(WordFailedMessage(1),
                 QStringLiteral("Сбой при попытке вывода протокола \r\nв формате MS Word 6.0 в буфер обмена."));
        QCOMPARE(WordFailedMessage(2),
                 QStringLiteral("Unexpected error at the attempt of copying\r\nof protocol in MS Word 6.0 format into Clipboard."));
    }
};

// Creates the application object before the tests run, which the font measuring needs. The moc
// include after it is required because the Q_OBJECT class is defined in a source file, not a
// header.
QTEST_MAIN(TstWordExport)
#include "tst_wordexport.moc"
