// The main window's menu: the items made from the caption table, their
// availability, and what each item does.
#include "calculator/formjustone.h"

#include "calculator/aboutbox.h"
#include "calculator/captions.h"
#include "calculator/clicklabel.h"
#include "calculator/compoundwindows.h"
#include "calculator/equationmodel.h"
#include "calculator/fontpicker.h"
#include "calculator/slotedge.h"
#include "controls/widgetcolors.h"
#include "engine/browser.h"
#include "engine/helpcontext.h"
#include "engine/settings.h"
#include "platform/displayapplet.h"
#include "platform/helpwindow.h"
#include "platform/messagebox.h"
#include "reports/formpreview.h"
#include "reports/printform.h"

#include <QAction>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace vx {

// Makes the menu in one pass over the caption table, hanging each row on its parent by name, then
// connects the handlers by object name. Items get no text here. A parent submenu must stand in the
// table before its children, because a row is looked up among the submenus made so far.
void TFormJustOne::CreateMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QHash<QString, QMenu *> submenus;
    for (const MenuItemInfo &m : MainMenuItems()) {
        const QString name = QString::fromLatin1(m.name);
        QAction *a = nullptr;
        if (m.kind == MenuItemKind::Submenu) {
            QMenu *sub = new QMenu(this);
            sub->setObjectName(name + QStringLiteral("Menu"));
            submenus.insert(name, sub);
            // value() gives null for a name not yet inserted, and the call goes straight through
            // the result, so a nested submenu needs its parent's row earlier in the table.
            if (m.parent)
                a = submenus.value(QString::fromLatin1(m.parent))->addMenu(sub);
            else
                a = bar->addMenu(sub);
        } else {
            // A plain item without a parent, or whose parent is not among the submenus made so
            // far, lands directly on the menu bar.
            QMenu *parentMenu = m.parent ? submenus.value(QString::fromLatin1(m.parent)) : nullptr;
            a = parentMenu ? parentMenu->addAction(QString()) : bar->addAction(QString());
        }
        a->setObjectName(name);
        // A context of 0 is not stored; the property then reads back as 0, and F1 falls back to
        // the window that owns the menu.
        if (m.helpContext)
            a->setProperty("helpContext", m.helpContext);
        m_menuItems.append(a);
    }
    for (QAction *a : m_menuItems) {
        const QString n = a->objectName();
        if (n == QLatin1String("NRussian") || n == QLatin1String("NEnglish"))
            a->setCheckable(true);
    }
    UpdateMenuAvailability();
    const std::pair<const char *, void (TFormJustOne::*)()> handlers[] = {
        {"NRussian", &TFormJustOne::NRussianClick},
        {"NEnglish", &TFormJustOne::NEnglishClick},
        {"N2", &TFormJustOne::N2Click},
        {"N3", &TFormJustOne::N3Click},
        {"N4", &TFormJustOne::N4Click},
        {"NFmain", &TFormJustOne::NFmainClick},
        {"NFsubheaders", &TFormJustOne::NFsubheadersClick},
        {"NFprint", &TFormJustOne::NFprintClick},
        {"NFmenu", &TFormJustOne::NFmenuClick},
        {"NFheaders", &TFormJustOne::NFmenuClick},
        {"About1", &TFormJustOne::About1Click},
        {"WWW1", &TFormJustOne::WWW1Click},
        {"Quest1", &TFormJustOne::Quest1Click},
        {"Exit1", &TFormJustOne::Exit1Click},
        {"N1", &TFormJustOne::N1Click},
    };
    // The lambda keeps its own copy of the member pointer, since the table is a local that is gone
    // by the time an item is chosen. A name with no item in the menu is skipped.
    for (const auto &[name, handler] : handlers)
        if (QAction *a = MenuItem(QLatin1String(name)))
            connect(a, &QAction::triggered, this, EdgeSlot(this, [this, handler] { (this->*handler)(); }));
}

// The conditions are read at the moment of the call, so this has to run again after one of them
// changes. Submenu titles stay enabled whatever the conditions are, so their items can still be
// seen.
void TFormJustOne::UpdateMenuAvailability()
{
    MenuAvailability can;
    can.printingAvailable = PrintingAvailable;
    can.webAvailable = WebAvailable;
    can.databaseWindowAvailable = bool(CurrentDatabaseWindow());
    can.displaySettingsAvailable = DisplayAppletAvailable();
    for (QAction *a : m_menuItems)
        a->setEnabled(a->menu() != nullptr || MenuItemEnabled(a->objectName(), can));
}

// Returns null when no item has the name; callers test for it.
QAction *TFormJustOne::MenuItem(const QString &name) const
{
    for (QAction *a : m_menuItems)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// A failed write is reported and ends here, so the font just chosen stays in use for this run
// although it was not stored.
void TFormJustOne::SaveFontSettings()
{
    try {
        SaveSettings();
    } catch (const ProfileWriteError &e) {
        MessageDlg(e.message(), mtError, mbOK, HelpMainWindow, this);
    }
}

// Qt flips a checkable action before it emits triggered, so both marks are set again from Language
// after the switch. setChecked emits toggled but not triggered, so the handlers are not entered
// again.
void TFormJustOne::ChooseLanguage(int language)
{
    SwitchLanguage(language);
    // Choosing the checked item must not take its check mark away.
    for (const char *n : {"NRussian", "NEnglish"})
        if (QAction *a = MenuItem(QLatin1String(n)))
            a->setChecked(MenuItemChecked(a->objectName(), Language));
}

void TFormJustOne::NRussianClick()
{
    ChooseLanguage(LanguageRussian);
}

void TFormJustOne::NEnglishClick()
{
    ChooseLanguage(LanguageEnglish);
}

void TFormJustOne::N2Click()
{
    if (!PrintingAvailable || !PrintForm || !FormPreview)
        return;
    // The report prints what CONFIG.DB holds: not older lines than shown.
    if (!SaveConf())
        return;
    PrintForm->QuickReport.Preview();
    BuildItems();
    SetLanguage();
}

void TFormJustOne::MyPreview()
{
    if (FormPreview)
        FormPreview->ShowModal();
}

void TFormJustOne::NFprintClick()
{
    if (PrintingAvailable && FormPreview)
        FormPreview->NFontClick(nullptr);
}

void TFormJustOne::N3Click()
{
    InvokeHelp(HelpContents);
}

void TFormJustOne::NFmainClick()
{
    // The picker works on a copy, so cancelling leaves MainFont as it was.
    TFont font = MainFont;
    if (!PickFont(font, this))
        return;
    MainFont = font;
    setFont(ToQFont(MainFont));
    // The verdicts keep their colours: they tell the result.
    AssignFontKeepColor(LabelSingle, MainFont);
    AssignFontKeepColor(LabelBalance, MainFont);
    // Comes after the window and both verdicts have the new font, so that the layout is worked out
    // for the fonts now in use.
    LayOutForFonts();
    SaveFontSettings();
}

void TFormJustOne::NFsubheadersClick()
{
    TFont font = GraphFont;
    if (!PickFont(font, this))
        return;
    GraphFont = font;
    SetSubHeaders();
    SaveFontSettings();
}

void TFormJustOne::NFmenuClick()
{
    const MenuQuestion q = SystemFontQuestion(Language);
    if (MessageDlg(q.text, q.kind, q.buttons, q.helpContext, this) != mrOk)
        return;
    // Started directly, without a shell; whether it opens is not looked at.
    RunDisplayApplet();
}

void TFormJustOne::About1Click()
{
    ShowAboutBox(this);
}

void TFormJustOne::WWW1Click()
{
    // Language serves as the index into the address table, so other values are turned away first.
    if (Language == LanguageRussian || Language == LanguageEnglish)
        RunBrowser(HomeURL[Language]);
}

void TFormJustOne::Quest1Click()
{
    if (Language == LanguageRussian || Language == LanguageEnglish)
        RunBrowser(QuestionURL[Language]);
}

void TFormJustOne::N4Click()
{
    const MenuQuestion q = ClearAllQuestion(Language);
    if (MessageDlg(q.text, q.kind, q.buttons, q.helpContext, this) != mrOk)
        return;
    m_model->Clear();
}

void TFormJustOne::Exit1Click()
{
    close();
}

void TFormJustOne::N1Click()
{
    // An empty function means there is no database window; UpdateMenuAvailability makes the same
    // test for the menu.
    const DatabaseWindow &window = CurrentDatabaseWindow();
    if (!window)
        return;
    SaveConf();
    window(this);
    // Any compound may have changed: the lists, the lines and the results
    // are made again from the tables.
    BuildItems();
    ReSolveOrRecompute();
}

} // namespace vx
