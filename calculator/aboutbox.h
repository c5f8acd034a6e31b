#pragma once
// The about box: the program's name and purpose, its version and the credit
// line, with an OK and a Help button.  Made when the user asks for it and
// freed after it closes; it takes the language current at that moment.

#include <QDialog>

class QLabel;
class QPushButton;

namespace vx {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    // Help contexts of the window and its buttons, then the texts.
    void FormCreate();
    // Caption and labels in the current language.
    void SetLanguage();
    // The window takes the main font; the version label keeps its own.
    void FormActivate();
    // Opens the help at the window's context, raised for English.
    void HelpBtnClick();

    int helpContext() const;

    // The texts the box shows, by language (1 Russian, 2 English).
    static QString CaptionText(int language);
    static QString Label1Text(int language);
    static QString Label2Text(int language);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeControls();

    QLabel *m_label1 = nullptr;
    QLabel *m_label4 = nullptr;
    QLabel *m_label2 = nullptr;
    QPushButton *m_okBtn = nullptr;
    QPushButton *m_helpBtn = nullptr;
};

// The about box while it is shown; none otherwise.
extern TAboutBox *AboutBox;

// What the about item does: makes the about box, runs it modally and frees
// it.  Returns its modal result.
int ShowAboutBox(QWidget *parent = nullptr);

} // namespace vx
