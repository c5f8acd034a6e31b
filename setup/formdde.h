#pragma once
// The group window: asks for the menu group's name and creates the group
// with the program, its help and the uninstaller.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace setupvx {

class TFormDDE : public QDialog {
    Q_OBJECT
public:
    explicit TFormDDE(QWidget *parent = nullptr);

    QLabel *Label1;
    QComboBox *ComboBox1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

    void BitBtn1Click();
};

} // namespace setupvx
