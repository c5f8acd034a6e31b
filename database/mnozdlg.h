#pragma once
// The divide-all-counts dialog: asks for one positive number and asks again
// when it is so small that a count would no longer fit its box or so large
// that a count would look like zero.  It changes no record: the accepted
// number is left in Divisor and the caller divides.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vx {

class TMnozDlg : public QDialog {
    Q_OBJECT
public:
    explicit TMnozDlg(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

    void SetLanguage();
    void FormActivate();
    void OKBtnClick();
    void HelpBtnClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Refuse();
};

extern TMnozDlg *MnozDlg;
// The accepted divisor, and the bounds the caller sets before each showing
// (0 or less: no question).
extern double Divisor;
extern double MinDivisor;
extern double MaxDivisor;
// The largest absolute count of the record: a divisor that would make a
// count infinite is refused like an invalid one.  0: no such check.
extern double DivideLargestCount;

} // namespace vx
