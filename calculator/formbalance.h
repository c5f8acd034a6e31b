#pragma once
// The balance window: the elements whose balance fails and those whose
// balance holds, as the last computation of the masses left them.

#include <QDialog>

class QLabel;
class QPushButton;

namespace vx {

class TFormBalance : public QDialog {
    Q_OBJECT
public:
    explicit TFormBalance(QWidget *parent = nullptr);

    void SetLanguage();
    // The two lists, as the balance computed them.
    void SetLists(const QString &failing, const QString &holding);
    void BitBtn2Click();

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormActivate();
};

// The one balance window, made at start and kept.
extern TFormBalance *FormBalance;

} // namespace vx
