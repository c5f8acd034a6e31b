// The WordBasic interpreter: what it accepts and refuses, the document it
// builds (text, paragraphs, tables, borders, formats), what its cut puts on
// the clipboard, and that no input makes it crash or run away.
#include "platform/wordbasic.h"
#include "platform/wordbasicformats.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>
#include <QtTest>

using namespace vx::wordbasic;

namespace {

// A small sheet: a heading paragraph, then a tab-separated header row and
// three rows, turned into a bordered table with a thick line under row 2.
const char *const SmallSheet =
    "[FileNew][Font \"Arial\", 10][Insert \"Title\"][FormatParagraph .Alignment=1]"
    "[Insert \"\r\n\"][EditBookMark .Name=\"TableBeginning\", .Add][FormatParagraph .Alignment=1]"
    "[Insert \"Coef\tCompound\tMass\"][Insert \"\r\n\"]"
    "[Insert \"2\t\"][Insert \"\"][Subscript 0][Insert \"H\"][Subscript 1][Insert \"2\"][Subscript 0]"
    "[Insert \"\"][Subscript 0][Insert \"\t4.0000\"][Insert \"\r\n\"]"
    "[Insert \"1\tO\"][Subscript 1][Insert \"2\"][Subscript 0][Insert \"\t32\r\n\"]"
    "[Insert \"2\tH\"][Subscript 1][Insert \"2\"][Subscript 0][Insert \"O\t36\r\n\"]"
    "[EditBookMark .Name=\"TableBeginning\", .Goto][EndOfDocument 1][TextToTable .ConvertFrom=1]"
    "[TableAutoFormat .Borders=1, .AutoFit=1]"
    "[FormatBordersAndShading .TopBorder=2, .LeftBorder=2, .BottomBorder=2, .RightBorder=2, .HorizBorder=1, "
    ".VertBorder=1, .TopColor=6, .LeftColor=6, .BottomColor=6, .RightColor=6, .HorizColor=6, .VertColor=6]"
    "[TableSelectTable][StartOfRow][StartOfColumn][TableSelectRow]"
    "[FormatBordersAndShading .TopBorder=2, .LeftBorder=2, .BottomBorder=2, .RightBorder=2]"
    "[StartOfRow][StartOfColumn][NextCell][NextCell][NextCell][NextCell][NextCell][NextCell]"
    "[TableSelectRow][FormatBordersAndShading .BottomBorder=4]";

// Returns the first table among the document's blocks and does not check that it is the sole one.
// The reference points into the document, so it is good only until that document changes or
// closes. Without a table it throws, so a caller never goes on with an empty pointer.
const Table &OnlyTable(const Document &doc)
{
    for (const Block &b : doc.blocks())
        if (b.isTable())
            return *b.table;
    throw std::runtime_error("no table");
}

} // namespace

// Qt Test runs each private slot as a test, once per row of the slot of the same name ending in
// _data where there is one. Tests make their own Interpreter, so documents, bookmarks and the last
// cut do not pass from one to the next. The system clipboard is switched off except in the one
// test that is about it.
class TstWordBasic : public QObject {
    Q_OBJECT

private slots:
    // These macros are only parsed, never run, so statements that would need an open document may
    // stand here without one. The number in each row counts the bracketed statements.
    void acceptsWellFormedStatements_data()
    {
        QTest::addColumn<QString>("macro");
        QTest::addColumn<int>("statements");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("blanks and line ends between") << " [FileNew] \r\n\t[EditSelectAll]\n" << 2;
        QTest::newRow("names in any case") << "[filenew][INSERT \"a\"][editbookmark .name=\"x\", .add]" << 3;
        QTest::newRow("brackets and commas in quotes") << "[Insert \"a]b[c, d\"]" << 1;
        // A quoted text cannot hold a double quote itself, so macros join it in as Chr$(34). The
        // row also covers blanks inside the parentheses and the name in small letters.
        QTest::newRow("quote joined with Chr$") << "[Insert \"say \"+Chr$(34)+\"hi\"+chr$( 34 )]" << 1;
        QTest::newRow("line end in a text") << "[Insert \"\r\n\"][Font \"Times New Roman\", 12]" << 2;
        QTest::newRow("flags and numbers") << "[TableAutoFormat .Borders=1, .AutoFit=0][Subscript][EndOfDocument]" << 3;
        // A font size may be a half, unlike the value of Subscript, where 0.5 is refused below.
        // Run formats hold sizes in half points, so 10.5 is still a whole number there, 21.
        QTest::newRow("half point size") << "[Font \"Arial\", 10.5]" << 1;
    }
    void acceptsWellFormedStatements()
    {
        QFETCH(QString, macro);
        QFETCH(int, statements);
        std::vector<Statement> parsed;
        QString error;
        QVERIFY2(ParseMacro(macro, parsed, error), qPrintable(error));
        QCOMPARE(int(parsed.size()), statements);
    }

    // Every macro begins with a correct [FileNew]. If statements ran while the rest was still
    // being parsed, that one would leave a document open, and the count of 0 in the test would
    // show it.
    void refusesWhatItDoesNotKnow_data()
    {
        QTest::addColumn<QString>("macro");
        QTest::newRow("unknown statement") << "[FileNew][FileSaveAs .Name=\"x\"]";
        QTest::newRow("unbalanced quote") << "[FileNew][Insert \"abc]";
        QTest::newRow("missing bracket") << "[FileNew][Insert \"abc\"";
        QTest::newRow("text outside brackets") << "[FileNew] Insert \"x\"";
        QTest::newRow("text plus number") << "[FileNew][Insert \"a\"+1]";
        QTest::newRow("value after options") << "[FileNew][EditBookMark .Name=\"a\", \"b\"]";
        QTest::newRow("unknown option") << "[FileNew][FormatParagraph .LeftIndent=3]";
        QTest::newRow("option twice") << "[FileNew][FormatParagraph .Alignment=1, .alignment=2]";
        // The alignments used in these tests are 0 left, 1 centre and 2 right; 7 is refused while
        // parsing, not when the statement runs.
        QTest::newRow("out of range") << "[FileNew][FormatParagraph .Alignment=7]";
        QTest::newRow("not a whole number") << "[FileNew][Subscript 0.5]";
        QTest::newRow("flag with a value") << "[FileNew][EditBookMark .Name=\"a\", .Add=1]";
        QTest::newRow("missing text") << "[FileNew][Insert]";
        QTest::newRow("number for a text") << "[FileNew][Insert 5]";
        QTest::newRow("too many values") << "[FileNew][Insert \"a\", \"b\"]";
        QTest::newRow("Chr$ out of range") << "[FileNew][Insert Chr$(300)]";
        QTest::newRow("nested Chr$") << "[FileNew][Insert Chr$(Chr$(34))]";
        QTest::newRow("empty brackets") << "[FileNew][]";
        QTest::newRow("no blank after name") << "[FileNew][Insert\"a\"]";
        QTest::newRow("dangling comma") << "[FileNew][TableAutoFormat .Borders=1,]";
        QTest::newRow("dangling plus") << "[FileNew][Insert \"a\"+]";
    }
    void refusesWhatItDoesNotKnow()
    {
        QFETCH(QString, macro);
        Interpreter in;
        in.SetUseSystemClipboard(false);
        QVERIFY(!in.Execute(macro));
        QVERIFY(!in.LastError().isEmpty());
        // A macro with a syntax error runs not even its first statement.
        QCOMPARE(in.OpenDocuments(), 0);
    }

    // The first Insert joins four parts, a]b[c then a quote then d, and a blank then a quote. The
    // second goes on in the same paragraph, since only a line end starts a new one. Brackets and
    // commas inside the quotes must neither end the statement nor split its values, and letters
    // beyond Latin must arrive unchanged.
    void quotedTextIsTypedWhole()
    {
        Interpreter in;
        in.SetUseSystemClipboard(false);
        QVERIFY2(in.Execute("[FileNew][Insert \"a]b[c\"+Chr$(34)+\"d, \"+Chr$(34)][Insert \"Жё\"]"), qPrintable(in.LastError()));
        QCOMPARE(in.ActiveDocument()->blocks().front().paragraph.text(), QStringLiteral("a]b[c\"d, \"Жё"));
    }

    // The alignment is set while one paragraph exists, and the paragraphs that later line ends
    // split off must take it over, together with the font.
    void paragraphsInheritAlignmentAndFormat()
    {
        Interpreter in;
        in.SetUseSystemClipboard(false);
        QVERIFY(in.Execute("[FileNew][Font \"Arial\", 12][Insert \"one\"][FormatParagraph .Alignment=2]"
                           "[Insert \"\r\ntwo\rthree\nfour\"][Subscript 1][Insert \"5\"]"));
        const auto &blocks = in.ActiveDocument()->blocks();
        // The typed text holds three line ends, one of each form: CR LF, CR alone and LF alone.
        // Each makes one new paragraph, so one paragraph becomes four; counting CR LF as two would
        // give five.
        QCOMPARE(int(blocks.size()), 4);
        QStringList texts;
        for (const Block &b : blocks) {
            texts << b.paragraph.text();
            QCOMPARE(b.paragraph.alignment, int(AlignRight));
        }
        QCOMPARE(texts, QStringList({"one", "two", "three", "four5"}));
        const Paragraph &last = blocks.back().paragraph;
        // Text typed in one format forms one run. Subscript 1 changes the format between four and
        // 5, so the last paragraph has exactly two runs; the 12 points of the font appear as 24
        // half points.
        QCOMPARE(int(last.runs.size()), 2);
        QCOMPARE(last.runs[0].format.fontName, QStringLiteral("Arial"));
        QCOMPARE(last.runs[0].format.halfPoints, 24);
        QVERIFY(!last.runs[0].format.subscript);
        QVERIFY(last.runs[1].format.subscript);
    }

    // Runs the small sheet and follows its statements into the table. The bookmark is set before
    // the rows are typed, so going back to it and extending to the end of the document selects the
    // rows without the title, which therefore stays a paragraph of its own.
    void buildsTheTableWithItsBorders()
    {
        Interpreter in;
        in.SetUseSystemClipboard(false);
        QVERIFY2(in.Execute(SmallSheet), qPrintable(in.LastError()));
        const Document &doc = *in.ActiveDocument();
        // Title paragraph, table, closing paragraph.
        QCOMPARE(int(doc.blocks().size()), 3);
        QCOMPARE(doc.blocks()[0].paragraph.text(), QStringLiteral("Title"));
        const Table &t = OnlyTable(doc);
        QCOMPARE(t.rows, 4);
        QCOMPARE(t.cols, 3);
        QVERIFY(t.autoFit);
        // No statement aligns the table itself: it takes the centring that the paragraphs had when
        // they were converted.
        QCOMPARE(t.alignment, int(AlignCenter));
        QCOMPARE(t.at(0, 1).content.text(), QStringLiteral("Compound"));
        QCOMPARE(t.at(3, 1).content.text(), QStringLiteral("H2O"));
        QCOMPARE(t.at(3, 2).content.text(), QStringLiteral("36"));

        // Subscripts stay on the digits only.
        const auto &runs = t.at(1, 1).content.runs;
        // The macro also types empty texts around the formula. They must leave no runs behind, or
        // there would be more than two here.
        QCOMPARE(int(runs.size()), 2);
        QCOMPARE(runs[0].text, QStringLiteral("H"));
        QVERIFY(!runs[0].format.subscript);
        QCOMPARE(runs[1].text, QStringLiteral("2"));
        QVERIFY(runs[1].format.subscript);

        // Outer lines 2, inner 1, all red; the header row framed with 2; the
        // thick line under row 2 (six cells on from the first cell), on both
        // sides of that line.
        for (int c = 0; c < 3; ++c) {
            // The extra parentheses are needed because the preprocessor would otherwise take the
            // comma inside the braces as one between macro arguments. The colour 6 comes from the
            // first border statement; the two later ones name no colour and must leave it as it
            // was.
            QCOMPARE(t.at(0, c).top, (Border{2, 6}));
            QCOMPARE(t.at(0, c).bottom, (Border{2, 6}));
            QCOMPARE(t.at(1, c).top, (Border{2, 6}));
            QCOMPARE(t.at(1, c).bottom.style, 1);
            // From the first cell of a table three columns wide, six NextCell steps pass (0,1),
            // (0,2), (1,0), (1,1), (1,2) and end at (2,0), so the row selected for the thick line
            // is row 2. The line is shared with row 3, whose top must say the same, or the two
            // cells would disagree about one edge.
            QCOMPARE(t.at(2, c).bottom, (Border{4, 6}));
            QCOMPARE(t.at(3, c).top, (Border{4, 6}));
            QCOMPARE(t.at(3, c).bottom, (Border{2, 6}));
        }
        // The last border statement names only the bottom side. The other sides of row 2 keep what
        // the first one gave them: 2 on the outside, 1 between the cells.
        QCOMPARE(t.at(2, 0).left, (Border{2, 6}));
        QCOMPARE(t.at(2, 0).right, (Border{1, 6}));
        QCOMPARE(t.at(2, 2).right, (Border{2, 6}));
    }

    // The two Execute calls share one interpreter: the second works on the document the first left
    // open. The cut is read after the document is closed, so it must be a copy that does not
    // depend on the document.
    void formatsOfTheCut()
    {
        Interpreter in;
        in.SetUseSystemClipboard(false);
        QVERIFY(in.Execute(SmallSheet));
        QVERIFY2(in.Execute("[EditSelectAll][FormatFont .Bold=1, .Underline=0, .Italic=1, .Strikethrough=0, .Color=6]"
                            "[EditCut][FileClose 2]"),
                 qPrintable(in.LastError()));
        QCOMPARE(in.OpenDocuments(), 0);
        const ClipboardContent &cut = in.LastCut();

        // Each paragraph and each table row ends with one line end, and cells are separated by
        // tabs. The empty paragraph after the table adds no line of its own to this text.
        QCOMPARE(cut.plain, QStringLiteral("Title\nCoef\tCompound\tMass\n2\tH2\t4.0000\n1\tO2\t32\n2\tH2O\t36\n"));

        const QByteArray rtf = cut.rtf;
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QVERIFY(rtf.contains("{\\f0\\fnil Arial;}"));
        // FormatFont was applied to the whole selection, yet the 2 must still be a subscript and
        // the H must not be: the statement changes the properties it names and leaves the rest of
        // each run's format alone.
        QVERIFY(rtf.contains("\\b\\i\\cf6\\sub 2}"));   // bold italic red index
        QVERIFY(rtf.contains("\\b\\i\\cf6 H}"));
        QVERIFY(rtf.contains("\\trqc"));
        QCOMPARE(rtf.count("\\row"), 4);
        // The line end is part of the pattern so that the cellx words, which give the column
        // edges, are not counted. Four rows of three cells make 12.
        QCOMPARE(rtf.count("\\cell\n"), 12);
        // RTF border widths are in twips, 20 to a point. Style 4 is written as 60, which is 3
        // points and agrees with the 3pt in the HTML below; style 2 is written as 30, which is 1.5
        // points.
        QVERIFY(rtf.contains("\\clbrdrb\\brdrs\\brdrw60\\brdrcf6")); // the thick line
        QVERIFY(rtf.contains("\\clbrdrt\\brdrs\\brdrw30\\brdrcf6"));
        // Every RTF group must be closed. Comparing bare counts works because the texts of the
        // small sheet contain no braces.
        QCOMPARE(rtf.count('{'), rtf.count('}'));

        const QString html = cut.html;
        QVERIFY(html.contains("<sub>2</sub>"));
        QVERIFY(html.contains("border-collapse:collapse;margin-left:auto;margin-right:auto"));
        QVERIFY(html.contains("border-bottom:3pt solid #FF0000"));
        QVERIFY(html.contains("font-weight:bold;font-style:italic"));
        QCOMPARE(html.count("<tr>"), 4);
    }

    // One text goes through all three formats, each with its own special characters. RTF puts a
    // backslash before braces and backslashes and leaves the angle brackets and the ampersand
    // alone; HTML does the reverse; the plain text changes nothing. The backslash has no meaning
    // in a macro text, so the letter b after it is typed as well.
    void textsAreEscapedInEveryFormat()
    {
        Interpreter in;
        in.SetUseSystemClipboard(false);
        QVERIFY(in.Execute("[FileNew][Insert \"{a}\\b <i>&\"+Chr$(34)+\" Хлорид·\"][EditSelectAll][EditCut]"));
        // RTF writes a character outside ASCII as its decimal code, followed by a substitute for
        // readers that do not know the code. The Cyrillic capital is U+0425, so 1061, and the
        // middle dot is U+00B7, so 183.
        QVERIFY(in.LastCut().rtf.contains("\\{a\\}\\\\b <i>&\" \\u1061?"));
        QVERIFY(in.LastCut().rtf.contains("\\u183?"));
        QVERIFY(in.LastCut().html.contains("{a}\\b &lt;i&gt;&amp;&quot; Хлорид·"));
        QCOMPARE(in.LastCut().plain, QStringLiteral("{a}\\b <i>&\" Хлорид·\n"));
    }

    // This interpreter keeps its default setting, so EditCut writes to the real clipboard.
    // Clearing it first makes sure that what is read afterwards comes from this cut. The RTF is
    // offered under two type names because programs differ in the one they ask for.
    void cutGoesToTheClipboard()
    {
        Interpreter in;
        QGuiApplication::clipboard()->clear();
        QVERIFY(in.Execute(SmallSheet));
        QVERIFY(in.Execute("[EditSelectAll][EditCut][FileClose 2]"));
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->data("text/rtf"), in.LastCut().rtf);
        QCOMPARE(data->data("application/rtf"), in.LastCut().rtf);
        QCOMPARE(data->html(), in.LastCut().html);
        QCOMPARE(data->text(), in.LastCut().plain);
    }

    // These macros are well formed and fail only when a statement runs. That is why most rows
    // expect the document of their [FileNew] to be still open, where a syntax error would have
    // left none.
    void statementsThatCannotRunStopTheMacro_data()
    {
        QTest::addColumn<QString>("macro");
        QTest::addColumn<int>("documentsLeft");
        QTest::newRow("no document") << "[Insert \"x\"]" << 0;
        QTest::newRow("not in a table") << "[FileNew][NextCell]" << 1;
        QTest::newRow("select table outside a table") << "[FileNew][TableSelectTable]" << 1;
        QTest::newRow("unknown bookmark") << "[FileNew][EditBookMark .Name=\"nowhere\", .Goto]" << 1;
        // FileClose 2 closes a document elsewhere in these tests; the value 1 is refused and must
        // leave the document open.
        QTest::newRow("close with saving") << "[FileNew][FileClose 1]" << 1;
        QTest::newRow("cut of nothing") << "[FileNew][EditCut]" << 1;
        // The first TextToTable succeeds and makes the table. The second, with that whole table
        // selected, is the one that must be refused.
        QTest::newRow("table in a table")
            << "[FileNew][Insert \"a\tb\"][EditSelectAll][EndOfDocument][EditBookMark .Name=\"x\", .Add]"
               "[Insert \"\r\n\"][EditBookMark .Name=\"x\", .Goto][EndOfDocument 1][TextToTable][StartOfRow]"
               "[TableSelectTable][TextToTable]"
            << 1;
        // The content of a cell is a single paragraph, so a line end typed into it has no place to
        // go and is refused.
        QTest::newRow("paragraph mark in a cell")
            << "[FileNew][Insert \"a\tb\"][EditBookMark .Name=\"x\", .Add][EndOfDocument 1][TextToTable]"
               "[StartOfRow][Insert \"\r\n\"]"
            << 1;
        // 70 tabs separate 71 cells, which is more columns than a table may have.
        QTest::newRow("too many columns") << QStringLiteral("[FileNew][Insert \"%1\"][EditBookMark .Name=\"x\", .Add]"
                                                            "[EndOfDocument 1][TextToTable]")
                                                 .arg(QString(70, u'\t'))
                                          << 1;
    }
    void statementsThatCannotRunStopTheMacro()
    {
        QFETCH(QString, macro);
        QFETCH(int, documentsLeft);
        Interpreter in;
        in.SetUseSystemClipboard(false);
        // The added [FileNew] is a probe: if the macro went on after its failing statement, one
        // more document would be open than the row expects.
        QVERIFY(!in.Execute(macro + "[FileNew]"));
        QVERIFY(!in.LastError().isEmpty());
        // What ran before the failing statement stays done; nothing after it ran.
        QCOMPARE(in.OpenDocuments(), documentsLeft);
    }

    void documentsLeftOpenDoNotPileUp()
    {
        // Macros that fail half-way leave their documents open; new ones
        // still open, and the oldest go.
        Interpreter in;
        in.SetUseSystemClipboard(false);
        // NextCell fails outside a table, so each round leaves its document behind. The 40 rounds
        // must exceed MaxOpenDocuments, or the count below could not equal the limit. The last
        // round types 39, which shows that the newest document is active and was not the one
        // dropped.
        for (int i = 0; i < 40; ++i)
            QVERIFY(!in.Execute(QStringLiteral("[FileNew][Insert \"%1\"][NextCell]").arg(i)));
        QCOMPARE(in.OpenDocuments(), int(Interpreter::MaxOpenDocuments));
        QCOMPARE(in.ActiveDocument()->blocks().front().paragraph.text(), QStringLiteral("39"));
    }

    // StartOfRow goes to (0,0) and the first NextCell to (0,1), the last cell of the only row. The
    // second NextCell finds no cell, adds a row and lands on (1,0), where the c is typed. The new
    // row must also get the borders that were set before it existed.
    void nextCellPastTheEndAddsARow()
    {
        Interpreter in2;
        in2.SetUseSystemClipboard(false);
        QVERIFY(in2.Execute("[FileNew][EditBookMark .Name=\"t\", .Add][Insert \"a\tb\r\n\"]"
                            "[EditBookMark .Name=\"t\", .Goto][EndOfDocument 1][TextToTable]"
                            "[TableAutoFormat .Borders=1][StartOfRow][NextCell][NextCell][Insert \"c\"]"));
        const Table &t = OnlyTable(*in2.ActiveDocument());
        QCOMPARE(t.rows, 2);
        QCOMPARE(t.at(1, 0).content.text(), QStringLiteral("c"));
        QCOMPARE(t.at(1, 0).bottom.style, 1);
    }

    // The second column says whether the macro runs to its end. Large input is not refused for its
    // size alone: rows within the limits must succeed, and the others must stop with a message
    // instead of exhausting memory, stack or time.
    void anyInputEndsWithAnAnswer_data()
    {
        QTest::addColumn<QString>("macro");
        QTest::addColumn<bool>("runs");
        const QString mb = QString(4 * 1024 * 1024, u'x');
        QTest::newRow("megabytes of text in an unclosed quote") << "[FileNew][Insert \"" + mb << false;
        QTest::newRow("megabytes of brackets") << QString(2 * 1024 * 1024, u'[') << false;
        // A parser that called itself for every opening parenthesis would go 500000 levels deep
        // here and overrun the stack.
        QTest::newRow("megabytes of nested Chr$") << "[Insert " + QString("Chr$(").repeated(500000) << false;
        // 400001 statements that each do little: the work limit must not stop a macro merely for
        // being long.
        QTest::newRow("megabytes of statements") << "[FileNew]" + QString("[Insert \"a\"][Subscript]").repeated(200000) << true;
        QTest::newRow("a megabyte typed") << "[FileNew][Insert \"" + QString(1024 * 1024, u'y') + "\"]" << true;
        // Read with the row after it: 100000 paragraph ends are allowed and 300000 are not, so the
        // limit on paragraphs lies between the two.
        QTest::newRow("many paragraphs") << "[FileNew][Insert \"" + QString(100000, u'\r') + "\"]" << true;
        QTest::newRow("more paragraphs than allowed") << "[FileNew][Insert \"" + QString(300000, u'\n') + "\"]" << false;
        // Nine texts of 1048576 characters each. One alone is accepted in a row above, so the
        // limit must hold for the document's total and not only for a single Insert.
        QTest::newRow("text past the document's limit")
            << "[FileNew]" + QString("[Insert \"%1\"]").arg(QString(1024 * 1024, u'z')).repeated(9) << false;
        // A large document formatted over and over: stopped by the work limit.
        QTest::newRow("endless formatting")
            << "[FileNew][Insert \"" + QString("ab\r").repeated(100000) + "\"]" +
                   QString("[EditSelectAll][FormatFont .Bold=1][FormatFont .Bold=0]").repeated(2000)
            << false;
    }
    void anyInputEndsWithAnAnswer()
    {
        QFETCH(QString, macro);
        QFETCH(bool, runs);
        Interpreter in;
        in.SetUseSystemClipboard(false);
        QCOMPARE(in.Execute(macro), runs);
        // The message and the result must agree: after a success there is no error text, after a
        // failure there always is one.
        QCOMPARE(in.LastError().isEmpty(), runs);
    }

    void workGrowsLinearlyWithTheMacro_data()
    {
        // Each macro is built for n and for 2n; the work the interpreter
        // reports for the larger one must stay about twice that of the
        // smaller one (a quadratic path makes it four times).
        QTest::addColumn<QString>("kind");
        QTest::newRow("many options in one statement") << "options";
        QTest::newRow("many bookmarks before the typing") << "bookmarks";
        QTest::newRow("a bookmark after every piece typed") << "bookmarks between";
        QTest::newRow("many fonts in the cut") << "fonts";
        QTest::newRow("many fonts in table cells") << "table fonts";
    }
    void workGrowsLinearlyWithTheMacro()
    {
        QFETCH(QString, kind);
        // Builds the macro of the row's kind from n similar pieces. Its length grows in step with
        // n, so work that grows faster comes from the interpreter and not from the input.
        auto macro = [&](int n) {
            QString m = QStringLiteral("[FileNew]");
            if (kind == "options") {
                // Every option has a different name. Since an option given twice is refused, names
                // have to be checked for repeats, and comparing each with all earlier ones would
                // take about n*n/2 steps: 4.5 million for 3000 options but 18 million for 6000.
                m += QStringLiteral("[FormatParagraph ");
                for (int i = 0; i < n; ++i)
                    m += QStringLiteral(".Opt%1=1, ").arg(i);
                m += QStringLiteral(".Alignment=1]");
            } else if (kind == "bookmarks") {
                // All bookmarks are set first, then n texts are typed after them. Visiting every
                // bookmark for each Insert would cost n*n steps, 9 million for n = 3000.
                for (int i = 0; i < n; ++i)
                    m += QStringLiteral("[EditBookMark .Name=\"b%1\", .Add]").arg(i);
                m += QStringLiteral("[Insert \"x\tx\r\n\"]").repeated(n);
            } else if (kind == "bookmarks between") {
                for (int i = 0; i < n; ++i)
                    m += QStringLiteral("[Insert \"ab\r\ncd\"][EditBookMark .Name=\"b%1\", .Add]").arg(i);
            } else if (kind == "fonts") {
                // Each piece of text has a face of its own, so the font table of the cut gets
                // about n entries. Searching it from the start for each run would make the cut
                // quadratic.
                for (int i = 0; i < n; ++i)
                    m += QStringLiteral("[Font \"Face %1\", 10][Insert \"x\"]").arg(i);
                m += QStringLiteral("[EditSelectAll][EditCut]");
            } else {
                // The same with two cells to each font, and with the conversion to a table and the
                // fitting of column widths added to the path.
                m += QStringLiteral("[EditBookMark .Name=\"t\", .Add]");
                for (int i = 0; i < n; ++i)
                    m += QStringLiteral("[Font \"Face %1\", 10][Insert \"x%1\t%1\r\n\"]").arg(i);
                m += QStringLiteral("[EditBookMark .Name=\"t\", .Goto][EndOfDocument 1][TextToTable]"
                                    "[TableAutoFormat .AutoFit=1][EditSelectAll][EditCut]");
            }
            return m;
        };
        auto work = [&](int n) {
            Interpreter in;
            in.SetUseSystemClipboard(false);
            // The result is deliberately not looked at: only the amount of work is compared,
            // whether or not the macro runs to its end.
            in.Execute(macro(n));
            // Linear work stays far within the budget.
            if (in.LastWork() > Interpreter::WorkBudget)
                qWarning() << in.LastError();
            // Work over the budget is cut down to one above it, so the check below can tell a
            // stopped run by a single comparison.
            return std::min(in.LastWork(), Interpreter::WorkBudget + 1);
        };
        const qint64 single = work(3000), twice = work(6000);
        // Guards the comparison below: if the interpreter reported no work, 0 against 0 would
        // pass. At least one unit for each of the 3000 pieces is expected.
        QVERIFY(single > 3000);
        // Must come before the ratio. If both runs were stopped by the budget, their figures would
        // be equal and the ratio would look perfect.
        QVERIFY2(twice <= Interpreter::WorkBudget, qPrintable(QStringLiteral("stopped by the budget")));
        // Allows 2.25 times instead of exactly 2: for 4000 units the larger macro may take 9000,
        // while quadratic work would take 16000. The multiplication stands first because 9 / 4
        // alone is 2 in whole numbers.
        QVERIFY2(twice <= single * 9 / 4, qPrintable(QStringLiteral("%1 then %2").arg(single).arg(twice)));
    }

    void documentStaysConsistent_data()
    {
        QTest::addColumn<QString>("macro");
        // Before the conversion the paragraphs hold 4 + 8 + 2 + 3 = 17 characters; the table drops
        // the five tabs and leaves 12. Three paragraphs also become one block, so the bookmark
        // named end must move from block 4 to block 2 to stay in the closing paragraph.
        QTest::newRow("tabs taken out by the table")
            << "[FileNew][Insert \"head\"][Insert \"\r\n\"][EditBookMark .Name=\"t\", .Add]"
               "[Insert \"a\tbb\tccc\r\n\t\t\r\nd\te\r\n\"][EditBookMark .Name=\"end\", .Add]"
               "[EditBookMark .Name=\"t\", .Goto][EndOfDocument 1][TextToTable .ConvertFrom=1]"
               "[StartOfRow][Insert \"new\"][EditBookMark .Name=\"end\", .Goto][Insert \"tail\"]";
        // The six characters of a,b,,c become three once the commas are gone, and the empty piece
        // between two commas is still a cell.
        QTest::newRow("commas taken out by the table")
            << "[FileNew][EditBookMark .Name=\"t\", .Add][Insert \"a,b,,c\r\n\"]"
               "[EditBookMark .Name=\"t\", .Goto][EndOfDocument 1][TextToTable .ConvertFrom=2]";
        // Both bookmarks are set behind the 11 characters of the long text. When the cell is typed
        // over with x they must come back to offset 1 at most, or the next Goto would type beyond
        // the end of the text.
        QTest::newRow("a cell typed over shorter than before")
            << "[FileNew][EditBookMark .Name=\"t\", .Add][Insert \"a\tb\r\n\"]"
               "[EditBookMark .Name=\"t\", .Goto][EndOfDocument 1][TextToTable]"
               "[StartOfRow][NextCell][Insert \"a long text\"][EditBookMark .Name=\"in cell\", .Add]"
               "[EditBookMark .Name=\"in cell too\", .Add][StartOfRow][NextCell][Insert \"x\"]"
               "[EditBookMark .Name=\"in cell\", .Goto][Insert \"yz\"][EditBookMark .Name=\"in cell too\", .Goto]"
               "[StartOfRow][NextCell][Insert \"\"][EditBookMark .Name=\"in cell\", .Goto][Insert \"q\"]";
        // Checks that cells of a row added by NextCell are counted too, and that after everything
        // is cut the document can still be typed into.
        QTest::newRow("rows added past the end and typed into")
            << "[FileNew][EditBookMark .Name=\"t\", .Add][Insert \"a\tb\r\n\"]"
               "[EditBookMark .Name=\"t\", .Goto][EndOfDocument 1][TextToTable]"
               "[StartOfRow][NextCell][NextCell][Insert \"c\"][NextCell][Insert \"dd\"]"
               "[EditSelectAll][FormatFont .Bold=1][EditCut][Insert \"again\"]";
    }
    void documentStaysConsistent()
    {
        // Statement by statement: the character count is the sum of every
        // paragraph's length and every bookmark lies inside its paragraph.
        QFETCH(QString, macro);
        std::vector<Statement> statements;
        QString error;
        QVERIFY2(ParseMacro(macro, statements, error), qPrintable(error));
        Interpreter in;
        in.SetUseSystemClipboard(false);
        // Splitting at the closing bracket takes it away, so it is put back for each piece. This
        // works only while no text in the rows above contains that bracket.
        const QStringList pieces = macro.split(u']', Qt::SkipEmptyParts);
        for (const QString &piece : pieces) {
            const QString statement = piece + u']';
            QVERIFY2(in.Execute(statement), qPrintable(statement + ": " + in.LastError()));
            // Fetched again after each statement, since the statement may have changed the
            // document. The rows all start with [FileNew], so a document is open from the first
            // piece on.
            const Document &doc = *in.ActiveDocument();
            // Counts paragraph texts only; the line ends between paragraphs and the borders
            // between cells are not characters of the document.
            qsizetype chars = 0;
            for (const Block &b : doc.blocks()) {
                if (b.isTable())
                    for (const Cell &c : b.table->cells)
                        chars += c.content.text().size();
                else
                    chars += b.paragraph.text().size();
            }
            QVERIFY2(doc.characters() == chars,
                     qPrintable(QStringLiteral("%1: %2 counted, %3 there").arg(statement).arg(doc.characters()).arg(chars)));
            for (auto it = doc.bookmarks().cbegin(); it != doc.bookmarks().cend(); ++it) {
                const Selection &s = it.value();
                // A bookmark may hold another kind of selection, and the offset rule below is
                // checked for text selections alone.
                if (s.kind != Selection::Text)
                    continue;
                for (const Position &p : {s.anchor, s.active}) {
                    // The order of the checks matters: the block number is proved before it is
                    // used as an index, and the position is matched with the kind of block before
                    // its row and column are used.
                    QVERIFY(p.block >= 0 && p.block < int(doc.blocks().size()));
                    const Block &b = doc.blocks()[size_t(p.block)];
                    QCOMPARE(p.inTable(), b.isTable());
                    const Paragraph &para = b.isTable() ? b.table->at(p.row, p.col).content : b.paragraph;
                    // An offset equal to the length is valid: it is the place behind the last
                    // character.
                    QVERIFY2(p.offset >= 0 && p.offset <= para.length(),
                             qPrintable(QStringLiteral("%1: bookmark %2 at %3 of %4").arg(statement, it.key())
                                            .arg(p.offset).arg(para.length())));
                }
            }
        }
    }

    // The alignment is set on the paragraph before the conversion, so each row checks that the
    // table takes it over and that both formats express it. A left table has no align attribute in
    // HTML, and in RTF its rows start at position 0.
    void tableAlignmentReachesEveryFormat_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("htmlAlign");
        QTest::addColumn<QByteArray>("rtfAlign");
        QTest::newRow("left") << 0 << "" << QByteArray("\\trleft0\n");
        QTest::newRow("centre") << 1 << " align=\"center\"" << QByteArray("\\trqc");
        QTest::newRow("right") << 2 << " align=\"right\"" << QByteArray("\\trqr");
    }
    void tableAlignmentReachesEveryFormat()
    {
        // Word processors place a pasted HTML table by its align attribute;
        // CSS auto margins they ignore.
        QFETCH(int, alignment);
        QFETCH(QString, htmlAlign);
        QFETCH(QByteArray, rtfAlign);
        Interpreter in;
        in.SetUseSystemClipboard(false);
        QVERIFY(in.Execute(QStringLiteral("[FileNew][EditBookMark .Name=\"t\", .Add][FormatParagraph .Alignment=%1]"
                                          "[Insert \"a\tb\r\n\"][EditBookMark .Name=\"t\", .Goto][EndOfDocument 1]"
                                          "[TextToTable][EditSelectAll][EditCut]")
                               .arg(alignment)));
        const QString html = in.LastCut().html;
        const qsizetype table = html.indexOf(QStringLiteral("<table"));
        QVERIFY(table >= 0);
        // Takes just the opening tag, from its first character to the closing angle bracket; the +
        // 1 includes that bracket. Searching the whole text could find the align attribute of some
        // other element.
        const QString tag = html.mid(table, html.indexOf(u'>', table) - table + 1);
        // A search for an empty text succeeds in any tag, so the left row would prove nothing that
        // way; it has to check that the attribute is absent.
        if (htmlAlign.isEmpty())
            QVERIFY2(!tag.contains(QStringLiteral("align=")), qPrintable(tag));
        else
            QVERIFY2(tag.contains(htmlAlign), qPrintable(tag));
        QVERIFY(in.LastCut().rtf.contains(rtfAlign));
    }

    void emptyParagraphsCarryTheirFont()
    {
        // The paragraphs ended before any text was typed into them keep the
        // font set while the insertion point stood in them; so the gap they
        // make has the size of that font, not the reader's default size.
        Interpreter in;
        in.SetUseSystemClipboard(false);
        QVERIFY(in.Execute("[FileNew][Insert \"\r\n\"][Font \"Arial\", 16][Insert \"\r\n\"][Font \"Arial\", 16]"
                           "[Insert \"\r\n\"][Font \"Arial\", 16][Insert \"text\"][Insert \"\r\n\"][Font \"Arial\", 16]"
                           "[EditSelectAll][FormatFont .Bold=1][EditCut]"));
        const QString html = in.LastCut().html;
        // Five paragraphs: the new document's own (its default font), two
        // empty ones at 16 points, the text and the closing one at 16 points.
        QCOMPARE(html.count(QStringLiteral("<p ")), 5);
        // An empty paragraph is written with a non-breaking space to carry its font. At 16 points
        // these are the two before the text and the closing one; the fourth paragraph at that size
        // has its text instead.
        QCOMPARE(html.count(QStringLiteral("font-family:'Arial';font-size:16pt;font-weight:bold\">&nbsp;")), 3);
        QCOMPARE(html.count(QStringLiteral("font-family:'Times New Roman';font-size:10pt;font-weight:bold\">&nbsp;")), 1);
        const QByteArray rtf = in.LastCut().rtf;
        // Here the paragraph marks are counted, so the paragraph with text is included: four at 16
        // points, which is 32 half points, and one at the default 10 points, which is 20.
        QCOMPARE(rtf.count("\\fs32\\b \\par"), 4);
        QCOMPARE(rtf.count("\\fs20\\b \\par"), 1);
    }

    // Widths are in twips, 20 to a point. Taking a character as wide as its font size, 131072 *
    // 1638 * 20 is 4293918720, twice what an int holds. In the last row each cell may fit by
    // itself while the two side by side do not.
    void hugeCellsKeepTheirWidthsInRange_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("points");
        QTest::newRow("131072 characters at 1638 points") << 131072 << 1638;
        QTest::newRow("a million characters at 1000 points") << 1000000 << 1000;
        QTest::newRow("two cells past the int range") << 70000 << 1638;
    }
    void hugeCellsKeepTheirWidthsInRange()
    {
        QFETCH(int, length);
        QFETCH(int, points);
        Interpreter in;
        in.SetUseSystemClipboard(false);
        const QString text(length, u'W');
        QVERIFY2(in.Execute(QStringLiteral("[FileNew][EditBookMark .Name=\"t\", .Add][Font \"Arial\", %1]"
                                           "[Insert \"%2\t%2\t1\r\n\"][EditBookMark .Name=\"t\", .Goto][EndOfDocument 1]"
                                           "[TextToTable][TableAutoFormat .AutoFit=1]")
                                .arg(points)
                                .arg(text)),
                 qPrintable(in.LastError()));
        const Table &t = OnlyTable(*in.ActiveDocument());
        const Run &run = t.at(0, 0).content.runs.front();
        // Held in 64 bits so that the check sees the true value: positive, and no more than
        // MaxTwips however long the run is.
        const qint64 width = RunTwips(run);
        QVERIFY(width > 0 && width <= MaxTwips);
        qint64 x = 0;
        // The columns are added up because RTF gives the right edge of each cell measured from the
        // start of the row, so the sum must fit an int as well as the single widths.
        for (int w : ColumnTwips(t)) {
            QVERIFY(w > 0);
            x += w;
        }
        QVERIFY(x > 0 && x < std::numeric_limits<int>::max());
        QVERIFY(in.Execute("[EditSelectAll][EditCut]"));
        // A negative edge would mean that a sum had wrapped round on its way into the RTF.
        QVERIFY(!in.LastCut().rtf.contains("\\cellx-"));
    }

    void randomInputNeverCrashes()
    {
        // Pieces of real statements and stray characters, shuffled.
        const QStringList pieces = {"[", "]", "\"", "+", ",", ".", "=", " ", "\r\n", "\t", "Chr$(34)", "1", "-2",
                                    "FileNew", "Insert", "TextToTable", "NextCell", "EditCut", "TableSelectRow",
                                    "FormatBordersAndShading", ".TopBorder=4", "EditBookMark", ".Name=\"b\"", ".Goto",
                                    ".Add", "EndOfDocument 1", "[FileNew]", "[Insert \"a\tb\r\n\"]", "[EditSelectAll]",
                                    "[TextToTable]", "[NextCell]", "[StartOfRow]", "[Subscript]", "[EditCut]"};
        // The fixed seed gives the same macros on every run, so a failure can be repeated.
        QRandomGenerator gen(20261227);
        // One interpreter serves all rounds, so the documents and bookmarks left by one macro are
        // the starting state of the next, which reaches states a fresh one would not.
        Interpreter in;
        in.SetUseSystemClipboard(false);
        int ran = 0;
        for (int round = 0; round < 3000; ++round) {
            QString macro;
            // The upper bound is exclusive, so a macro has 1 to 39 pieces. The short ones matter:
            // a single whole statement such as [FileNew] can run, while long mixtures mostly break
            // the syntax.
            const int n = gen.bounded(1, 40);
            for (int i = 0; i < n; ++i)
                macro += pieces[gen.bounded(int(pieces.size()))];
            if (in.Execute(macro))
                ++ran;
            else
                QVERIFY(!in.LastError().isEmpty());
        }
        // If every macro were refused, the loop would have tested nothing but the parser.
        QVERIFY(ran > 0);
    }
};

// Provides a GUI application object, which the clipboard test needs; a main function without GUI
// would not do here.
QTEST_MAIN(TstWordBasic)
#include "tst_wordbasic.moc"
