#pragma once
// The compound database window: every compound of OUR.DB in a grid, drawn
// as chemical text, with the composition editor of the current record under
// it.  Every change is stored whenever the table posts the current record:
// on moving to another record, on Insert and on OK.

#include "database/compositioneditor.h"

class QFrame;

namespace vx {

class TCompoundGridModel;
class TDBGrid;

class TBaseDlg : public TCompositionEditor {
    Q_OBJECT
public:
    explicit TBaseDlg(QWidget *parent = nullptr);
    // Drops an unposted change of the current record.
    ~TBaseDlg() override;

    TDBGrid *DBGrid1 = nullptr;
    TCompoundGridModel *GridModel = nullptr;
    QFrame *Bevel1 = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *InsBtn = nullptr;
    QPushButton *DelBtn = nullptr;

    void OKBtnClick();
    void InsBtnClick();
    void DelBtnClick();
    // Runs before every post of Table1, whatever starts it.
    void DataSource1UpdateData();
    void FormActivate();
    void SetLanguage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool WizardNeedsNewRecord() override;
    void StartNewRecord() override;
    bool DivideFocusesEdit() const override { return true; }
    void CommitName() override;

private:
    // The user chose another row: the table moves there (posting first).
    void GridRowChosen(const QModelIndex &current);
    // A record left without name and elements goes; one that cannot be
    // deleted stays emptied in edit mode.
    void DeleteEmptiedRecord();
    void FollowCursor();
    bool m_syncing = false;
};

extern TBaseDlg *BaseDlg;

// Runs the window modally and frees it.
void ExecuteBaseDlg(QWidget *parent = nullptr);

} // namespace vx
