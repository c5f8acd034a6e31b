// The compound lists of the main window: every name of OUR.DB, in the order
// without regard to case (names equal but for case by exact comparison, exact
// copies side by side), after the blank and the new-compound entries; at
// every filling, at a start in a saved language too, whatever order the table
// holds the names in.

#include "calculator/configstore.h"
#include "controls/compoundcombolist.h"
#include "engine/schema.h"
#include "mainwindowharness.h"
#include "platform/table.h"

#include <algorithm>

using namespace vx;
using namespace vx::test;

namespace {

// The order the lists keep, spelled out with the library's own comparison.
QStringList Reference(QStringList names)
{
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    return names;
}

// Names that put the order to the test: letters around the ASCII symbols
// between the capitals and the small letters, prefixes, Cyrillic and other
// letters whose folding is not ASCII (the Kelvin sign folds to k, the long s
// to s), exact copies among names equal but for case.
const QStringList TrickyNames = {
    "H2O",   "h2o",    "H2O",   "H2o",    "h2O",     "NaCl",    "NACL",   "nacl", "Na",     "Na2",  "NA",
    "Z",     "_x",     "[a]",   "^b",     "`c",      "{d}",     "~e",     "a",    "A",      "aa",   "Ab",
    "K2SO4", "\u212A2SO4", "k2so4", "\u017Fn", "Sn", "sN",   "Вода",   "вода", "ВОДА",   "Ёж",   "ёж",
    "Еж",    "Straße", "STRASSE", "strasse", "Ωmega", "ωmega", "Σ", "σ", "ς", "İ", "i", "I", "ı",
    "C6H6",  "c6h6",   "C6H6",  "C6H5OH", "C6H5-OH", "C6H5 OH", "  ", "Новое соединение",
};

} // namespace

class TestCompoundLists : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowHarness> h;

    void addNames(const QStringList &names)
    {
        auto t = h->fixture->open(OurDBName);
        t->StartTransaction();
        for (const QString &n : names)
            AddCompound(*t, n, {{1, 2}});
        t->Commit();
    }
    void setLanguageRecord(int language)
    {
        auto t = h->fixture->open(ConfigDBName);
        if (!t->FindKey({ConfigLanguageRecord}) || t->FieldByName("Num").AsInteger() != ConfigLanguageRecord)
            t->InsertRecord(ConfigLanguageRecord);
        t->Edit();
        t->FieldByName("Koeff").setAsInteger(language);
        t->Post();
    }
    int warnings() const
    {
        return int(std::count_if(h->boxes.cbegin(), h->boxes.cend(),
                                 [](const MessageRequest &r) { return r.kind == mtWarning; }));
    }
    // Exact copies among the names: each gives one warning per filling.
    static int Copies(const QStringList &names)
    {
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end());
        int n = 0;
        for (int i = 1; i < sorted.size(); ++i)
            n += sorted.at(i) == sorted.at(i - 1);
        return n;
    }

private Q_SLOTS:
    void init()
    {
        h = std::make_unique<MainWindowHarness>();
        Language = LanguageRussian;
    }
    void cleanup()
    {
        h.reset();
        Language = LanguageRussian;
    }

    void listsKeepTheirOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("savedLanguage");
        QTest::newRow("tricky, Russian") << TrickyNames << LanguageRussian;
        QTest::newRow("tricky, English saved") << TrickyNames << LanguageEnglish;
        QStringList reversed = TrickyNames;
        std::reverse(reversed.begin(), reversed.end());
        QTest::newRow("tricky, stored backwards") << reversed << LanguageRussian;
        QStringList many;
        for (int i = 0; i < 3000; ++i)
            many << QString("C%1H%2O%3").arg(i % 37).arg((i * 7) % 101).arg(i % 3 ? "" : "h");
        QTest::newRow("many formulas") << many << LanguageEnglish;
        QTest::newRow("empty table") << QStringList() << LanguageEnglish;
    }
    void listsKeepTheirOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(int, savedLanguage);
        addNames(names);
        setLanguageRecord(savedLanguage);
        h->open();
        const QString entry = savedLanguage == LanguageEnglish ? QString("New compound ") : QString("Новое соединение");
        const QStringList expected = QStringList{"  ", entry} + Reference(names);
        QCOMPARE(h->window->CompoundItems(), expected);
        QCOMPARE(h->CB(16)->count(), expected.size());
        QCOMPARE(h->CB(16)->itemText(1), entry);
        // A start in a saved English fills the lists twice.
        QCOMPARE(warnings(), Copies(names) * (savedLanguage == LanguageEnglish ? 2 : 1));

        // Again after the database window, with one name more.
        h->boxes.clear();
        addNames({"AaNew"});
        SetDatabaseWindow([](QWidget *) {});
        h->window->N1Click();
        SetDatabaseWindow({});
        QCOMPARE(h->window->CompoundItems(), QStringList({"  ", entry}) + Reference(names + QStringList{"AaNew"}));
        QCOMPARE(warnings(), Copies(names));
    }

    // The list order itself, for any caller of the list.
    void sortedNamesMatchTheComparison()
    {
        QStringList names = TrickyNames;
        for (int i = 0; i < 7; ++i) {
            std::rotate(names.begin(), names.begin() + 5, names.end());
            QCOMPARE(CompoundList::SortedNames(names), Reference(names));
        }
    }

    // A line saved with a name comes back on that name, found among its
    // copies and its case variants.
    void linesComeBackOnTheirNames()
    {
        addNames(TrickyNames);
        const QStringList lines = {"h2O", "\u212A2SO4", "ς", "STRASSE", "C6H6"};
        {
            auto t = h->fixture->open(ConfigDBName);
            for (int i = 1; i <= lines.size() + 1; ++i) {
                QVERIFY(t->FindKey({i}));
                t->Edit();
                t->FieldByName("Compound").setAsString(lines.value(i - 1, "Gone"));
                t->Post();
            }
        }
        h->open();
        const QStringList items = h->window->CompoundItems();
        for (int i = 1; i <= lines.size(); ++i) {
            QCOMPARE(h->CB(i)->currentText(), lines.at(i - 1));
            QCOMPARE(h->CB(i)->currentIndex(), int(items.indexOf(lines.at(i - 1), 2)));
        }
        QCOMPARE(h->CB(6)->currentIndex(), 0);
    }
};

QTEST_MAIN(TestCompoundLists)
#include "tst_compoundlists.moc"
