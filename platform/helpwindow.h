#pragma once
// The help engine: one help window that shows an HTML help page at the anchor
// of a context number.
//
// There is never more than one help window. Asking for another context shows
// it in the same window; QuitHelp closes the window, as the program does when
// its main window closes. While a modal dialog runs, the help window is held
// by that dialog so that it can still be read, scrolled and followed.

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;
class QTextDocument;

namespace vx {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Loads the page (unless it is already shown) and scrolls to the anchor
    // named by the context number. False when the page cannot be read; an
    // anchor the page lacks shows the top of the page.
    bool showContext(const QString &page, int context, bool english);

    QTextBrowser *browser() const { return m_browser; }
    // The page shown, as a local file name.
    QString currentPage() const;
    // The anchor shown: the context asked for, or the one a link led to;
    // empty when the top of the page is shown for a context it lacks.
    QString currentAnchor() const { return m_anchor; }

    // Whether the document holds an anchor of that name.
    static bool hasAnchor(const QTextDocument *document, const QString &name);

    // Follows the modal dialog that is running, so that input reaches the
    // help window; back to a window of its own when the dialog ends.
    void followModalDialog();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setTexts(bool english);
    void goContents();
    void sourceChanged(const QUrl &url);
    void setHolder(QWidget *holder);

    QTextBrowser *m_browser = nullptr;
    QPushButton *m_backBtn = nullptr;
    QPushButton *m_contentsBtn = nullptr;
    QString m_anchor;
    QString m_contentsAnchor;
    QPointer<QWidget> m_holder;
};

// Shows the help page helpFile at the anchor of the context number, in the
// one help window. A file that does not exist or cannot be read is reported
// in a message box (in English or Russian) and no window is shown; the result
// is then false.
bool ShowHelpContext(const QString &helpFile, int context, bool english = false);

// Closes the help window, if there is one.
void QuitHelp();

// Whether the help window exists and is shown.
bool HelpWindowShown();

// The help window, or none.
HelpWindow *CurrentHelpWindow();

// The anchor and the page the help window shows (empty without a window).
QString CurrentHelpAnchor();
QString CurrentHelpFile();

// The text of the last message the help gave (a missing help file), empty
// when none was given since the program started.
QString LastHelpMessage();

} // namespace vx
