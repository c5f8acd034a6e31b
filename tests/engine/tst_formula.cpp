// The formula parser and the composition operations it is built on.

#include "common/fixture.h"
#include "engine/formula.h"

#include <QStringList>
#include <QTest>
#include <cmath>

using namespace vx;

namespace {

// The index into the fixture's symbols is the element number. An unknown symbol gives -1 and not
// 0, so a misspelt expectation cannot pass for a free slot.
int symbolNumber(const QString &symbol)
{
    for (int z = 1; z <= 110; ++z)
        if (symbol == QLatin1String(test::Symbols[z]))
            return z;
    return -1;
}

// "Ca:1 O:2 H:2" -> the slots in that order, the rest free.
TComposition composition(const QString &description)
{
    // The braces zero all slots; element 0 with count 0 is how a free slot looks in the
    // comparisons.
    TComposition c{};
    int slot = 0;
    // Skipping empty parts lets an empty description mean "all free"; otherwise the one empty part
    // would have no count to read at pair[1]. A description may hold at most eight parts, as slot
    // is not checked.
    for (const QString &part : description.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList pair = part.split(QLatin1Char(':'));
        c[slot].Elem = symbolNumber(pair[0]);
        c[slot].Koeff = pair[1].toDouble();
        ++slot;
    }
    return c;
}

QString describe(const TComposition &c)
{
    QStringList parts;
    // Seventeen significant digits tell any two different doubles apart, so a failure message
    // never shows two equal-looking counts for a mismatch.
    for (const auto &item : c)
        parts << QStringLiteral("%1:%2").arg(item.Elem).arg(item.Koeff, 0, 'g', 17);
    return parts.join(QLatin1Char(' '));
}

// Compares slot by slot, so the order of the elements matters as much as their counts, and free
// slots must match too.
void compareComposition(const TComposition &actual, const TComposition &expected)
{
    for (int i = 0; i < 8; ++i) {
        // Fractions may differ by a rounding error below 1e-12. For huge counts such as 1e300
        // neighbouring doubles lie much further apart, so only the exact comparison can pass
        // there.
        const bool same = actual[i].Elem == expected[i].Elem
                          && (actual[i].Koeff == expected[i].Koeff
                              || std::fabs(actual[i].Koeff - expected[i].Koeff) < 1e-12);
        if (!same)
            QFAIL(qPrintable(QStringLiteral("slot %1 differs: got %2, want %3")
                                 .arg(i + 1)
                                 .arg(describe(actual), describe(expected))));
    }
}

TCompositionItem item(int elem, double koeff)
{
    TCompositionItem i;
    i.Elem = elem;
    i.Koeff = koeff;
    return i;
}

} // namespace

// The parser tests are tables of text, verdict and expected composition, the latter written like
// "H:2 O:1" and turned into slots by composition(). The functions the parser builds on are also
// tested directly, so a fault in adding, merging, scaling or bracket search shows up without a
// formula around it.
class TestFormula : public QObject {
    Q_OBJECT

private slots:
    // Parsing only reads the element table: one fixture serves every case.
    void initTestCase() { m_fixture = new test::Fixture; }
    void cleanupTestCase()
    {
        delete m_fixture;
        m_fixture = nullptr;
    }

    void parse_data();
    void parse();
    void eightElementLimit_data();
    void eightElementLimit();
    void findClosingBracket_data();
    void findClosingBracket();
    void addElementCount();
    void mergeElementCounts();
    void scaleElementCounts();
    void hostileInput_data();
    void hostileInput();
    void closingBracketOfLongText();

private:
    test::Fixture *m_fixture = nullptr;
};

// The expected text lists elements in the order they first occur in the formula, because slots are
// compared by position. Rows that expect a refusal leave it empty, and it is then not looked at.
void TestFormula::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");

    // Simple formulas and counts.
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("water") << "H2O" << true << "H:2 O:1";
    QTest::newRow("repeated element adds") << "H2O2H" << true << "H:3 O:2";
    // A count of zero does not remove the element; eightElementLimit relies on the same rule.
    QTest::newRow("zero count keeps slot") << "H0" << true << "H:0";
    // The case of the second letter decides: "Co" is one element, "CO" in the next row is two.
    QTest::newRow("cobalt") << "Co" << true << "Co:1";
    QTest::newRow("carbon monoxide") << "CO" << true << "C:1 O:1";
    QTest::newRow("comma fraction") << "C1,5H3" << true << "C:1.5 H:3";
    QTest::newRow("point fraction") << "H0.5Cl0.5" << true << "H:0.5 Cl:0.5";
    QTest::newRow("many digits") << "C12H22O11" << true << "C:12 H:22 O:11";
    // H alone is an element, but a lower-case letter after it belongs to the symbol. The parser
    // does not fall back to H when "Hx" is unknown.
    QTest::newRow("two letters, no retreat") << "Hx" << false << "";

    // Groups of every bracket kind, nested and with fractional counts.
    QTest::newRow("hydroxide") << "Ca(OH)2" << true << "Ca:1 O:2 H:2";
    QTest::newRow("complex salt") << "K4[Fe(CN)6]" << true << "K:4 Fe:1 C:6 N:6";
    QTest::newRow("complex cation") << "[Cu(NH3)4]SO4" << true << "Cu:1 N:4 H:12 S:1 O:4";
    // The counts multiply from the inside out: 1 * 2 * 3 * 2 = 12.
    QTest::newRow("braces") << "{[(H)2]3}2" << true << "H:12";
    QTest::newRow("group without count") << "(NH4)2SO4" << true << "N:2 H:8 S:1 O:4";
    QTest::newRow("group comma count") << "(H2O)0,5" << true << "H:1 O:0.5";
    // O comes from three places, 1 + 1 + 1 = 3, and H from two, 1 + 2 = 3; both keep the slot of
    // their first occurrence.
    QTest::newRow("element order of first occurrence") << "OH(H2O)NaO" << true << "O:3 H:3 Na:1";
    QTest::newRow("group may open with multiplier") << "O(2H)" << true << "O:1 H:2";

    // Multipliers and hydrates.
    QTest::newRow("multiplier") << "2H2O" << true << "H:4 O:2";
    QTest::newRow("multiplied group") << "2(OH)2" << true << "O:4 H:4";
    QTest::newRow("fractional multiplier") << "0,5H2O" << true << "H:1 O:0.5";
    // The 5 covers the water only: O is 4 + 5 = 9 and H is 5 * 2 = 10.
    QTest::newRow("blue vitriol") << "CuSO4*5H2O" << true << "Cu:1 S:1 O:9 H:10";
    QTest::newRow("soda decahydrate") << "Na2CO3*10H2O" << true << "Na:2 C:1 O:13 H:20";
    // A leading multiplier ends at the star: Cu is 2 + 1 = 3, O is 2 * 3 + 2 = 8, and H stays 2.
    QTest::newRow("multiplier before hydrate") << "2CuCO3*Cu(OH)2" << true << "Cu:3 C:2 O:8 H:2";
    QTest::newRow("star chain") << "CuSO4*H2O*2H2O" << true << "Cu:1 S:1 O:7 H:6";
    // The count behind the group covers both sides of the inner star: O is (4 + 5) * 2 = 18, H is
    // 10 * 2 = 20.
    QTest::newRow("hydrate inside group") << "(CuSO4*5H2O)2" << true << "Cu:2 S:2 O:18 H:20";
    // Only a star outside brackets ends the multiplier. The 2 takes in the whole group, so O is 2
    // * 5 + 1 = 11 and H is 2 * 2 + 2 = 6.
    QTest::newRow("star inside group skipped by multiplier")
        << "2(CaSO4*H2O)*H2O" << true << "Ca:2 S:2 O:11 H:6";
    // Nothing in front of a star is accepted as long as no multiplier stands there; "2*H2O" and a
    // star at the end are refused below.
    QTest::newRow("leading star") << "*H2O" << true << "H:2 O:1";
    QTest::newRow("double leading star") << "**H2O" << true << "H:2 O:1";

    // Refusals.
    QTest::newRow("trailing star") << "H2O*" << false << "";
    QTest::newRow("group then trailing star") << "(H2O)*" << false << "";
    QTest::newRow("multiplier alone") << "2" << false << "";
    QTest::newRow("multiplier after star alone") << "H2*2" << false << "";
    QTest::newRow("empty multiplied part") << "2*H2O" << false << "";
    QTest::newRow("multiplied part then trailing star") << "2H2O*" << false << "";
    QTest::newRow("group of a multiplier alone") << "H2O(H)2(2)" << false << "";
    QTest::newRow("blank") << "H2 2O" << false << "";
    QTest::newRow("trailing blank") << "H2O " << false << "";
    QTest::newRow("lower-case start") << "h2o" << false << "";
    QTest::newRow("no such element") << "Xy2" << false << "";
    QTest::newRow("no closing bracket") << "(H2O" << false << "";
    QTest::newRow("multiplier over open bracket") << "2(H2O" << false << "";
    QTest::newRow("closing bracket of other kind") << "(H2O]" << false << "";
    QTest::newRow("crossed brackets") << "([H)]" << false << "";
    QTest::newRow("closing without opening") << "H2O)" << false << "";
    QTest::newRow("stray closing after group") << "(H)]" << false << "";
    QTest::newRow("empty group") << "()" << false << "";
    QTest::newRow("count is no number") << "H1.2.3" << false << "";
    // Comma and point are both decimal separators, but a number may hold just one of them,
    // whichever it is.
    QTest::newRow("two commas") << "H1,2,3" << false << "";
    QTest::newRow("point and comma") << "H1.2,3" << false << "";
    QTest::newRow("group count no number") << "(H)1..2" << false << "";
    QTest::newRow("multiplier no number") << "1,,2H" << false << "";
    QTest::newRow("charge") << "SO4-2" << false << "";
    QTest::newRow("sign") << "H+" << false << "";
    // The letters look like Latin H and O but are other code points, so they match no symbol.
    QTest::newRow("cyrillic letters") << QStringLiteral("Н2О") << false << "";
    QTest::newRow("tab") << "H2\tO" << false << "";
    // 1e400 is beyond the range of a double, which ends near 1.8e308.
    QTest::newRow("count overflows") << "H1" + QString(400, QLatin1Char('0')) << false << "";
    // 300 nines read as 1e300, which is still finite. The rows below overflow only when such
    // counts are multiplied or added.
    const QString huge(300, QLatin1Char('9'));
    QTest::newRow("group count overflows") << "(H" + huge + ")" + huge << false << "";
    QTest::newRow("multiplier overflows") << huge + "H" + huge << false << "";
    // Eight zeros more make each count about 1e308, finite by itself, but the sum of 2e308 is not.
    QTest::newRow("sum overflows") << "H" + huge + "00000000H" + huge + "00000000" << false << "";
    // The inner product is already infinite, and the outer zero must not hide that: infinity times
    // zero is no number, so the formula is refused.
    QTest::newRow("zero times overflow") << "((H" + huge + ")" + huge + ")0" << false << "";
    QTest::newRow("large but finite") << "H" + huge << true << "H:1e300";
}

void TestFormula::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, expected);

    TComposition c;
    // All eight slots hold a wrong element and count beforehand, so a slot the parser forgets to
    // reset shows up in the comparison.
    c.fill(item(99, 7.0)); // stale content must not survive
    QCOMPARE(ParseFormula(text, c), ok);
    // After a refusal the content of c is not checked; callers can rely on the return value alone.
    if (ok)
        compareComposition(c, composition(expected));
}

void TestFormula::eightElementLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");

    QTest::newRow("eight distinct") << "HLiBeBCNOF" << true;
    QTest::newRow("nine distinct") << "HLiBeBCNOFNe" << false;
    QTest::newRow("repeats do not count") << "HLiBeBCNOFHLi" << true;
    // H0 holds the first slot, so with the seven elements up to F the table is full and Ne is the
    // ninth.
    QTest::newRow("zero count still takes a slot") << "H0LiBeBCNOFNe" << false;
    QTest::newRow("ninth in a group") << "HLiBeBCNOF(Ne)" << false;
    QTest::newRow("ninth behind star") << "HLiBeBCNOF*Ne" << false;
    QTest::newRow("ninth inside nested group") << "H(Li(Be(B(C(N(O(F(Ne))))))))" << false;
    // The limit counts over the whole formula: H, Li, Be, B, C, N, O and F come from three star
    // pieces and nested groups and just fit.
    QTest::newRow("eight across pieces") << "2HLi*(BeB)2*C[N{OF}]" << true;
}

void TestFormula::eightElementLimit()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    TComposition c;
    QCOMPARE(ParseFormula(text, c), ok);
    if (ok) {
        // Eight different elements must fill all eight slots, so a free one means an element was
        // lost.
        for (const auto &slot : c)
            QVERIFY(slot.Elem != 0);
    }
}

// Positions count from 1, as does the result, and 0 means no partner. Anything but an opening
// bracket inside the text, including a position out of range, also gives 0.
void TestFormula::findClosingBracket_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("expected");

    QTest::newRow("simple") << "(H2O)" << 1 << 5;
    QTest::newRow("square") << "K4[Fe(CN)6]" << 3 << 11;
    QTest::newRow("inner") << "K4[Fe(CN)6]" << 6 << 9;
    QTest::newRow("all kinds outer") << "{[()]}" << 1 << 6;
    QTest::newRow("all kinds middle") << "{[()]}" << 2 << 5;
    QTest::newRow("all kinds inner") << "{[()]}" << 3 << 4;
    // A closing bracket of another kind that nothing inside has opened is ignored, and the search
    // goes on to position 5.
    QTest::newRow("other kind passed over") << "(A]B)" << 1 << 5;
    // The square bracket at 3 claims its partner at 7 first, so the round one at 5 lies inside
    // that inner group and the outer bracket closes at 9.
    QTest::newRow("inner group takes its partner first") << "(A[B)C]D)" << 1 << 9;
    // The inner bracket at 2 runs to 4 and swallows the round one at 3, which leaves nothing for
    // the outer bracket.
    QTest::newRow("crossed") << "([)]" << 1 << 0;
    QTest::newRow("crossed inner") << "([)]" << 2 << 4;
    QTest::newRow("inner without partner") << "((H)" << 1 << 0;
    QTest::newRow("no partner") << "(H2O" << 1 << 0;
    QTest::newRow("not a bracket") << "(H2O)" << 2 << 0;
    QTest::newRow("closing bracket") << "(H2O)" << 5 << 0;
    QTest::newRow("position zero") << "(H2O)" << 0 << 0;
    QTest::newRow("beyond the text") << "(H2O)" << 6 << 0;
    QTest::newRow("negative") << "(H2O)" << -3 << 0;
    QTest::newRow("empty text") << "" << 1 << 0;
    QTest::newRow("later pair") << "(H)(O)" << 4 << 6;
}

void TestFormula::findClosingBracket()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, expected);
    QCOMPARE(FindClosingBracket(text, position), expected);
}

void TestFormula::addElementCount()
{
    TComposition c;
    ClearElementCounts(c);
    for (const auto &slot : c) {
        QCOMPARE(slot.Elem, 0);
        QCOMPARE(slot.Koeff, 0.0);
    }
    QVERIFY(AddElementCount(item(8, 1), c));
    QVERIFY(AddElementCount(item(1, 2), c));
    // Oxygen is already in the first slot, so the half is added there, 1 + 0.5 = 1.5, and no new
    // slot is taken.
    QVERIFY(AddElementCount(item(8, 0.5), c));
    compareComposition(c, composition("O:1.5 H:2"));

    // Elements 13 to 18 are all new and take the six slots left, which makes eight.
    for (int z = 3; z <= 8; ++z)
        QVERIFY(AddElementCount(item(z + 10, 1), c));
    // The copy shows that a refused ninth element leaves the counts as they were.
    const TComposition full = c;
    QVERIFY(!AddElementCount(item(50, 1), c));
    compareComposition(c, full);
    // An element already present still takes its count when all slots are used.
    QVERIFY(AddElementCount(item(1, 1), c));
    QCOMPARE(c[1].Koeff, 3.0);
}

void TestFormula::mergeElementCounts()
{
    TComposition dest = composition("H:1 O:1");
    TComposition src{};
    // O is present and becomes 1 + 2 = 3; C is new and goes behind it.
    src[0] = item(8, 2);
    src[2] = item(6, 1); // a free slot in between is passed over
    QVERIFY(MergeElementCounts(dest, src));
    compareComposition(dest, composition("H:1 O:3 C:1"));

    // The slots merged before a refusal stay in the destination.
    TComposition seven = composition("H:1 He:1 Li:1 Be:1 B:1 C:1 N:1");
    // O takes the eighth slot and F finds none, which ends the merge: the H after it is not added,
    // and the count of H stays 1.
    TComposition two = composition("O:1 F:1 H:1");
    QVERIFY(!MergeElementCounts(seven, two));
    compareComposition(seven, composition("H:1 He:1 Li:1 Be:1 B:1 C:1 N:1 O:1"));
}

void TestFormula::scaleElementCounts()
{
    TComposition c = composition("H:2 O:1");
    ScaleElementCounts(c, 2.5);
    compareComposition(c, composition("H:5 O:2.5"));
    // Scaling by zero keeps the elements in their slots with zero counts, in line with "H0" and a
    // group count of 0.
    ScaleElementCounts(c, 0);
    compareComposition(c, composition("H:0 O:0"));
}

// Sizes and depths far beyond real formulas. Each row must still end with a plain yes or no, and
// the accepted ones with exact counts.
void TestFormula::hostileInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");

    const int deep = 10000;
    const QString open(deep, QLatin1Char('(')), close(deep, QLatin1Char(')'));
    QTest::newRow("10000 nested groups") << open + "H" + close << true << "H:1";
    QString closeOnes;
    for (int i = 0; i < deep; ++i)
        closeOnes.append(QLatin1String(")1"));
    QTest::newRow("10000 nested groups, counts of one") << open + "H" + closeOnes << true << "H:1";
    QTest::newRow("10000 open brackets") << open + "H" << false << "";
    QTest::newRow("10000 closing brackets") << "H" + close << false << "";
    QString mixed;
    for (int i = 0; i < deep; ++i)
        mixed.append(QLatin1Char("([{"[i % 3]));
    QString mixedClose;
    // Runs backwards so that the closing brackets mirror the opening ones, the last opened being
    // closed first.
    for (int i = deep - 1; i >= 0; --i)
        mixedClose.append(QLatin1Char(")]}"[i % 3]));
    QTest::newRow("10000 nested mixed brackets") << mixed + "O" + mixedClose << true << "O:1";
    // Moving the first closing bracket to the end keeps the numbers of each kind equal, yet the
    // innermost "(" now meets "}".
    QTest::newRow("10000 nested, one crossed") << mixed + "O" + mixedClose.mid(1) + mixedClose.left(1) << false << "";

    // 1048576 characters; the row names count a character as a byte.
    const int mega = 1 << 20;
    QTest::newRow("1 MB of hydrogen") << QString(mega, QLatin1Char('H')) << true
                                      << QStringLiteral("H:%1").arg(mega);
    QTest::newRow("1 MB of open brackets") << QString(mega, QLatin1Char('(')) << false << "";
    QTest::newRow("1 MB of closing brackets") << QString(mega, QLatin1Char(')')) << false << "";
    // 524288 brackets open but only 524287 close, the C taking up the remaining place.
    QTest::newRow("1 MB nested") << QString(mega / 2, QLatin1Char('[')) + "C" + QString(mega / 2 - 1, QLatin1Char(']'))
                                 << false << "";
    QTest::newRow("1 MB nested, balanced")
        << QString(mega / 2 - 1, QLatin1Char('{')) + "Na" + QString(mega / 2 - 1, QLatin1Char('}')) << true << "Na:1";
    QString pairs;
    pairs.reserve(mega);
    while (pairs.size() + 4 <= mega)
        pairs.append(QLatin1String("(H)2"));
    // Each group of four characters gives two H, so the count is half the length: 262144 groups
    // make 524288.
    QTest::newRow("1 MB of groups side by side") << pairs << true << QStringLiteral("H:%1").arg(pairs.size() / 2);
    QString hydrates = QStringLiteral("CuSO4");
    while (hydrates.size() + 5 <= mega)
        hydrates.append(QLatin1String("*2H2O"));
    // The text is five characters of CuSO4 and n pieces of five characters, so n = (size - 5) / 5.
    // Each piece adds two O and four H; with n = 209714 that is 419432 O and 838856 H.
    QTest::newRow("1 MB of hydrate water") << hydrates << true
                                           << QStringLiteral("Cu:1 S:1 O:%1 H:%2")
                                                  .arg(4 + 2 * (hydrates.size() - 5) / 5)
                                                  .arg(4 * (hydrates.size() - 5) / 5);
    QTest::newRow("1 MB count") << "H" + QString(mega, QLatin1Char('1')) << false << "";
    QTest::newRow("1 MB multiplier") << QString(mega, QLatin1Char('2')) + "H" << false << "";
    QTest::newRow("1 MB of blanks") << QString(mega, QLatin1Char(' ')) << false << "";
    QString names;
    while (names.size() < mega)
        names.append(QStringLiteral("Zz"));
    QTest::newRow("1 MB of unknown symbols") << names << false << "";
    QString lastBad = QString(mega, QLatin1Char('O'));
    // The text now ends in "Oo", which is no element, so everything before it parses well and the
    // refusal comes only at the very end.
    lastBad[mega - 1] = QLatin1Char('o');
    QTest::newRow("1 MB failing at the end") << lastBad << false << "";
}

void TestFormula::hostileInput()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, expected);
    TComposition c;
    QCOMPARE(ParseFormula(text, c), ok);
    if (ok)
        compareComposition(c, composition(expected));
}

// The outermost bracket pairs with the last character and the innermost, at position half, with
// its neighbour. With the last character cut off, the first bracket has no partner, which is known
// only after the whole text is read.
void TestFormula::closingBracketOfLongText()
{
    const int half = 1 << 19;
    const QString text = QString(half, QLatin1Char('(')) + QString(half, QLatin1Char(')'));
    QCOMPARE(FindClosingBracket(text, 1), 2 * half);
    QCOMPARE(FindClosingBracket(text, half), half + 1);
    QCOMPARE(FindClosingBracket(text.left(2 * half - 1), 1), 0);
}

QTEST_GUILESS_MAIN(TestFormula)
#include "tst_formula.moc"
