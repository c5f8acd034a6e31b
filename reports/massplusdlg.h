#pragma once
// The dish-weight dialog: asks for the weight of the vessel the substances
// are weighed in, which the report's dish-weight column adds to every mass.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vx {

class TMassPlusDlg : public QDialog {
    Q_OBJECT
public:
    explicit TMassPlusDlg(QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

    void SetLanguage();
    // Takes the number typed (a comma serves as decimal separator too) and
    // closes with OK; a text that is no number is refused and the dialog
    // stays open.
    void OKBtnClick();
    void FormActivate();
    void HelpBtnClick();

    // Shows the weight so that it reads back exactly: five decimals when
    // those hold the whole value, else every digit it needs.  OK on the
    // unchanged text keeps the value as it was.
    static QString WeightText(double weight);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

extern TMassPlusDlg *MassPlusDlg;

// Shows the dialog with the current dish weight; true when the user closed
// it with OK (DishWeight then holds the new value), false otherwise.
bool AskDishWeight();

} // namespace vx
