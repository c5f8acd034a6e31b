#pragma once
// The composition editor that both windows writing OUR.DB carry: eight
// element slots (an element edit over a count edit), the molar mass of what
// is on the screen, and the tools formula to name, name to formula, divide
// all counts and fill from the solution wizard.  The window classes derive
// from it and add their own controls.

#include "database/compositionmath.h"

#include <QDialog>
#include <array>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vx {

class Field;
class TDBEdit;
class TDBMendEdit;
class Table;

class TCompositionEditor : public QDialog {
    Q_OBJECT
public:
    // Count edits are named "DBEdit" followed by slot + `countNameOffset`.
    TCompositionEditor(int countNameOffset, QWidget *parent = nullptr);
    ~TCompositionEditor() override;

    Table *Table1 = nullptr;
    Table *TM = nullptr;
    std::array<TDBMendEdit *, 8> MendEdits{};
    std::array<TDBEdit *, 8> CountEdits{};
    QLineEdit *MassEdit = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

    QObject *FindComp(const QString &name) const;
    Field &ElemFieldByNum(int i);
    Field &KoeffFieldByNum(int i);
    TDBMendEdit *MendEditByNum(int i) const;
    TDBEdit *EditByNum(int i) const;

    void VerifyComp();
    bool EmptyComp();
    void ClearRecord();
    double GetMaxKoeff();
    double GetMinKoeff();
    double GetEditMoleMass() const;
    void MassChange();
    void BitBtn1Click();
    // False when the name could not be read as a formula (after the box).
    bool BitBtn3Click();
    void DBMendEditExit(TDBMendEdit *sender);
    void DBEditDblClick(TDBEdit *sender);
    void SolvateBtnClick();

    // The slots of Table1's current record, and writing them back (the table
    // into edit mode first; only slots that change are written).
    TSlots RecordSlots();
    void WriteSlots(const TSlots &s);
    // Table1 into edit mode unless it is editing or inserting already.
    void EnsureEditing();
    // The pending texts of the window's edits (the count edits, and the name
    // where the window has its own edit for it) go into their fields.
    void CommitEdits();
    // The rules before a record is stored: slots made consistent, the
    // composition parsed from a name given alone, a name composed from a
    // composition given alone.  False when the record has neither.
    bool PrepareRecordForPost();
    // Texts of the editor's own controls and of the OK, Cancel and Help
    // buttons for the current language.
    void SetEditorLanguage();
    void HelpBtnClick();
    // Drops the pending changes of the current record and closes.
    void CancelBtnClick();
    void reject() override;

protected:
    // Places the editor's two rows and its tools; `top` is the element row.
    void LayOutEditor(int left, int top);
    // Whether the wizard's result must go into a new record (the database
    // window standing on a stored compound with a composition).
    virtual bool WizardNeedsNewRecord() { return false; }
    virtual void StartNewRecord() {}
    void OpenTables();
    // The divide dialog opens with its edit focused (the database window).
    virtual bool DivideFocusesEdit() const { return false; }
    // The window's own edit of the name commits its text.
    virtual void CommitName() {}
    // Runs an event handler; a database error shows in an error box.
    void Guarded(const std::function<void()> &handler);
    void ShowDatabaseError(const class DatabaseError &error);
    // A push button of the window with the window's help context.
    QPushButton *MakeButton(const char *name, const QString &text);
    // The sunken frame `Bevel1` behind the controls it groups.
    QFrame *MakeBevel();
    // Tab order: `first`, the slots (each element edit before its count
    // edit), then `after` in order.
    void SetTabOrder(QWidget *first, std::initializer_list<QWidget *> after);

private:
    int m_countNameOffset;
};

} // namespace vx
