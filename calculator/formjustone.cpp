/*
 * Connects the controls of the main window with EquationModel and with the settings table. An edit
 * handler passes the new text to the model, the model recomputes and emits `changed`, and Paint
 * writes the result back into the controls. While the program writes, Busy is set, and the change
 * handlers return at once, which keeps this circle from running endlessly. BuildItems fills the
 * compound lists and reloads the saved lines, so whatever must survive it is saved first; after a
 * failed save m_unsaved makes it keep the lines on screen instead.
 */
#include "calculator/formjustone.h"

#include "calculator/autocoeff.h"
#include "calculator/captions.h"
#include "calculator/clicklabel.h"
#include "calculator/compoundwindows.h"
#include "calculator/configstore.h"
#include "calculator/equationmodel.h"
#include "calculator/formbalance.h"
#include "calculator/formjustonelayout.h"
#include "calculator/formsolution.h"
#include "calculator/masses.h"
#include "calculator/slotedge.h"
#include "calculator/subheaders.h"
#include "calculator/typinglimit.h"
#include "controls/compoundcombo.h"
#include "controls/compoundcombolist.h"
#include "controls/opentable.h"
#include "controls/standarderror.h"
#include "controls/widgetcolors.h"
#include "engine/compounds.h"
#include "engine/helpcontext.h"
#include "engine/savestatus.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "platform/helpwindow.h"
#include "platform/messagebox.h"
#include "platform/table.h"
#include "platform/windowframe.h"
#include "reports/printform.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace vx {

TFormJustOne *FormJustOne = nullptr;

namespace {

// Sets the window's Busy flag and shows the hour-glass for one scope; both
// come back as they were on every way out.
class BusyScope {
public:
    // The old value is kept, not assumed false, so scopes can nest: an inner one that ends inside
    // an outer one leaves Busy set. Qt stacks override cursors in the same way.
    explicit BusyScope(TFormJustOne &w, bool busy = true) : m_w(w), m_old(w.Busy)
    {
        m_w.Busy = busy;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyScope()
    {
        QApplication::restoreOverrideCursor();
        m_w.Busy = m_old;
    }
    // A copy would restore the cursor and the flag a second time.
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    TFormJustOne &m_w;
    bool m_old;
};

// The hour-glass alone, given back while a message box is up.
class CursorPause {
public:
    // Puts an arrow on top of the cursor stack; removing it uncovers the hour-glass again.
    CursorPause() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~CursorPause() { QApplication::restoreOverrideCursor(); }
};

void SetText(QLineEdit *edit, const QString &text)
{
    WriteEditText(edit, text);
}

} // namespace

TFormJustOne::TFormJustOne(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormJustOne"));
    // Set before FormCreate, so that code called during the setup can already reach the window
    // through it.
    FormJustOne = this;
    // An error while the window sets itself up (a damaged settings table,
    // say) is shown, and the window is there all the same; a table that
    // cannot be opened has ended the program before.
    try {
        FormCreate();
    } catch (const ProgramHalt &) {
        // Stands before the std::exception handler so that a halt passes through and is not shown
        // as an ordinary error.
        throw;
    } catch (const std::exception &e) {
        ShowStandardError(e, this);
    }
}

TFormJustOne::~TFormJustOne()
{
    // A failed save leaves the table as it was (one transaction) and is
    // shown; nothing is thrown out of a destructor.
    if (TConf && TConf->Active())
        SaveConf();
    // The preview hook captures this window, so it is taken away before the window is gone.
    QuitHelp();
    if (PrintForm)
        PrintForm->QuickReport.PreviewHook = nullptr;
    // Cleared only while it still points here, so another window that has taken its place is left
    // alone.
    if (FormJustOne == this)
        FormJustOne = nullptr;
}

void TFormJustOne::FormCreate()
{
    setProperty("helpContext", HelpMainWindow);
    setFont(ToQFont(MainFont));
    CreateControls();
    CreateMenus();
    // The menu keeps the desktop's font: the main font is the windows' own.
    {
        QFont menuFont = QApplication::font(menuBar());
        // Marks all properties of the menu font as set explicitly; otherwise the window's font,
        // set above, would be inherited by the menu bar.
        menuFont.setResolveMask(QFont::AllPropertiesResolved);
        menuBar()->setFont(menuFont);
    }

    TConf = new Table(this);
    TConf->setTableName(ConfigDBName);
    TM = new Table(this);
    TM->setTableName(MendelevDBName);
    TM->setReadOnly(true);
    OurTable = new Table(this);
    OurTable->setTableName(OurDBName);
    OurTable->setReadOnly(true);
    // The model keeps references to the two tables, so both must exist by now. The connection
    // precedes LoadLocks below, whose signal colours the locked edits through Paint.
    m_model = new EquationModel({*OurTable, *TM}, this);
    connect(m_model, &EquationModel::changed, this, &TFormJustOne::Paint);
    OpenTableOrHalt(*TConf);
    OpenTableOrHalt(*TM);
    OpenTableOrHalt(*OurTable);

    SetSubHeaders();
    if (PrintingAvailable && PrintForm)
        PrintForm->QuickReport.PreviewHook = [this] { MyPreview(); };

    // The locks are read on their own because loading the lines keeps the locks it finds.
    m_model->LoadLocks(*TConf);

    Recaption();
    SizeToScreen();

    SetLanguageAll();
}

QWidget *TFormJustOne::FindComp(const QString &name) const
{
    if (!m_client)
        return nullptr;
    return m_client->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
}

QStringList TFormJustOne::CompoundItems() const
{
    return m_compounds->stringList();
}

Equation TFormJustOne::ReadEquation() const
{
    return m_model->Lines();
}

EquationModel &TFormJustOne::Model() const
{
    return *m_model;
}

bool TFormJustOne::IsLocked(int line) const
{
    return m_model->Locked(line);
}

bool TFormJustOne::IsFixed(int line)
{
    return m_model->IsFixed(line);
}

void TFormJustOne::GetNumFixed()
{
    m_model->GetNumFixed();
}

bool TFormJustOne::EmptyLine(long line)
{
    return m_model->EmptyLine(line);
}

bool TFormJustOne::FullLine(long line)
{
    return m_model->FullLine(line);
}

// Finds the line by comparing pointers with the three controls of each line. 0 means the sender
// belongs to none of them, and the model's IsLineNumber checks reject that number.
int TFormJustOne::GetLineNumber(QObject *sender) const
{
    for (int i = LineCount; i >= 1; --i) {
        if (sender == CompoundBoxes[size_t(i)] || sender == CoeffEdits[size_t(i)] || sender == MassEdits[size_t(i)])
            return i;
    }
    return 0;
}

// ---- automatic coefficients ------------------------------------------------

void TFormJustOne::Paint(EquationModel::Changes what, int keepLine)
{
    const Equation &eq = m_model->Lines();
    {
        // The writes below fire the change handlers; with Busy set these return instead of taking
        // the program's text for typing, which would lock lines.
        BusyScope busy(*this);
        for (int i = 1; i <= LineCount; ++i) {
            if (what & EquationModel::Coefficients)
                SetText(CoeffEdits[size_t(i)], eq[i].Koeff);
            // The mass being typed is left alone, so that its text and cursor are not disturbed.
            // With keepLine 0 no line is left out.
            if ((what & EquationModel::Masses) && i != keepLine)
                SetText(MassEdits[size_t(i)], eq[i].Mass);
            // A name that is not in the list gives index 0, the blank entry.
            if (what & EquationModel::Compounds)
                CompoundBoxes[size_t(i)]->setCurrentIndex(IndexFromName(m_compounds->stringList(), eq[i].Compound));
            if (what & EquationModel::Locks)
                SetBackgroundColor(CoeffEdits[size_t(i)], eq[i].Locked ? clAqua : clWhite);
            if (what & EquationModel::GivenLine)
                SetBackgroundColor(MassEdits[size_t(i)], i == eq.LastLine ? clYellow : clWindow);
        }
    }
    if (what & EquationModel::Verdicts) {
        SetLabelSingle();
        SetLabelBalance();
    }
}

void TFormJustOne::GetSolution()
{
    BusyScope busy(*this);
    m_model->GetSolution();
}

void TFormJustOne::SetLabelSingle()
{
    // Turns the state into three flags: solved, found, unique. Several gives true, true, false;
    // None gives true, false, false; for Off the first flag is false.
    const SolutionState state = m_model->Solution();
    const VerdictText v = SolutionVerdict(state != SolutionState::Off, state != SolutionState::None,
                                          state == SolutionState::Unique, Language);
    LabelSingle->setText(v.Text);
    if (v.SetsColor)
        SetTextColor(LabelSingle, v.Color);
    LabelSingle->adjustSize();
    // Aligned to the right edge of Bevel2 with 8 pixels to spare, so adjustSize has to come first.
    // A bevel at 400 with width 300 and a label of width 100 give x = 592.
    LabelSingle->move(Bevel2->x() + Bevel2->width() - LabelSingle->width() - 8, m_verdictTop);
}

void TFormJustOne::SetLabelBalance()
{
    const BalanceOutcome &b = m_model->BalanceLists();
    // The balance window gets its lists here with each new verdict, so a click on the label only
    // has to open it.
    if (FormBalance)
        FormBalance->SetLists(b.Failing, b.Holding);
    const BalanceState state = m_model->BalanceVerdict();
    // Empty passes as a balance that holds; the second flag tells it from Complete.
    const VerdictText v = BalanceVerdict(state != BalanceState::Incomplete, state != BalanceState::Empty, Language);
    SetTextColor(LabelBalance, v.Color);
    LabelBalance->setText(v.Text);
    LabelBalance->adjustSize();
}

void TFormJustOne::AutoKoeffClick()
{
    BusyScope busy(*this);
    m_model->SetAutoKoeff(AutoKoeff->isChecked());
}

void TFormJustOne::LabelSingleClick()
{
    if (m_model->Solution() != SolutionState::None || !FormSolution)
        return;
    // The reasons of the last solve, with the fixed lines counted now.
    SolveOutcome solve = m_model->LastSolve();
    solve.NumFixed = m_model->GetNumFixed();
    FormSolution->SetSolve(solve);
    FormSolution->exec();
}

// ---- masses and balance ---------------------------------------------------

void TFormJustOne::Calculate(int keepLine)
{
    BusyScope busy(*this);
    m_model->Calculate(keepLine);
}

void TFormJustOne::LabelBalanceClick()
{
    if (m_model->BalanceVerdict() != BalanceState::Incomplete || !FormBalance)
        return;
    // The heading of the balanced elements is hidden when there are none, as it would stand above
    // an empty list.
    FormBalance->Label3->setVisible(!m_model->BalanceLists().Holding.isEmpty());
    FormBalance->exec();
}

// ---- the user's edits -----------------------------------------------------

void TFormJustOne::ReSolveOrRecompute()
{
    BusyScope busy(*this);
    m_model->ReSolveOrRecompute();
}

void TFormJustOne::CB_All_Change(QObject *sender)
{
    if (Busy)
        return;
    if (auto *cb = qobject_cast<TMendKeyComboBox *>(sender))
        CBChange(cb);
}

void TFormJustOne::CBChange(TMendKeyComboBox *combo)
{
    // While the list is open the entry may merely be passed on the way to another, so the dialog
    // waits until the list is closed.
    if (!combo->Dropped() && combo->currentText() == NewCompoundEntry(Language)) {
        // What the dialog left pending runs before the lines are solved.
        if (NewCompoundStep(combo))
            QCoreApplication::processEvents();
    }
    BusyScope busy(*this);
    // The text is read only now, because NewCompoundStep may have replaced the entry by the new
    // compound or by the blank one.
    m_model->ChooseCompound(GetLineNumber(combo), combo->currentText());
}

// Runs the new-compound dialog and puts the result into the line. The return value says whether
// the dialog was confirmed, not whether the compound was found: a confirmed name missing from the
// table blanks the line and still gives true. Nothing is solved here; both callers do that
// afterwards through ChooseCompound.
bool TFormJustOne::NewCompoundStep(TMendKeyComboBox *combo)
{
    QString name;
    const NewCompoundDialog &dialog = CurrentNewCompoundDialog();
    const bool confirmed = dialog && dialog(this, name);
    // The name is compared once more after the key search, so a record found under another
    // spelling does not count.
    const bool found = confirmed && OurTable->FindKey({name}) && OurTable->FieldByName(OurDB::Name).AsString() == name;
    if (!found) {
        BusyScope busy(*this);
        combo->setCurrentIndex(0);
        m_model->SetCompound(GetLineNumber(combo), combo->currentText());
        return confirmed;
    }
    {
        BusyScope busy(*this);
        m_compounds->Append(OurTable->FieldByName(OurDB::Name).AsString());
        // Append puts the name at the end of the list, out of order, so the last row is the new
        // compound. BuildItems below sorts it in.
        combo->setCurrentIndex(m_compounds->rowCount() - 1);
        m_model->SetCompound(GetLineNumber(combo), combo->currentText());
    }
    // Has to come before BuildItems, which loads the lines from the settings and would otherwise
    // bring back the state before this compound. If the save fails, m_unsaved makes BuildItems
    // keep the present lines.
    SaveConf();
    BuildItems();
    return true;
}

void TFormJustOne::MendKeyComboBoxKeyDown(QObject *sender, int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    auto *cb = qobject_cast<TMendKeyComboBox *>(sender);
    // Unlike CBChange this does not ask whether the list is open: Enter on the entry is a definite
    // choice.
    if (!cb || cb->currentText() != NewCompoundEntry(Language))
        return;
    NewCompoundStep(cb);
    BusyScope busy(*this);
    m_model->ChooseCompound(GetLineNumber(cb), cb->currentText());
}

void TFormJustOne::K_All_Change(QObject *sender)
{
    // The controls are created before the model, so a change signal can arrive while m_model is
    // still null.
    if (Busy || !m_model)
        return;
    // Typing into a coefficient locks it, whatever the new text is.
    if (auto *e = qobject_cast<QLineEdit *>(sender)) {
        // Copied before the model runs, because Paint may rewrite this edit during the call.
        const QString text = e->text();
        BusyScope busy(*this);
        m_model->TypeCoefficient(GetLineNumber(sender), text);
    }
}

void TFormJustOne::E_All_Change(QObject *sender)
{
    if (Busy || !m_model)
        return;
    const int line = GetLineNumber(sender);
    auto *edit = qobject_cast<QLineEdit *>(sender);
    if (line == 0 || !edit)
        return;
    const QString text = edit->text();
    bool taken = false;
    {
        BusyScope busy(*this);
        taken = m_model->TypeMass(line, text);
    }
    // Handled after the Busy scope has ended. The message then appears without the hour-glass, and
    // clearing the edit is not ignored: the handler runs again, TypeMass accepts the empty text,
    // and the masses are recomputed.
    if (!taken) {
        MessageDlg(TextFor("Нельзя задавать массу, если не заданы соединение и/или коэффициент уравнения при соединени",
                           "You must type compound name and/or equation coefficient before typing mass value",
                           Language),
                   mtError, mbOK, HelpMainWindow, this);
        edit->setText(QString()); // runs this handler again with the empty text
    }
}

void TFormJustOne::ShowCoeffPopup(QLineEdit *edit, const QPoint &globalPos)
{
    // popup() returns at once, so the edit is remembered for the menu handlers that run later.
    PopupComponent = edit;
    PopupMenu1->popup(globalPos);
}

void TFormJustOne::PopupMenu1Popup()
{
    const bool locked = PopupComponent && m_model->Locked(GetLineNumber(PopupComponent));
    // N5 locks and N6 frees, so just the one that would change something is enabled.
    N5->setEnabled(!locked);
    N6->setEnabled(locked);
}

void TFormJustOne::N5Click()
{
    if (!PopupComponent)
        return;
    BusyScope busy(*this);
    m_model->SetLocked(GetLineNumber(PopupComponent), true);
}

void TFormJustOne::N6Click()
{
    if (!PopupComponent)
        return;
    BusyScope busy(*this);
    m_model->SetLocked(GetLineNumber(PopupComponent), false);
}

// ---- saved state ----------------------------------------------------------

void TFormJustOne::BuildItems()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Gives the cursor back on an exception too.
    struct CursorBack {
        ~CursorBack() { QApplication::restoreOverrideCursor(); }
    } cursorBack;

    // The names alone, read and sorted once.
    const QStringList names = CompoundList::SortedNames(OurTable->FieldTexts(OurDB::Name));
    // A saved language other than the present one is taken as the language
    // items take it: every window speaks it, and the lists are filled once
    // more with its new-compound entry.
    bool languageRestored = false;
    // Usually one pass. A saved language that differs from Language causes a second, in which the
    // two agree and the loop ends; the warnings about double names then appear again in the new
    // language.
    for (bool fill = true; fill;) {
        fill = false;
        // In a sorted list equal names are neighbours, so comparing with the previous one is
        // enough. A name that occurs three times is reported twice.
        for (int i = 1; i < names.size(); ++i) {
            if (names.at(i) != names.at(i - 1))
                continue;
            CursorPause pause;
            MessageDlg(TextFor("В базе данных есть несколько соединений с одним названием:",
                               "Database includes a number of compounds with one name:", Language)
                           + QChar(13) + QLatin1Char('"') + names.at(i) + QStringLiteral("\"."),
                       mtWarning, mbOK, HelpDatabase, this);
        }

        BusyScope busy(*this);
        m_compounds->FillSorted(NewCompoundEntry(Language), names);
        // The saved lines, or when the last save failed, what the window
        // showed; a name no longer in the lists leaves its line blank.
        const QStringList items = m_compounds->stringList();
        bool autoKoeff = m_model->AutoKoeff();
        // After a failed save the table holds older lines than the window, so loading them would
        // undo the user's work; the present lines are only fitted to the new lists.
        if (m_unsaved)
            m_model->Refit(items);
        else
            autoKoeff = m_model->Load(*TConf, items);
        AutoKoeff->setChecked(autoKoeff);
        if (!m_unsaved)
            ApplyPlacement();
        // 0 leaves the language alone. It is forced after a failed save, since the table may still
        // name the previous language.
        const int n = m_unsaved ? 0 : ReadLanguage(*TConf);
        if (n != 0 && n != Language) {
            Language = n;
            SetOtherWindowsLanguage();
            Recaption();
            languageRestored = fill = true;
        }
    }
    if (languageRestored)
        SetLabelSingle();
    // The loaded coefficients are kept as saved; masses and balance are computed from them.
    Calculate();
}

void TFormJustOne::SwitchLanguage(int language)
{
    if (language == Language || (language != LanguageRussian && language != LanguageEnglish))
        return;
    Language = language;
    // Saved before the windows change over: BuildItems restores the language found in the table
    // and would switch straight back to the old one.
    SaveConf();
    SetLanguageAll();
}

bool TFormJustOne::SaveConf()
{
    WindowPlacement placement;
    placement.Maximized = isMaximized();
    placement.Bounds = WindowOuterBounds(this);
    try {
        m_model->Save(*TConf, placement, Language);
    } catch (const DatabaseError &e) {
        // Makes BuildItems keep what the window shows until a later save succeeds.
        m_unsaved = true;
        NoteSaveFailed();
        // A window that is not visible, as may be the case during destruction, does not serve as
        // parent of the message.
        ShowStandardError(e, isVisible() ? this : nullptr);
        return false;
    }
    m_unsaved = false;
    return true;
}

// ---- language and menus ---------------------------------------------------

void TFormJustOne::Recaption()
{
    for (QAction *a : m_menuItems) {
        a->setText(Caption(a->objectName(), Language));
        if (a->isCheckable())
            a->setChecked(MenuItemChecked(a->objectName(), Language));
    }
    for (int i = 1; i <= LineCount; ++i)
        for (QWidget *w : {static_cast<QWidget *>(CompoundBoxes[size_t(i)]),
                           static_cast<QWidget *>(CoeffEdits[size_t(i)]), static_cast<QWidget *>(MassEdits[size_t(i)])})
            w->setToolTip(Hint(w->objectName(), Language));
    AutoKoeff->setText(Caption(QStringLiteral("AutoKoeff"), Language));
    N5->setText(Caption(QStringLiteral("N5"), Language));
    N6->setText(Caption(QStringLiteral("N6"), Language));
    for (int i = 1; i <= 12; ++i) {
        QLabel *l = m_titles[size_t(i)];
        l->setText(Caption(l->objectName(), Language));
        l->adjustSize();
        // At least 28 pixels high: a text of height 22 gets 28, one of 34 keeps 34.
        l->resize(l->width(), qMax(28, l->height()));
    }
    setWindowTitle(MainWindowCaption(Language));
    // Rows and window are laid out last, since the new texts have changed the sizes of the titles.
    PlaceRows();
    FormResize();
}

void TFormJustOne::SetLanguage()
{
    Recaption();
    // The lists have to be filled again because their new-compound entry is written in the
    // language.
    BuildItems();
    SetLabelSingle();
}

void TFormJustOne::SetSubHeaders()
{
    ApplySubHeaderFonts(m_client, GraphFont);
    for (int i = 1; i <= 12; ++i) {
        QLabel *l = m_titles[size_t(i)];
        l->adjustSize();
        l->resize(l->width(), qMax(28, l->height()));
    }
    // Follows the loop because the new fonts have changed the title sizes on which the layout
    // rests.
    LayOutForFonts();
}

void TFormJustOne::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    // The base class may leave the event refused; help and the `closed` signal then wait for a
    // close that goes through.
    if (event->isAccepted()) {
        // The help belongs to the main window's run.
        QuitHelp();
        Q_EMIT closed();
    }
}

} // namespace vx
