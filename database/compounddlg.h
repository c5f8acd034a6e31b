#pragma once
// The new-compound dialog: one new OUR.DB record, its name with a preview
// drawn as chemical text and its composition in the composition editor.
// The record is stored only by OK.

#include "database/compositioneditor.h"

class QFrame;

namespace vx {

class ChemTextLabel;

class TCompoundDlg : public TCompositionEditor {
    Q_OBJECT
public:
    explicit TCompoundDlg(QWidget *parent = nullptr);
    // Drops a record that is still being inserted.
    ~TCompoundDlg() override;

    QFrame *Bevel1 = nullptr;
    QLabel *Label1 = nullptr;
    TDBEdit *DBEdit1 = nullptr;
    ChemTextLabel *Image1 = nullptr;

    void OKBtnClick();
    void DBEdit1Change();
    void SetLanguage();

protected:
    void showEvent(QShowEvent *event) override;
    void CommitName() override;
};

extern TCompoundDlg *CompoundDlg;
// The name of the compound the dialog last stored.
extern QString NewCompoundName;

// Runs the dialog modally; true when a record was stored, its name then in
// NewCompoundName.
bool ExecuteCompoundDlg(QWidget *parent = nullptr);

} // namespace vx
