// The type-ahead search over a list: the bisection over the list's sorted
// stretches finds exactly the item the plain front-to-back search finds.
#include "controls/compoundcombolist.h"
#include "controls/prefixsearch.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace vx;

namespace {

// The list of a window: blank entry, new-compound entry, sorted names.
QStringList WindowList(const QStringList &names, const QStringList &appended = {})
{
    // Only names goes through SortedNames. The two leading rows and the appended ones keep their
    // given places, so the list as a whole need not be in order.
    QStringList items{QStringLiteral("  "), QStringLiteral("Новое соединение")};
    items += CompoundList::SortedNames(names);
    items += appended;
    return items;
}

QStringList SearchTexts(const QStringList &items)
{
    // Every prefix of every item, in its own case, upper and lower case,
    // and texts that match nothing.
    QStringList texts{QString(), QStringLiteral(" "), QStringLiteral("zzz"), QStringLiteral("я"),
                      QStringLiteral("SS"), QStringLiteral("ss"), QStringLiteral("ß"), QStringLiteral("I"),
                      QStringLiteral("ı"), QStringLiteral("i"), QStringLiteral("İ"), QStringLiteral("ſ"),
                      QStringLiteral("K"), QStringLiteral("\u212A"), QStringLiteral("Σ"), QStringLiteral("ς")};
    // The name "HCl" gives nine texts, seven of them distinct: H, h, HC, hc, HCl, HCL and hcl.
    // Prefixes are cut by UTF-16 units, so for a letter beyond U+FFFF the first prefix is half a
    // surrogate pair, and upper-casing can make a text longer than its prefix, as ß becomes SS.
    for (const QString &item : items) {
        for (qsizetype n = 1; n <= item.size(); ++n) {
            const QString p = item.left(n);
            texts << p << p.toUpper() << p.toLower();
        }
    }
    // The comparison respects case, so H and h both stay. Dropping the repeats matters because
    // names share many prefixes and each text costs a front-to-back search.
    texts.removeDuplicates();
    return texts;
}

} // namespace

// The expected rows come from FirstMatchLinear rather than from tables, so lists and typed texts
// can be added without working out any row number by hand.
class TstPrefixSearch : public QObject {
    Q_OBJECT

private slots:
    void sameAsPlainSearch_data()
    {
        QTest::addColumn<QStringList>("items");
        const QStringList names{QStringLiteral("H2O"), QStringLiteral("h2o"), QStringLiteral("HCl"),
                                QStringLiteral("CuSO4"), QStringLiteral("Cl2"), QStringLiteral("CuSO4*5H2O"),
                                QStringLiteral("C"), QStringLiteral("Ca(OH)2"), QStringLiteral("NaCl"),
                                QStringLiteral("NACL"), QStringLiteral("Na2CO3"), QStringLiteral("KMnO4"),
                                QStringLiteral("Вода"), QStringLiteral("вода"), QStringLiteral("Аммиак"),
                                QStringLiteral("Ёж"), QStringLiteral("ёлка"), QStringLiteral("Zn"),
                                QStringLiteral("ZnCl2"), QStringLiteral("zn"), QStringLiteral("1,2-C2H4Cl2"),
                                QStringLiteral("(NH4)2SO4"), QStringLiteral("·H2O")};
        QTest::newRow("window list") << WindowList(names);
        // With case respected, "CA" starts no name in names but does start an appended one, so the
        // match lies in the tail. With case ignored, "Ca(OH)2" matches earlier.
        QTest::newRow("names appended at the end")
            << WindowList(names, {QStringLiteral("Aa"), QStringLiteral("CA"), QStringLiteral("zz"),
                                  QStringLiteral("Ca")});
        // Letters whose upper case is another letter, or longer, or that
        // fold otherwise than they rise: outside the sorted stretches.
        QTest::newRow("odd letters")
            << WindowList(names + QStringList{QStringLiteral("ßig"), QStringLiteral("Straße"), QStringLiteral("ıi"),
                                              QStringLiteral("Istanbul"), QStringLiteral("İzmir"),
                                              QStringLiteral("ſun"), QStringLiteral("\u212Aelvin"),
                                              QStringLiteral("kelvin"), QStringLiteral("Σίγμα"),
                                              QStringLiteral("ςx"), QStringLiteral("µg"), QStringLiteral("Μg"),
                                              QStringLiteral("ﬀ"), QStringLiteral("FF"), QStringLiteral("\U0001D400x")});
        // With case respected "A" first matches row 5, with case ignored row 1, so a search that
        // relied on order here would go wrong.
        QTest::newRow("unsorted") << QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c"),
                                                 QStringLiteral("B"), QStringLiteral("ab"), QStringLiteral("A")};
        // SearchTexts still supplies its fixed texts for an empty list, so the search runs with
        // zero rows as well.
        QTest::newRow("empty") << QStringList{};
        QTest::newRow("one") << QStringList{QStringLiteral("H2O")};
    }

    void sameAsPlainSearch()
    {
        QFETCH(QStringList, items);
        // The lambda holds items by reference and is handed to Build and again to FirstMatch, so
        // items must stay alive and unchanged between the two.
        const PrefixSearch::ItemText text = [&](int row) { return items.at(row); };
        PrefixSearch search;
        search.Build(int(items.size()), text);
        // This holds for the empty list too: a build over zero rows still counts as built.
        QVERIFY(search.IsBuilt());
        for (const QString &typed : SearchTexts(items)) {
            for (bool ignoreCase : {true, false}) {
                // The plain search also defines the result for a text that matches nothing, and
                // the bisection must return that same value.
                const int expected = PrefixSearch::FirstMatchLinear(int(items.size()), text, typed, ignoreCase);
                QVERIFY2(search.FirstMatch(text, typed, ignoreCase) == expected,
                         qPrintable(QStringLiteral("'%1' %2: expected row %3").arg(typed).arg(ignoreCase).arg(expected)));
            }
        }
    }

    // A long list of generated names, with duplicates and names appended
    // out of order, searched for every prefix of a sample of its names.
    void largeList()
    {
        // The fixed seed gives the same names on each run, so a failure can be repeated.
        QRandomGenerator random(16);
        QStringList names;
        const QString letters = QStringLiteral("CHNOSclnaKMgFeЖвАя");
        for (int i = 0; i < 20000; ++i) {
            QString name;
            // Lengths run from 1 to 8. Only 28 one-character names exist, 18 letters and 10
            // digits, and about one name in eight is that short, so 20000 names are bound to hold
            // duplicates.
            const int length = 1 + int(random.bounded(8));
            for (int k = 0; k < length; ++k) {
                if (random.bounded(3) == 0)
                    name += QChar(u'0' + random.bounded(10));
                else
                    name += letters.at(random.bounded(letters.size()));
            }
            names << name;
        }
        // The letter x is not among the letters above, so no appended text equals a generated
        // name, though its beginning matches one when case is ignored.
        QStringList appended;
        for (int i = 0; i < 50; ++i)
            appended << names.at(random.bounded(names.size())).toLower() + QStringLiteral("x");
        const QStringList items = WindowList(names, appended);
        const PrefixSearch::ItemText text = [&](int row) { return items.at(row); };
        PrefixSearch search;
        search.Build(int(items.size()), text);
        // Sampling keeps the run short, since the plain search may walk the whole list each time.
        // An item of nine characters already costs 9 * 3 * 2 = 54 comparisons.
        for (int i = 0; i < 300; ++i) {
            const QString &item = items.at(random.bounded(items.size()));
            for (qsizetype n = 1; n <= item.size(); ++n) {
                for (const QString &typed : {item.left(n), item.left(n).toUpper(), item.left(n).toLower()}) {
                    for (bool ignoreCase : {true, false}) {
                        QCOMPARE(search.FirstMatch(text, typed, ignoreCase),
                                 PrefixSearch::FirstMatchLinear(int(items.size()), text, typed, ignoreCase));
                    }
                }
            }
        }
    }
};

QTEST_MAIN(TstPrefixSearch)
#include "tst_prefixsearch.moc"
