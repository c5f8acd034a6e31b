/*
 * Supplies the main window's texts and menu rules from constant tables, keyed by control name. A
 * caption request tries the menus first, then the numbered title labels, then the remaining
 * controls; hints go through a table of name prefixes instead. Each table row holds both
 * languages, and TextFor picks one at the moment of the call, so nothing here remembers the
 * current language. Enabling and checking of items depend only on the arguments passed in.
 */
#include "calculator/captions.h"

#include "engine/helpcontext.h"

#include <array>

namespace vx {

const char *const ProgramVersionText = "Vobrenix v.2.2";

namespace {

using K = MenuItemKind;

// The names are the keys for FindMenuItem and are also spelled out in MenuItemEnabled and
// MenuItemChecked, so a renamed item must be changed there too. A child's parent field repeats the
// name of a submenu row that stands above it.
constexpr std::array<MenuItemInfo, 19> MainMenu{{
    {"NLanguage", nullptr, "Language  ", "Language  ", K::Submenu, 0},
    {"NRussian", "NLanguage", "Russian", "Russian", K::Command, 0},
    {"NEnglish", "NLanguage", "English", "English", K::Command, 0},
    {"N1", nullptr, "БД о соединениях", "DataBase", K::Command, HelpMainWindow},
    {"N2", nullptr, " Печать ", " Output ", K::Command, HelpMainWindow},
    {"N4", nullptr, " Очистка ", " Reset ", K::Command, 0},
    {"NOptions", nullptr, " Вид ", " View ", K::Submenu, 0},
    {"NFonts", "NOptions", "    Шрифты:", "    Fonts:", K::Heading, 0},
    {"NFmain", "NOptions", "Основной", "Main font", K::Command, 0},
    {"NFsubheaders", "NOptions", "Подзаголовков", "Subheaders", K::Command, 0},
    {"NFprint", "NOptions", "Для печати", "Print font", K::Command, 0},
    {"NFmenu", "NOptions", "Меню", "Menu", K::Command, 0},
    {"NFheaders", "NOptions", "Заголовков окон", "Window headers", K::Command, 0},
    {"A1", nullptr, " Справка ", " Help ", K::Submenu, HelpMainWindow},
    {"N3", "A1", "Содержание", "Contents", K::Command, HelpContents},
    {"About1", "A1", "О программе", "About", K::Command, HelpAbout},
    {"WWW1", "A1", "WWW Home Page", "WWW Home Page", K::Command, 0},
    {"Quest1", "A1", "Вопрос к разработчику", "Question to developer", K::Command, 0},
    {"Exit1", nullptr, " Выход ", " Exit ", K::Command, HelpMainWindow},
}};

constexpr std::array<MenuItemInfo, 2> PopupMenu{{
    {"N5", nullptr, "Заблокировать", "Fix", K::Command, 0},
    {"N6", nullptr, "Разблокировать", "Free", K::Command, 0},
}};

// In ControlTexts the name is a complete control name, while in HintTexts it is only the part
// before the line number.
struct TextPair {
    const char *name;
    const char *russian;
    const char *english;
};

// The check box and the main labels of the column titles; the shadows and
// copies take the text of their partner (see PartnerLabel).
constexpr std::array<TextPair, 6> ControlTexts{{
    {"AutoKoeff", "Авторасстановка коэффициентов", "Autocalculation of coefficients"},
    {"Label9", "Коэфф.", "Coeff."},
    {"Label1", "Исходные вещества", "Reagents"},
    {"Label3", "Навески", "Masses"},
    {"Label5", "Продукты", "Products"},
    // In English the right mass title repeats the left one.
    {"Label7", "Масса", "Masses"},
}};

// One-letter prefixes do no harm because NumberAfter accepts nothing but digits behind them: K12
// matches K, while a name such as Kind1 does not.
constexpr std::array<TextPair, 3> HintTexts{{
    {"MendKeyComboBox", "Название соединения", "Name of compound"},
    {"K", "Коэффициент уравнения реакции", "Coefficient of reaction equation"},
    {"E", "Масса", "Mass"},
}};

constexpr int LineCount = 16;
constexpr int TitleLabelCount = 12;

// The label whose text a title label shows: itself for the main labels,
// its partner for the shadows and the copies of the coefficient title.
int PartnerLabel(int index)
{
    // Label10 to Label12 are copies of Label9, and an even number up to 8 takes the text of the
    // odd number before it. ControlTexts therefore needs rows for 1, 3, 5, 7 and 9 only.
    switch (index) {
    case 10:
    case 11:
    case 12: return 9;
    case 2: return 1;
    case 4: return 3;
    case 6: return 5;
    case 8: return 7;
    default: return index;
    }
}

// The number that ends a name with the given prefix, 0 when the name is not
// the prefix followed by a plain decimal number without leading zero.
int NumberAfter(const QString &name, const QString &prefix)
{
    if (!name.startsWith(prefix) || name.size() == prefix.size())
        return 0;
    const QString digits = name.mid(prefix.size());
    // Refusing a leading zero leaves one spelling per number: Label01 is not Label1. It also turns
    // K0 away.
    if (digits.startsWith(QLatin1Char('0')))
        return 0;
    // toInt alone would also accept a sign or surrounding blanks, so a name like "K+5" has to be
    // stopped here.
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    // Digits too large for an int clear ok and end as 0, the same result as a name that does not
    // match.
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok ? n : 0;
}

// The result points into the table itself, which lives as long as the program; null means that no
// row has this exact name.
const TextPair *FindPair(std::span<const TextPair> table, const QString &name)
{
    for (const TextPair &p : table)
        if (name == QLatin1String(p.name))
            return &p;
    return nullptr;
}

} // namespace

std::span<const MenuItemInfo> MainMenuItems()
{
    return MainMenu;
}

std::span<const MenuItemInfo> PopupMenuItems()
{
    return PopupMenu;
}

const MenuItemInfo *FindMenuItem(const QString &name)
{
    // The main menu is searched first, so a popup item given a name already used there would never
    // be found.
    for (const MenuItemInfo &m : MainMenu)
        if (name == QLatin1String(m.name))
            return &m;
    for (const MenuItemInfo &m : PopupMenu)
        if (name == QLatin1String(m.name))
            return &m;
    return nullptr;
}

QString Caption(const QString &name, int language)
{
    if (const MenuItemInfo *m = FindMenuItem(name))
        return TextFor(m->russian, m->english, language);
    // Label11 gives 11, its partner is 9, and the row of Label9 supplies the text. A number
    // outside 1 to 12 falls through to the exact search below.
    const int label = NumberAfter(name, QStringLiteral("Label"));
    if (label >= 1 && label <= TitleLabelCount) {
        const TextPair *p = FindPair(ControlTexts, TitleLabelName(PartnerLabel(label)));
        return p ? TextFor(p->russian, p->english, language) : QString();
    }
    if (const TextPair *p = FindPair(ControlTexts, name))
        return TextFor(p->russian, p->english, language);
    return {};
}

QString Hint(const QString &name, int language)
{
    for (const TextPair &p : HintTexts) {
        // A mismatch gives 0, which fails the range test, so the loop simply goes on to the next
        // prefix. E16 gets the mass hint, E17 none.
        const int line = NumberAfter(name, QLatin1String(p.name));
        if (line >= 1 && line <= LineCount)
            return TextFor(p.russian, p.english, language);
    }
    return {};
}

QString MainWindowCaption(int language)
{
    // The version text already begins with the program's name, so the English caption needs no
    // prefix.
    const QString prefix = TextFor("Vobrenix - ", "", language);
    return prefix + QString::fromUtf8(ProgramVersionText);
}

QString TitleLabelName(int index)
{
    return QStringLiteral("Label") + QString::number(index);
}

MenuQuestion ClearAllQuestion(int language)
{
    return {TextFor("Освободить все поля для нового уравнения?", "Clear all entries?", language), mtConfirmation,
            mbOKCancel, HelpMainWindow};
}

MenuQuestion SystemFontQuestion(int language)
{
    return {TextFor("Этот шрифт является общим для большинства WINDOWS-программ. Изменить его можно "
                    "средствами системы (Панель управления / Экран / Оформление). Будете изменять?",
                    "This font is a common one for all WINDOWS-applications. One can change it by "
                    "<Control Panel / Screen>. Do you want to change it now?",
                    language),
            mtWarning, mbOKCancel, HelpMainWindow};
}

bool MenuItemEnabled(const QString &name, const MenuAvailability &a)
{
    // The lookup comes first so that a misspelled name is refused; without it such a name would
    // reach the final return and count as enabled.
    const MenuItemInfo *m = FindMenuItem(name);
    if (!m)
        return false;
    // A heading has no condition in the name tests below and would also end up enabled.
    if (m->kind == MenuItemKind::Heading)
        return false;
    const auto is = [&name](const char *n) { return name == QLatin1String(n); };
    if (is("N2") || is("NFprint"))
        return a.printingAvailable;
    if (is("WWW1") || is("Quest1"))
        return a.webAvailable;
    if (is("N1"))
        return a.databaseWindowAvailable;
    if (is("NFmenu") || is("NFheaders"))
        return a.displaySettingsAvailable;
    // Reached by the items without a condition, among them the submenus and both popup items.
    return true;
}

bool MenuItemChecked(const QString &name, int language)
{
    // Testing against English in both branches keeps exactly one of the two items checked,
    // whatever the language number is.
    if (name == QLatin1String("NRussian"))
        return language != LanguageEnglish;
    if (name == QLatin1String("NEnglish"))
        return language == LanguageEnglish;
    return false;
}

} // namespace vx
