// Texts of the main window in both languages and the rules for its menu items.
#include "calculator/captions.h"
#include "engine/helpcontext.h"

#include <QtTest>

using namespace vx;

namespace {

// Rows of a control name with its Russian and English text.
void TextColumns()
{
    // Column order must match the order in which rows stream their values. The column names are
    // what QFETCH looks up in captions() and hints(), so a renamed column fails only at run time.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("russian");
    QTest::addColumn<QString>("english");
}

void row(const char *name, const char *russian, const char *english)
{
    // The name is plain Latin-1, while the texts are read as UTF-8 so the Cyrillic literals arrive
    // intact. An empty literal becomes an empty but not null QString, which matters for the null
    // check in captions().
    QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(russian) << QString::fromUtf8(english);
}

} // namespace

// Checks the text and menu functions by calling them directly, with no window and no state shared
// between tests. Qt Test runs the private slots in turn and feeds each row of a slot ending in
// _data to the slot of the same name without that ending. The captions rows serve two sources at
// once: the Caption() lookup and the raw menu table behind FindMenuItem(). The other slots check
// the menu's structure, help numbers, hints, questions, and the enabled and checked rules.
class TstCaptions : public QObject {
    Q_OBJECT

private slots:
    void captions_data();
    void captions();
    void menuOrderAndStructure();
    void menuHelpContexts();
    void hints_data();
    void hints();
    void windowCaption();
    void languageNumbers();
    void questions();
    void availability_data();
    void availability();
    void checkMarks();
};

void TstCaptions::captions_data()
{
    TextColumns();
    row("NLanguage", "Language  ", "Language  ");
    row("NRussian", "Russian", "Russian");
    row("NEnglish", "English", "English");
    row("N1", "БД о соединениях", "DataBase");
    // Leading and trailing blanks belong to the expected text, since the comparison is exact.
    // Trimming a caption in the table would fail its row.
    row("N2", " Печать ", " Output ");
    row("N4", " Очистка ", " Reset ");
    row("NOptions", " Вид ", " View ");
    row("NFonts", "    Шрифты:", "    Fonts:");
    row("NFmain", "Основной", "Main font");
    row("NFsubheaders", "Подзаголовков", "Subheaders");
    row("NFprint", "Для печати", "Print font");
    row("NFmenu", "Меню", "Menu");
    row("NFheaders", "Заголовков окон", "Window headers");
    row("A1", " Справка ", " Help ");
    row("N3", "Содержание", "Contents");
    row("About1", "О программе", "About");
    row("WWW1", "WWW Home Page", "WWW Home Page");
    row("Quest1", "Вопрос к разработчику", "Question to developer");
    row("Exit1", " Выход ", " Exit ");
    // These two names are absent from the main menu list in menuOrderAndStructure(), yet they have
    // captions and, in availability_data(), are enabled with nothing at hand.
    row("N5", "Заблокировать", "Fix");
    row("N6", "Разблокировать", "Free");
    // The check box and the column titles.
    row("AutoKoeff", "Авторасстановка коэффициентов", "Autocalculation of coefficients");
    for (const char *n : {"Label9", "Label10", "Label11", "Label12"})
        row(n, "Коэфф.", "Coeff.");
    row("Label1", "Исходные вещества", "Reagents");
    row("Label2", "Исходные вещества", "Reagents");
    row("Label3", "Навески", "Masses");
    row("Label4", "Навески", "Masses");
    row("Label5", "Продукты", "Products");
    row("Label6", "Продукты", "Products");
    // The right mass title: its own word in Russian, the left title's in English.
    row("Label7", "Масса", "Masses");
    row("Label8", "Масса", "Masses");
    // Rows with empty texts stand for controls that have no caption. For them captions() demands a
    // null string from Caption(), not merely an empty one.
    row("Label0", "", "");
    row("Label13", "", "");
    row("Label01", "", "");
    row("LabelSingle", "", "");
    row("LabelAuto", "", "");
}

void TstCaptions::captions()
{
    QFETCH(QString, name);
    QFETCH(QString, russian);
    QFETCH(QString, english);
    QCOMPARE(Caption(name, LanguageRussian), russian);
    QCOMPARE(Caption(name, LanguageEnglish), english);
    // QCOMPARE treats a null and an empty QString as equal, so the comparisons above can't tell
    // them apart. This one does: for Label0 the expected text is empty and Caption() must return
    // null, for N1 it must not.
    QCOMPARE(Caption(name, LanguageRussian).isNull(), russian.isEmpty());
    // Where the name is a menu item, its table entry must hold the same texts that Caption()
    // returns, so the two can't drift apart. Names without a menu item skip this part.
    if (const MenuItemInfo *item = FindMenuItem(name)) {
        QCOMPARE(QString::fromUtf8(item->russian), russian);
        QCOMPARE(QString::fromUtf8(item->english), english);
    }
}

void TstCaptions::menuOrderAndStructure()
{
    // The list is in menu order, with each submenu directly followed by its children: NLanguage,
    // then NRussian and NEnglish. Comparing whole lists catches a missing, extra or moved item
    // alike.
    const QStringList expected = {"NLanguage", "NRussian", "NEnglish", "N1", "N2", "N4", "NOptions", "NFonts",
                                  "NFmain", "NFsubheaders", "NFprint", "NFmenu", "NFheaders", "A1", "N3",
                                  "About1", "WWW1", "Quest1", "Exit1"};
    QStringList names;
    QStringList bar;
    for (const MenuItemInfo &m : MainMenuItems()) {
        names << QString::fromLatin1(m.name);
        // A null parent marks an item of the menu bar. Any other item must name a parent whose
        // kind is Submenu, so a child can't hang below a command or a heading.
        if (!m.parent)
            bar << QString::fromLatin1(m.name);
        else
            QCOMPARE(FindMenuItem(QString::fromLatin1(m.parent))->kind, MenuItemKind::Submenu);
    }
    QCOMPARE(names, expected);
    QCOMPARE(bar, (QStringList{"NLanguage", "N1", "N2", "N4", "NOptions", "A1", "Exit1"}));
    // The font items sit in NOptions itself. NFonts comes before them but is only a Heading, as
    // checked below, so it can't be their parent.
    QCOMPARE(QString::fromLatin1(FindMenuItem("NFheaders")->parent), QStringLiteral("NOptions"));
    QCOMPARE(QString::fromLatin1(FindMenuItem("Quest1")->parent), QStringLiteral("A1"));
    QCOMPARE(QString::fromLatin1(FindMenuItem("NEnglish")->parent), QStringLiteral("NLanguage"));
    QCOMPARE(FindMenuItem("NFonts")->kind, MenuItemKind::Heading);
    QCOMPARE(FindMenuItem("Exit1")->kind, MenuItemKind::Command);

    QCOMPARE(PopupMenuItems().size(), size_t(2));
    // A name outside the tables gives a null pointer from FindMenuItem() and a null string from
    // Caption(), never a fallback item or the name itself.
    QVERIFY(!FindMenuItem("N7"));
    QVERIFY(!FindMenuItem("n1")); // names are exact
    QVERIFY(Caption("MainMenu1", LanguageRussian).isNull());
}

void TstCaptions::menuHelpContexts()
{
    QCOMPARE(FindMenuItem("N3")->helpContext, 71250);
    QCOMPARE(FindMenuItem("About1")->helpContext, 71251);
    // Several items share one help number, and questions() expects the same one for both message
    // boxes.
    for (const char *name : {"N1", "N2", "A1", "Exit1"})
        QCOMPARE(FindMenuItem(name)->helpContext, 71252);
    // Items without a help number of their own report 0.
    QCOMPARE(FindMenuItem("N4")->helpContext, 0);
    QCOMPARE(FindMenuItem("WWW1")->helpContext, 0);
}

void TstCaptions::hints_data()
{
    TextColumns();
    const QString combo = QStringLiteral("Название соединения");
    const QString coeff = QStringLiteral("Коэффициент уравнения реакции");
    const QString mass = QStringLiteral("Масса");
    // Makes 48 rows, three for each of the 16 lines. For i = 3 the names are MendKeyComboBox3, K3
    // and E3, and every line of a kind shares one hint.
    for (int i = 1; i <= 16; ++i) {
        const QString n = QString::number(i);
        QTest::addRow("combo%d", i) << "MendKeyComboBox" + n << combo << "Name of compound";
        QTest::addRow("K%d", i) << "K" + n << coeff << "Coefficient of reaction equation";
        QTest::addRow("E%d", i) << "E" + n << mass << "Mass";
    }
    // Near misses that must give no hint: numbers just outside 1 to 16 (K0, K17), a leading zero,
    // no number, trailing text and the wrong case. Label1 and AutoKoeff have captions but no
    // hints. The expected value is QString(), a null string, because hints() compares nullness
    // too.
    for (const char *bad : {"K0", "K17", "E01", "E", "K1a", "MendKeyComboBox17", "Label1", "AutoKoeff", "k1"})
        QTest::newRow(bad) << QString::fromLatin1(bad) << QString() << QString();
}

void TstCaptions::hints()
{
    QFETCH(QString, name);
    QFETCH(QString, russian);
    QFETCH(QString, english);
    QCOMPARE(Hint(name, LanguageRussian), russian);
    QCOMPARE(Hint(name, LanguageEnglish), english);
    // Both sides use isNull() here, unlike captions(), because the rows without a hint carry a
    // real null string.
    QCOMPARE(Hint(name, LanguageRussian).isNull(), russian.isNull());
}

void TstCaptions::windowCaption()
{
    QCOMPARE(MainWindowCaption(LanguageRussian), QStringLiteral("Vobrenix - Vobrenix v.2.2"));
    QCOMPARE(MainWindowCaption(LanguageEnglish), QStringLiteral("Vobrenix v.2.2"));
}

void TstCaptions::languageNumbers()
{
    // Only 2 is English; the element edit's 0 and anything else read as Russian.
    QCOMPARE(Caption("N1", 0), QStringLiteral("БД о соединениях"));
    QCOMPARE(Caption("N1", 3), QStringLiteral("БД о соединениях"));
    // Hint() follows the same language fallback as Caption().
    QCOMPARE(Hint("E1", 0), QStringLiteral("Масса"));
}

void TstCaptions::questions()
{
    const MenuQuestion clearRu = ClearAllQuestion(LanguageRussian);
    QCOMPARE(clearRu.text, QStringLiteral("Освободить все поля для нового уравнения?"));
    QCOMPARE(ClearAllQuestion(LanguageEnglish).text, QStringLiteral("Clear all entries?"));
    // Kind, buttons and help number are checked in one language per question: Russian here,
    // English for the font question.
    QCOMPARE(clearRu.kind, mtConfirmation);
    QCOMPARE(clearRu.buttons, mbOKCancel);
    QCOMPARE(clearRu.helpContext, 71252);

    const MenuQuestion fontRu = SystemFontQuestion(LanguageRussian);
    const MenuQuestion fontEn = SystemFontQuestion(LanguageEnglish);
    QCOMPARE(fontRu.text,
             QStringLiteral("Этот шрифт является общим для большинства WINDOWS-программ. Изменить его можно "
                            "средствами системы (Панель управления / Экран / Оформление). Будете изменять?"));
    QCOMPARE(fontEn.text,
             QStringLiteral("This font is a common one for all WINDOWS-applications. One can change it by "
                            "<Control Panel / Screen>. Do you want to change it now?"));
    QCOMPARE(fontEn.kind, mtWarning);
    QCOMPARE(fontEn.buttons, mbOKCancel);
    QCOMPARE(fontEn.helpContext, 71252);
}

void TstCaptions::availability_data()
{
    // The four flags say what is at hand and the last column is the verdict. The order must match
    // the values streamed below.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("printing");
    QTest::addColumn<bool>("web");
    QTest::addColumn<bool>("database");
    QTest::addColumn<bool>("display");
    QTest::addColumn<bool>("enabled");

    // Items that need nothing are available with nothing at hand.
    for (const char *n : {"NLanguage", "NRussian", "NEnglish", "N4", "NOptions", "NFmain", "NFsubheaders", "A1",
                          "N3", "About1", "Exit1", "N5", "N6"})
        QTest::addRow("%s bare", n) << QString::fromLatin1(n) << false << false << false << false << true;
    // The font heading is never chosen.
    QTest::newRow("NFonts all") << "NFonts" << true << true << true << true << false;
    // Each item with a need gets two opposite rows. N2 is enabled with printing alone and disabled
    // with everything except printing, so a rule tied to the wrong flag fails at least one of
    // them.
    for (const char *n : {"N2", "NFprint"}) {
        QTest::addRow("%s printing", n) << QString::fromLatin1(n) << true << false << false << false << true;
        QTest::addRow("%s no printing", n) << QString::fromLatin1(n) << false << true << true << true << false;
    }
    for (const char *n : {"WWW1", "Quest1"}) {
        QTest::addRow("%s web", n) << QString::fromLatin1(n) << false << true << false << false << true;
        QTest::addRow("%s no web", n) << QString::fromLatin1(n) << true << false << true << true << false;
    }
    QTest::newRow("N1 window") << "N1" << false << false << true << false << true;
    QTest::newRow("N1 no window") << "N1" << true << true << false << true << false;
    for (const char *n : {"NFmenu", "NFheaders"}) {
        QTest::addRow("%s tool", n) << QString::fromLatin1(n) << false << false << false << true << true;
        QTest::addRow("%s no tool", n) << QString::fromLatin1(n) << true << true << true << false << false;
    }
    // An unknown name stays disabled even with every flag set.
    QTest::newRow("unknown") << "N7" << true << true << true << true << false;
}

void TstCaptions::availability()
{
    QFETCH(QString, name);
    QFETCH(bool, printing);
    QFETCH(bool, web);
    QFETCH(bool, database);
    QFETCH(bool, display);
    QFETCH(bool, enabled);
    MenuAvailability a;
    // All four flags are set from the row, so the defaults of MenuAvailability play no part.
    a.printingAvailable = printing;
    a.webAvailable = web;
    a.databaseWindowAvailable = database;
    a.displaySettingsAvailable = display;
    QCOMPARE(MenuItemEnabled(name, a), enabled);
}

void TstCaptions::checkMarks()
{
    // Exactly one of the two language items carries the mark, and it follows the language passed
    // in. The parent item and unrelated items stay unmarked.
    QVERIFY(MenuItemChecked("NRussian", LanguageRussian));
    QVERIFY(!MenuItemChecked("NEnglish", LanguageRussian));
    QVERIFY(MenuItemChecked("NEnglish", LanguageEnglish));
    QVERIFY(!MenuItemChecked("NRussian", LanguageEnglish));
    QVERIFY(!MenuItemChecked("NLanguage", LanguageEnglish));
    QVERIFY(!MenuItemChecked("N1", LanguageRussian));
}

// No widget is created, so the test runs on a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TstCaptions)
#include "tst_captions.moc"
