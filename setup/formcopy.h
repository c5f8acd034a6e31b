#pragma once
// The copy window: walks the file table once, asks before replacing the
// user's compound database, and copies each file with the gauge.

#include <QDialog>
#include <QImage>

class QLabel;
class QTimer;

namespace setupvx {

class TGauge;
struct FileCheck;

class TFormCopy : public QDialog {
    Q_OBJECT
public:
    explicit TFormCopy(QWidget *parent = nullptr);

    QImage Image1; // the backdrop's gradient, stretched over the window
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label5;
    TGauge *Gauge1;
    QTimer *Timer1;

    void Timer1Timer();
    // Shows the paths of the file being copied.
    void showPaths(const QString &source, const QString &target);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Makes the subfolders a target needs, recording those it created.
    bool makeFolders(const QString &target);
    bool copyRow(int row, const QString &source, const QString &target, const FileCheck *check);
};

} // namespace setupvx
