/*
 * Answers requests for captions by control name and language from two constant tables, one for the
 * report and one for the preview menu. A named lookup runs through its table by exact name and
 * then through Pick, which refuses languages other than the two known ones. The window captions
 * and the refusal message bypass the tables but obey the same language check. Nothing here changes
 * at run time, so the functions can be called in any order.
 */
#include "reports/reportcaptions.h"

#include "engine/settings.h"

#include <array>

namespace vx {

namespace {

// One report text in both languages. The pointers refer to string literals, so they stay valid for
// the whole run.
struct TextPair {
    const char *name;
    const char *russian;
    const char *english;
};

// The names are lookup keys and must match the strings used in ReportCaptionsFor letter for
// letter; a mismatch raises no error and just gives a null caption. The blanks at the end of the
// date texts are part of them.
constexpr std::array ReportTexts{
    TextPair{"QRDateTime", "Дата и время печати ", "Printing date and time "},
    TextPair{"QuickReport", "Расчет навесок", "Mass calculation"},
    TextPair{"QRLabel4", "Произведен при помощи программы Vobrenix v.2.2", "by the program Vobrenix v.2.2"},
    TextPair{"QRLabel1", "Коэффициент", "Equation"},
    TextPair{"QRLabel2", "в уравнении", "coefficient"},
    TextPair{"QRLabel5", "Химическое соединение", "Chemical compound"},
    TextPair{"QRLabel6", "Молярная", "Mole"},
    TextPair{"QRLabel3", "масса", "mass"},
    TextPair{"QRLabel7", "Масса", "Compound"},
    TextPair{"QRLabel8", "реагента", "weight"},
    TextPair{"QRL7_d", "Масса +", "Weight +"},
};

using K = PreviewItemKind;

// A parent must equal the name of a submenu that stands earlier in the table. The checked states
// of the checkable items repeat the defaults in ReportOptions, so change both together. The order
// is that of the menu and not of the saved options: NPlus follows NNullKoeff here but has position
// 14 in record 104.
constexpr std::array PreviewMenu{
    PreviewMenuItem{"N1", nullptr, "  Форма   ", " Format ", K::Submenu, false, false},
    PreviewMenuItem{"NHeader", "N1", "Заголовок", "Header", K::Command, true, true},
    PreviewMenuItem{"NIsh", "N1", "Исходные вещества", "Reagents", K::Command, true, true},
    PreviewMenuItem{"NProd", "N1", "Продукты реакции", "Reactants", K::Command, true, true},
    PreviewMenuItem{"NTimeDate", "N1", "Время и дата", "Date and time", K::Command, true, true},
    PreviewMenuItem{"", "N1", "", "", K::Separator, false, false},
    PreviewMenuItem{"NNullMass", "N1", "Строки с нулевыми массами", "Lines with null weights", K::Command, true, true},
    PreviewMenuItem{"NNullKoeff", "N1", "Строки с нулевыми коэффициентами", "Lines with null coefficients", K::Command,
                    true, false},
    PreviewMenuItem{"", "N1", "", "", K::Separator, false, false},
    PreviewMenuItem{"NPlus", "N1", "Прибавить вес посуды", "Add constant weight", K::Command, true, false},
    PreviewMenuItem{"", "N1", "", "", K::Separator, false, false},
    PreviewMenuItem{"N3", "N1", "Расположение на странице:", "   Justify :", K::Heading, false, false},
    PreviewMenuItem{"NLeft", "N1", "Слева", "Left", K::Command, true, false},
    PreviewMenuItem{"NCenter", "N1", "В центре", "Center", K::Command, true, true},
    PreviewMenuItem{"NRight", "N1", "Справа", "Right", K::Command, true, false},
    PreviewMenuItem{"NTop", "N1", "Дюймовый отступ сверху", "One inch on top", K::Command, true, true},
    PreviewMenuItem{"", "N1", "", "", K::Separator, false, false},
    PreviewMenuItem{"NFont", "N1", "Шрифт", "Font", K::Command, false, false},
    PreviewMenuItem{"N8", nullptr, "   Масштаб просмотра   ", "  Preview scale  ", K::Submenu, false, false},
    PreviewMenuItem{"Nzs100", "N8", "Один к одному", "1:1", K::Command, true, false},
    PreviewMenuItem{"NzsWidth", "N8", "Подогнать по ширине", "Fit to width", K::Command, true, false},
    PreviewMenuItem{"NzsFit", "N8", "Подогнать под размер окна", "Fit to window", K::Command, true, true},
    PreviewMenuItem{"N13", nullptr, "   Вывод   ", "  Output  ", K::Submenu, false, false},
    PreviewMenuItem{"N12", "N13", "Настройка принтера", "Printer setup", K::Command, false, false},
    PreviewMenuItem{"N4", "N13", "Печать", "Print", K::Command, false, false},
    PreviewMenuItem{"", "N13", "", "", K::Separator, false, false},
    PreviewMenuItem{"N9", "N13", "В Буфер Обмена в формате:", "into Clipboard with format:", K::Heading, false, false},
    PreviewMenuItem{"N11", "N13", "Текст", "Text", K::Command, false, false},
    PreviewMenuItem{"NWord", "N13", "MS Word 6.0", "MS Word 6.0", K::Command, false, false},
    PreviewMenuItem{"MSExcel501", "N13", "Текст для MS Excel", "Text for MS Excel", K::Command, false, false},
    PreviewMenuItem{"N14", nullptr, "  Закрыть  ", "  Close  ", K::Command, false, false},
};

// The search is case-sensitive, and the result points into the constant table, so nobody has to
// free it.
const TextPair *FindText(const QString &name)
{
    for (const TextPair &p : ReportTexts)
        if (name == QLatin1String(p.name))
            return &p;
    return nullptr;
}

// Stands in front of TextFor, so that a number such as 0 or 3 gives no text instead of depending
// on how TextFor treats it.
bool KnownLanguage(int language)
{
    return language == LanguageRussian || language == LanguageEnglish;
}

// The null string is how callers learn that there is no text for this language and that the window
// should keep what it shows.
QString Pick(const char *russian, const char *english, int language)
{
    return KnownLanguage(language) ? TextFor(russian, english, language) : QString();
}

} // namespace

std::optional<ReportCaptions> ReportCaptionsFor(int language)
{
    // Checked once before filling, so that an unknown language gives no structure at all instead
    // of one full of null strings.
    if (!KnownLanguage(language))
        return std::nullopt;
    ReportCaptions c;
    c.DateText = ReportCaption(QStringLiteral("QRDateTime"), language);
    c.ReportTitle = ReportCaption(QStringLiteral("QuickReport"), language);
    c.ProgramLine = ReportCaption(QStringLiteral("QRLabel4"), language);
    c.QRLabel1 = ReportCaption(QStringLiteral("QRLabel1"), language);
    c.QRLabel2 = ReportCaption(QStringLiteral("QRLabel2"), language);
    c.QRLabel5 = ReportCaption(QStringLiteral("QRLabel5"), language);
    c.QRLabel6 = ReportCaption(QStringLiteral("QRLabel6"), language);
    c.QRLabel3 = ReportCaption(QStringLiteral("QRLabel3"), language);
    c.QRLabel7 = ReportCaption(QStringLiteral("QRLabel7"), language);
    c.QRLabel8 = ReportCaption(QStringLiteral("QRLabel8"), language);
    c.QRL7_d = ReportCaption(QStringLiteral("QRL7_d"), language);
    return c;
}

// An unknown name and an unknown language both give a null string; the caller cannot tell which of
// the two was wrong.
QString ReportCaption(const QString &name, int language)
{
    const TextPair *p = FindText(name);
    return p ? Pick(p->russian, p->english, language) : QString();
}

// The span refers to a table with static lifetime and may be kept.
std::span<const PreviewMenuItem> PreviewMenuItems()
{
    return PreviewMenu;
}

const PreviewMenuItem *FindPreviewMenuItem(const QString &name)
{
    // Separators are stored with an empty name, so without this test an empty name would find the
    // first separator instead of nothing.
    if (name.isEmpty())
        return nullptr;
    for (const PreviewMenuItem &m : PreviewMenu)
        if (name == QLatin1String(m.name))
            return &m;
    return nullptr;
}

// Submenu titles and headings are found as well as commands, and their padding blanks are returned
// untouched.
QString PreviewCaption(const QString &name, int language)
{
    const PreviewMenuItem *m = FindPreviewMenuItem(name);
    return m ? Pick(m->russian, m->english, language) : QString();
}

QString PreviewWindowCaption(int language)
{
    return Pick("Окно печати", "Preview", language);
}

QString DishWeightCaption(int language)
{
    return Pick("Ввод веса посуды", "Enter the weight to add", language);
}

QString DishWeightRefusal(const QString &text, int language)
{
    if (!KnownLanguage(language))
        return QString();
    // The text is joined on and not inserted through a placeholder, so a typed "%1" appears as
    // typed. In English, abc gives: Invalid transform "abc" to digital value.
    const QString quoted = QLatin1Char('"') + text + QLatin1Char('"');
    if (language == LanguageEnglish)
        return QStringLiteral("Invalid transform ") + quoted + QStringLiteral(" to digital value");
    return QStringLiteral("Не получается преобразование ") + quoted + QStringLiteral(" в число");
}

} // namespace vx
