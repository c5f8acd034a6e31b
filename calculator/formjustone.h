#pragma once
// The main window: sixteen equation lines (eight starting substances, eight
// products), automatic coefficients with their verdict, the masses from one
// given mass and the balance verdict; the saved equation in CONFIG.DB; the
// menu with the language switch, the fonts, help, the web pages and the
// about box.

#include "calculator/equationlines.h"
#include "calculator/equationmodel.h"

#include <QMainWindow>
#include <QMargins>
#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;

namespace vx {

class CompoundList;
class TClickLabel;
class TMendKeyComboBox;
class Table;

class TFormJustOne : public QMainWindow {
    Q_OBJECT
public:
    // Opens the window's tables (a database error ends the program),
    // restores the locks, the lines, the placement and the language.
    explicit TFormJustOne(QWidget *parent = nullptr);
    // Saves the lines, the placement, the language and the locks.
    ~TFormJustOne() override;

    // Line model.
    std::array<TMendKeyComboBox *, LineCount + 1> CompoundBoxes{};
    std::array<QLineEdit *, LineCount + 1> CoeffEdits{};
    std::array<QLineEdit *, LineCount + 1> MassEdits{};
    bool Busy = false;
    // The equation the lines show: texts, locks, the given line, the
    // automatic-coefficients switch and the verdicts.
    EquationModel &Model() const;

    QWidget *FindComp(const QString &name) const;
    Equation ReadEquation() const;
    bool IsLocked(int line) const;
    bool IsFixed(int line);
    void GetNumFixed();
    bool EmptyLine(long line);
    bool FullLine(long line);
    int GetLineNumber(QObject *sender) const;

    // Automatic coefficients.
    void GetSolution();
    void SetLabelSingle();
    void AutoKoeffClick();
    void LabelSingleClick();

    // Masses and balance; the mass edit of `keepLine` keeps its text.
    void Calculate(int keepLine = 0);
    void LabelBalanceClick();

    // Reactions to the user's edits.
    void CB_All_Change(QObject *sender);
    void CBChange(TMendKeyComboBox *combo);
    void MendKeyComboBoxKeyDown(QObject *sender, int key);
    void K_All_Change(QObject *sender);
    void E_All_Change(QObject *sender);
    // Opens the coefficient popup for `edit` at a global position.
    void ShowCoeffPopup(QLineEdit *edit, const QPoint &globalPos);
    void PopupMenu1Popup();
    void N5Click();
    void N6Click();

    // Saved state.  A save that fails shows the database's message, marks
    // the run as failed and gives false; until a save succeeds again the
    // lists are rebuilt around what the window shows, not around the older
    // state the table still holds.
    void BuildItems();
    bool SaveConf();
    void FormResize();

    // What the language items do: nothing for the current language, else
    // the lines are saved and every window takes the new language.
    void SwitchLanguage(int language);
    // Texts of the current language, then the lists and lines again.
    void SetLanguage();
    // Captions and hints only (no re-read of the lines).
    void Recaption();
    // Gives the column titles the title font.
    void SetSubHeaders();

    // Menu commands.  The database item stays unavailable until its window
    // is part of the program; print and print-font need printing.
    void NRussianClick();
    void NEnglishClick();
    void N2Click();
    void N3Click();
    void N4Click();
    void NFmainClick();
    void NFsubheadersClick();
    void NFmenuClick();
    void NFprintClick();
    // The report's preview hook: shows the preview window modally.
    void MyPreview();
    void About1Click();
    void WWW1Click();
    void Quest1Click();
    void Exit1Click();
    // The database item: the lines are saved, the database window runs, and
    // the lists, the lines and the results are made again from the tables.
    void N1Click();
    // Which items can be chosen, from what the program has now.
    void UpdateMenuAvailability();
    // Places the lines, the titles and the verdicts for the fonts in use and
    // makes the window large enough to show them whole.
    void LayOutForFonts();

    // The shared item list of the sixteen compound boxes.
    CompoundList *Compounds() const { return m_compounds; }
    QStringList CompoundItems() const;
    QMenu *PopupMenu1 = nullptr;
    QLineEdit *PopupComponent = nullptr;
    QAction *N5 = nullptr;
    QAction *N6 = nullptr;
    QCheckBox *AutoKoeff = nullptr;
    TClickLabel *LabelSingle = nullptr;
    TClickLabel *LabelBalance = nullptr;
    QLabel *LabelAuto = nullptr;
    QFrame *Bevel1 = nullptr;
    QFrame *Bevel2 = nullptr;
    QFrame *Bevel3 = nullptr;
    // A menu-bar or submenu item by its name.
    QAction *MenuItem(const QString &name) const;

    Table *TConf = nullptr;    // CONFIG.DB
    Table *TM = nullptr;       // MENDELEV.DB
    Table *OurTable = nullptr; // OUR.DB, the compounds

Q_SIGNALS:
    // The window was closed (its modal run ends).
    void closed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void FormCreate();
    void CreateControls();
    void CreateMenus();
    // The new-compound dialog for one line; true when the user confirmed it.
    bool NewCompoundStep(TMendKeyComboBox *combo);
    void ReSolveOrRecompute();
    void ApplyPlacement();
    // Shows what the model says has changed; the mass of `keepLine` stays
    // as the user is typing it.
    void Paint(EquationModel::Changes what, int keepLine);
    void SetLabelBalance();
    // Layout and placement (formjustonelayout.cpp).
    void SizeToScreen();
    void SetOuterBounds(QRect bounds);
    void ApplyPendingBounds();
    int TitlesWidth() const;
    int NeededClientHeight() const;
    void PlaceRows();
    void SaveFontSettings();
    void ChooseLanguage(int language);

    EquationModel *m_model = nullptr;
    CompoundList *m_compounds = nullptr;
    QWidget *m_client = nullptr;
    std::array<QLabel *, 13> m_titles{};
    QList<QAction *> m_menuItems;
    // The last save failed: CONFIG.DB holds older lines than the window.
    bool m_unsaved = false;
    QRect m_pendingBounds;
    // The frame as it was when m_pendingBounds were last applied.
    QMargins m_pendingFrame;
    // Geometry of the rows for the fonts in use (the design values for
    // the usual fonts).
    int m_rowTop = 32;
    int m_rowPitch = 32;
    int m_lineHeight = 25;
    int m_editWidth = 73;
    int m_massWidth = 73;
    int m_verdictTop = 320;
};

extern TFormJustOne *FormJustOne;

// Every long-lived window takes the current language; the main window last.
void SetLanguageAll();
// Every long-lived window but the main one takes the current language.
void SetOtherWindowsLanguage();
// Windows of other parts of the program join the language switch here; they
// are called in the order they were added, before the main window.
void AddLanguageWindow(std::function<void()> setLanguage);

// Whether a saved placement may be used on the present screens: not
// minimised or shrunk to nothing, and its top edge visible on a screen.
bool PlacementVisible(const QRect &bounds);

} // namespace vx
