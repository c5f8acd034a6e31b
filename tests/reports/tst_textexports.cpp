// The fixed-width and tab-separated clipboard texts, and the lines the three
// exports read from CONFIG.DB.
#include "common/fixture.h"
#include "platform/table.h"
#include "reports/exportsheet.h"
#include "reports/textexports.h"

#include <QtTest>

using namespace vx;

namespace {

// The date is fixed text rather than the clock, so a printed date line can be compared character
// by character.
const QString Date = QStringLiteral("27.12.2026 17:00:00");

// Starts from default ReportOptions and overwrites just the options named in `changes`, so a test
// that passes an empty list checks the defaults themselves. Language 1 gives the Russian captions
// and 2 the English ones. The result of ReportCaptionsFor is dereferenced without a check, so pass
// one of these two.
ExportSheet Sheet(int language, std::initializer_list<std::pair<ReportOption, bool>> changes,
                  std::vector<SheetRow> rows, double dish = 0)
{
    ExportSheet s;
    s.Captions = *ReportCaptionsFor(language);
    for (const auto &[option, on] : changes)
        s.Options[option] = on;
    s.Rows = std::move(rows);
    s.DishWeight = dish;
    s.DateTime = Date;
    return s;
}

// Two starting substances and one product, with round molar masses.
std::vector<SheetRow> ThreeRows()
{
    // Num decides the side of the equation: 1 to 8 are starting substances, 9 and up are products,
    // so a rule is expected between O2 and H2O.
    return {{1, "2", "H2", "4", 2.0}, {2, "1", "O2", "32", 32.0}, {9, "2", "H2O", "36", 18.0}};
}

// An empty coefficient, a mass that is no number, an empty mass.
std::vector<SheetRow> OddRows()
{
    // The masses do not equal coefficient times molar mass, which shows that the export copies the
    // Mass text instead of computing it. Record 12 is the product here.
    return {{1, "", "CuSO4*5H2O", "10", 250.0}, {3, "1", "NaCl", "abc", 58.0}, {12, "3", "H2O", "", 18.0}};
}

// The last line ends in CR LF too, as in the exports. Splitting such a text at CR LF therefore
// gives one extra empty string at the end.
QString Lines(const QStringList &lines)
{
    return lines.join("\r\n") + "\r\n";
}

// The tests use 72 for the table without the dish column and 80 with it.
QString Rule(int w)
{
    return QString(w, u'-');
}

} // namespace

class TstTextExports : public QObject {
    Q_OBJECT

private slots:
    void plainTextWithEverythingButTheDish()
    {
        // A row is 72 wide: coefficient right-aligned in 11, a blank, compound centred in 40, a
        // blank, molar mass right-aligned in 8, a blank, mass right-aligned in 9, a blank. H2 has
        // 19 blanks to its left within its 40, so it starts after 12 + 19 = 31 characters.
        const QString expected = Lines({
            "",
            "",
            "",
            "                             Printing date and time  27.12.2026 17:00:00",
            "",
            "                            Mass calculation                            ",
            "                     by the program Vobrenix v.2.2                      ",
            Rule(72),
            "Equation               Chemical compound               Mole    Compound ",
            "coefficient                                            mass     weight  ",
            Rule(72),
            "          2                    H2                      2.0000         4 ",
            "          1                    O2                     32.0000        32 ",
            Rule(72),
            "          2                   H2O                     18.0000        36 ",
            Rule(72),
        });
        // No option is changed, so this also pins the defaults: date, heading and both sides are
        // on, the dish column is off.
        QCOMPARE(PlainTextExport(Sheet(2, {}, ThreeRows())), expected);
    }

    void plainTextWithTheDishColumn()
    {
        // The dish column adds 8 characters to the 72. Its cell is mass plus dish weight with five
        // decimals, 10 + 0.22587 = 10.22587, and stays blank when the mass is empty or no number,
        // while the mass column still shows "abc" as it stands.
        const QString expected = Lines({
            "",
            "Коэффициент          Химическое соединение           Молярная   Масса    Масса +",
            "в уравнении                                            масса   реагента  0.22587",
            Rule(80),
            "                           CuSO4*5H2O                250.0000        10 10.22587",
            "          1                   NaCl                    58.0000       abc         ",
            Rule(80),
            "          3                   H2O                     18.0000                   ",
            Rule(80),
        });
        const ExportSheet s = Sheet(1,
                                    {{ReportOption::NTop, false},
                                     {ReportOption::NTimeDate, false},
                                     {ReportOption::NHeader, false},
                                     {ReportOption::NPlus, true}},
                                    OddRows(), 0.22587);
        QCOMPARE(PlainTextExport(s), expected);
        // Header lines and rows of standard-length texts are exactly 80 wide.
        for (const QString &line : PlainTextExport(s).split("\r\n").mid(1, 7))
            QCOMPARE(line.size(), 80);
    }

    // The rule between the sides needs both options on. With one side on, only the closing rule
    // follows the rows; with neither, the text ends at the rule under the header.
    void plainTextRulesBySide_data()
    {
        QTest::addColumn<bool>("ish");
        QTest::addColumn<bool>("prod");
        QTest::addColumn<QStringList>("tail"); // after the rule under the header
        const QString r1 = "          2                    H2                      2.0000         4 ";
        const QString r2 = "          1                    O2                     32.0000        32 ";
        const QString r9 = "          2                   H2O                     18.0000        36 ";
        QTest::newRow("starting substances only") << true << false << QStringList{r1, r2, Rule(72)};
        QTest::newRow("products only") << false << true << QStringList{r9, Rule(72)};
        QTest::newRow("neither") << false << false << QStringList{};
    }
    void plainTextRulesBySide()
    {
        QFETCH(bool, ish);
        QFETCH(bool, prod);
        QFETCH(QStringList, tail);
        // PlainTextExport gets rows that are already chosen, so the test drops the rows of a
        // switched-off side itself. The two options are still passed on, because the rules depend
        // on them and not on the rows alone.
        std::vector<SheetRow> rows;
        for (const SheetRow &r : ThreeRows())
            if (r.Num <= 8 ? ish : prod)
                rows.push_back(r);
        const ExportSheet s = Sheet(2,
                                    {{ReportOption::NTop, false},
                                     {ReportOption::NTimeDate, false},
                                     {ReportOption::NHeader, false},
                                     {ReportOption::NIsh, ish},
                                     {ReportOption::NProd, prod}},
                                    rows);
        const QStringList head = {
            "",
            "Equation               Chemical compound               Mole    Compound ",
            "coefficient                                            mass     weight  ",
            Rule(72),
        };
        QCOMPARE(PlainTextExport(s), Lines(head + tail));
    }

    void plainTextSeparatorWithoutStartingRows()
    {
        // Both sides on but no starting substance exported: the rule after
        // line 8 still stands, right under the header.
        const ExportSheet s = Sheet(2, {{ReportOption::NTop, false}, {ReportOption::NTimeDate, false},
                                        {ReportOption::NHeader, false}},
                                    {{10, "1", "O2", "32", 32.0}});
        const QStringList lines = PlainTextExport(s).split("\r\n");
        QCOMPARE(lines.mid(3, 3), QStringList({Rule(72), Rule(72), "          1                    O2                     32.0000        32 "}));
    }

    void plainTextCarriesLongTextsWhole()
    {
        // Five characters more than the compound column holds. The size check guards the literal,
        // since an edit that changed its length would shift what is being tested.
        const QString name45 = "K4[Fe(CN)6]*3H2O \"Жёлтая\" кровяная соль, чист"; // 45 characters
        QCOMPARE(name45.size(), 45);
        const QString mass = "123456789012"; // longer than its column
        const ExportSheet s = Sheet(2, {{ReportOption::NTop, false}, {ReportOption::NTimeDate, false},
                                        {ReportOption::NHeader, false}, {ReportOption::NPlus, true}},
                                    {{1, "12345678901234", name45, mass, 422.39}}, 1);
        const QString row = PlainTextExport(s).split("\r\n").at(4);
        // The columns treat long text differently: the compound is cut to its first 40 characters,
        // while coefficient, mass and the sum with the dish run past their widths and push the
        // rest of the row to the right. The sum is 123456789012 + 1, with five decimals.
        QCOMPARE(row, "12345678901234" + QString(1, u' ') + name45.left(40) + u' ' + "422.3900" + u' ' + mass + u' ' +
                          "123456789013.00000");
    }

    // The expected texts have four decimals at most and lose as many as it takes to fit eight
    // characters: 123456.789 would need nine with two decimals, so it gets one. The integer part
    // is never cut, even when it is longer than eight by itself.
    void moleMassInEightCharacters_data()
    {
        QTest::addColumn<double>("mass");
        QTest::addColumn<QString>("text");
        QTest::newRow("four decimals") << 18.0153 << "18.0153";
        QTest::newRow("zero") << 0.0 << "0.0000";
        QTest::newRow("one decimal fits") << 123456.789 << "123456.8";
        QTest::newRow("no decimal fits") << 12345678.4 << "12345678";
        QTest::newRow("longer than eight") << 99999999.6 << "100000000";
        // The length counts after rounding: four decimals would give 1000.0000, nine characters,
        // so three remain.
        QTest::newRow("rounded up to fewer decimals") << 999.99996 << "1000.000";
    }
    void moleMassInEightCharacters()
    {
        QFETCH(double, mass);
        QFETCH(QString, text);
        QCOMPARE(MoleMassText8(mass), text);
    }

    void tabTextWithAndWithoutTheDish_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<bool>("odd");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English, three rows") << 2 << false << false
                                             << "Equation coefficient\tChemical compound\tMole mass\tCompound weight\r\n"
                                                "2\tH2\t2.0000\t4\r\n1\tO2\t32.0000\t32\r\n2\tH2O\t18.0000\t36\r\n";
        // An empty coefficient leaves an empty field, so the line begins with a tab. A dish cell
        // without a usable mass holds one blank, not nothing.
        QTest::newRow("Russian, dish, odd rows")
            << 1 << true << true
            << "Коэффициент в уравнении\tХимическое соединение\tМолярная масса\tМасса реагента\tМасса + 0.22587\r\n"
               "\tCuSO4*5H2O\t250.0000\t10\t10.22587\r\n1\tNaCl\t58.0000\tabc\t \r\n3\tH2O\t18.0000\t\t \r\n";
        // The empty expected text is a marker: the test body then clears the rows and fills in the
        // header line itself.
        QTest::newRow("header alone") << 2 << true << false << QString();
    }
    void tabTextWithAndWithoutTheDish()
    {
        QFETCH(int, language);
        QFETCH(bool, plus);
        QFETCH(bool, odd);
        QFETCH(QString, expected);
        std::vector<SheetRow> rows = odd ? OddRows() : ThreeRows();
        if (expected.isEmpty()) {
            rows.clear();
            expected = "Equation coefficient\tChemical compound\tMole mass\tCompound weight\tWeight + 0.22587\r\n";
        }
        // The dish weight is passed in every case, so the first one also shows that NPlus alone
        // decides whether the column appears.
        QCOMPARE(TabTextExport(Sheet(language, {{ReportOption::NPlus, plus}}, rows, 0.22587)), expected);
    }

    void tabTextCarriesLongTextsWhole()
    {
        // One repeat is 27 characters, so three make 81 and the cut removes just the closing
        // blank.
        const QString name80 = QString("Na2[B4O5(OH)4]*8H2O \"бура\" ").repeated(3).left(80);
        QCOMPARE(name80.size(), 80);
        std::vector<SheetRow> rows;
        for (int i = 1; i <= 16; ++i)
            rows.push_back({i, QString(10, u'7'), name80, "1234567890.123456789", 123456.789});
        const QString text = TabTextExport(Sheet(2, {{ReportOption::NPlus, true}}, rows, 0.5));
        // A row takes 143 characters with its tabs and CR LF, so sixteen of them make 2288 even
        // before the header.
        QVERIFY(text.size() > 2048);
        const QStringList lines = text.split("\r\n");
        QCOMPARE(lines.size(), 18); // header, 16 rows, and the empty rest after the last CR LF
        // Index 0 is the header, so 16 is the last row. Nothing is shortened here: the compound
        // keeps all 80 characters and the molar mass its four decimals, where the fixed-width text
        // allows eight characters in total.
        QCOMPARE(lines[16], QString(10, u'7') + u'\t' + name80 + "\t123456.7890\t1234567890.123456789\t1234567890.62346");
        // The fixed-width text of the same sheet is longer than the old
        // buffer too, and ends with its closing rule.
        const QString plain = PlainTextExport(Sheet(2, {{ReportOption::NPlus, true}}, rows, 0.5));
        QVERIFY(plain.size() > 2048);
        QVERIFY(plain.endsWith(Rule(80) + "\r\n"));
    }

    // The messages are pinned to the letter, including the CR LF inside them and the differing
    // "Clipboard" and "ClipBoard."
    void doneMessages()
    {
        QCOMPARE(PlainTextDoneMessage(1), QStringLiteral("Протокол в текстовом формате\r\nскопирован в буфер обмена."));
        QCOMPARE(PlainTextDoneMessage(2), QStringLiteral("Protocol in text format\r\nwas copied into Clipboard"));
        QCOMPARE(TabTextDoneMessage(1),
                 QStringLiteral("Протокол в формате текста для электронных\r\nтаблиц скопирован в буфер обмена."));
        QCOMPARE(TabTextDoneMessage(2), QStringLiteral("Text in Tab delimited format\r\nwas copied into ClipBoard."));
    }

    void readsTheLinesTheReportPrints()
    {
        test::Fixture fx;
        fx.addFormula("H2O");
        fx.addFormula("NaCl");
        auto conf = fx.open("CONFIG.DB");
        auto set = [&](int num, const QString &k, const QString &c, const QString &m) {
            // QVERIFY returns from the lambda only. If the record is not found, the test is marked
            // as failed but goes on with the next call.
            QVERIFY(conf->FindKey({num}));
            conf->Edit();
            conf->FieldByName("Koeff").setAsString(k);
            conf->FieldByName("Compound").setAsString(c);
            conf->FieldByName("Mass").setAsString(m);
            conf->Post();
        };
        set(1, "2", "H2O", "36");
        set(2, "1", "   ", "5");        // blanks only: no compound
        set(3, "", "NaCl", "58");       // no coefficient
        set(4, "1", "NaCl", "");        // no mass
        set(5, "1", "Unknown", "1");    // not in OUR.DB: molar mass 0
        set(6, "3", "H2O", "54");       // record 7 will be missing
        QVERIFY(conf->FindKey({7}));
        // Leaves a gap in the numbering, so the reader has to pass over a missing record and still
        // reach 9.
        conf->Delete();
        set(9, "1", "NaCl", "58");
        auto compounds = fx.open("OUR.DB", true);
        auto elements = fx.open("MENDELEV.DB", true);

        auto nums = [&](const ReportOptions &o) {
            QList<int> n;
            for (const SheetRow &r : ReadSheetRows(*conf, *compounds, *elements, o))
                n << r.Num;
            return n;
        };
        ReportOptions o; // as without record 104: null masses shown, null coefficients not
        // Record 2 is out for its blank compound and 3 for its empty coefficient; 4 stays although
        // it has no mass, and 5 although its compound is unknown.
        QCOMPARE(nums(o), QList<int>({1, 4, 5, 6, 9}));
        o[ReportOption::NNullKoeff] = true;
        o[ReportOption::NNullMass] = false;
        // Both options change at once: 3 comes in with null coefficients on, 4 goes out with null
        // masses off. The same `o` is carried on, so the later checks add to these settings.
        QCOMPARE(nums(o), QList<int>({1, 3, 5, 6, 9}));
        o[ReportOption::NIsh] = false;
        QCOMPARE(nums(o), QList<int>({9}));
        o[ReportOption::NProd] = false;
        QCOMPARE(nums(o), QList<int>());

        // Fresh options again, so the indexes 0, 1 and 2 below are records 1, 4 and 5 of the first
        // list.
        const std::vector<SheetRow> rows = ReadSheetRows(*conf, *compounds, *elements, ReportOptions{});
        QCOMPARE(rows[0].MoleMass, 18.0);
        QCOMPARE(rows[0].Koeff, QStringLiteral("2"));
        QCOMPARE(rows[0].Mass, QStringLiteral("36"));
        QCOMPARE(rows[1].MoleMass, 58.0);
        QCOMPARE(rows[2].MoleMass, 0.0);
    }

    void dateAndTimeText()
    {
        // Single-digit minutes and seconds show the leading zeros, and the date has no "05" or
        // "09" of its own to match by accident. The hour is left unchecked, as a locale with a
        // twelve-hour clock writes 17 as 5.
        const QDateTime when(QDate(2026, 12, 27), QTime(17, 5, 9));
        const QString text = DateTimeToStr(when);
        const QLocale locale;
        QVERIFY(text.startsWith(locale.toString(when.date(), QLocale::ShortFormat) + u' '));
        QVERIFY(text.contains("05"));
        QVERIFY(text.contains("09"));
        QVERIFY(!text.trimmed().isEmpty());
        QVERIFY(!text.endsWith(u' '));
    }
};

QTEST_MAIN(TstTextExports)
#include "tst_textexports.moc"
