#pragma once
// The solution wizard: a solute and a solvent from OUR.DB, one of five ways
// of stating the concentration with its value (and the density and the
// equivalents where the way needs them).  It checks the inputs, leaves the
// solute's mole fraction in SoluteFraction and closes with OK; its last
// inputs are kept in CONFIG.DB records 101 to 103.

#include "controls/compoundcombo.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStringListModel;

namespace vx {

class Table;

// The compound lists of the wizard: they say when an open list closes, so
// the choice made in it can be checked then and not while typing.
class TSolvateCombo : public TMendKeyComboBox {
    Q_OBJECT
public:
    using TMendKeyComboBox::TMendKeyComboBox;
    void hidePopup() override;
Q_SIGNALS:
    void closedUp();
};

class TFormSolvate : public QDialog {
    Q_OBJECT
public:
    explicit TFormSolvate(QWidget *parent = nullptr);
    // Saves the inputs into CONFIG.DB.
    ~TFormSolvate() override;

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    TSolvateCombo *CB_Substantion = nullptr;
    TSolvateCombo *CB_Solv = nullptr;
    QComboBox *CB_Method = nullptr;
    QLabel *LabelMain = nullptr;
    QLineEdit *EditMain = nullptr;
    QLabel *LabelDensity1 = nullptr;
    QLineEdit *EditDensity = nullptr;
    QLabel *LabelDensity2 = nullptr;
    QLabel *LabelDensity3 = nullptr;
    QLabel *LabelEq = nullptr;
    QLineEdit *EditEq = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *HelpBtn = nullptr;
    Table *Table1 = nullptr;
    Table *TM = nullptr;
    Table *TConf = nullptr;

    void SetItems();
    int SumNumElems();
    QString GetSolvName();
    void CB_MethodChange();
    void OKBtnClick();
    void CB_Change(TSolvateCombo *sender);
    void FormCreate();
    // Saves the last inputs into records 101 to 103; a save that fails is
    // shown with the database's message and leaves the records as they were.
    void FormDestroy();
    void SetLanguage();
    void FormActivate();
    void HelpBtnClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Restores the inputs from records 101 to 103 (those that exist).
    void ReadLastInputs();
    // Writes records 101 to 103 (adding those that are missing) and posts.
    void WriteLastInputs();
    void LayOut();
    void PlaceUnitExponent();
    // The captions of a language; false (nothing changed) for another value.
    bool SetTexts(int language);
    void CheckElementCount();
    QStringListModel *m_solutes = nullptr;
    QStringListModel *m_solvents = nullptr;
    // Names restored from CONFIG.DB, selected when the lists are first filled.
    QString m_soluteText;
    QString m_solventText;
    bool m_checkOnClose = false;
};

extern TFormSolvate *FormSolvate;
// The solute's mole fraction of the last successful check.
extern double SoluteFraction;

// The item of `items` that names `text`: the exact name first, then one
// that differs only in letter case; -1 when none.
int IndexOfName(const QStringList &items, const QString &text);
// The wizard's error box for a code (0..11) of the current language.
void ShowSolvateError(int code, const QString &text);

} // namespace vx
