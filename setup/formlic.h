#pragma once
// The agreement window: shows license.txt and goes on only through "I agree".

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace setupvx {

class TFormLic : public QDialog {
    Q_OBJECT
public:
    explicit TFormLic(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label3;
    QPlainTextEdit *Memo1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QTimer *Timer1;

    void Timer1Timer();

    // license.txt of the distribution folder, or of the current folder when
    // the distribution holds none.
    static QString LicensePath();
};

} // namespace setupvx
