/*
 * Shows HTML help in a single reusable window that g_window tracks. ShowHelpContext checks the
 * file, creates the window on first need and passes the request to showContext, which loads the
 * page and looks for an anchor named by the decimal context number. The window is a child of the
 * running modal dialog while there is one; setHolder changes that parent, and the event filter on
 * the dialog releases the window before the dialog goes away. Links and history are left to the
 * text browser, whose sourceChanged signal keeps m_anchor up to date.
 */
#include "platform/helpwindow.h"

#include "platform/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace vx {

namespace {

// Turns null by itself if the window is destroyed along with a parent, so the next request creates
// a new one.
QPointer<HelpWindow> g_window;
QString g_lastMessage;

QString missingFileText(const QString &file, bool english)
{
    const QString name = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    if (english)
        return QStringLiteral("Cannot open the help file\n%1.\n"
                              "Make sure the help is installed beside the program.")
            .arg(name);
    return QStringLiteral("Не удаётся открыть файл справки\n%1.\n"
                          "Проверьте, что справка установлена рядом с программой.")
        .arg(name);
}

} // namespace

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    // Closing just hides the window. Its page and history survive for the next request, and the
    // object lives until QuitHelp or a parent deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_backBtn = new QPushButton(this);
    m_backBtn->setObjectName(QStringLiteral("BackBtn"));
    // Disabled until the browser reports history through backwardAvailable, which is connected
    // below.
    m_backBtn->setEnabled(false);
    m_contentsBtn = new QPushButton(this);
    m_contentsBtn->setObjectName(QStringLiteral("ContentsBtn"));

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenLinks(true);
    // Links to web addresses go to the desktop's browser instead of being loaded into this window.
    m_browser->setOpenExternalLinks(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_contentsBtn);
    buttons->addWidget(m_backBtn);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addLayout(buttons);
    layout->addWidget(m_browser, 1);

    connect(m_backBtn, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_backBtn, &QPushButton::setEnabled);
    connect(m_contentsBtn, &QPushButton::clicked, this, &HelpWindow::goContents);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::sourceChanged);

    // Russian captions stand until showContext passes the caller's language.
    setTexts(false);
    resize(760, 600);
}

void HelpWindow::setTexts(bool english)
{
    m_backBtn->setText(english ? QStringLiteral("Back") : QStringLiteral("Назад"));
    m_contentsBtn->setText(english ? QStringLiteral("Contents") : QStringLiteral("Содержание"));
    // The buttons grow with their text, whatever the font.
    for (QPushButton *button : {m_backBtn, m_contentsBtn})
        button->setMinimumWidth(qMax(90, button->sizeHint().width()));
}

// Walks the document block by block, since an anchor name can sit on the format of a block or on a
// text fragment inside it. Names are compared whole, so context 12 does not match an anchor "120".
bool HelpWindow::hasAnchor(const QTextDocument *document, const QString &name)
{
    if (!document || name.isEmpty())
        return false;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.charFormat().anchorNames().contains(name))
            return true;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(name))
                return true;
        }
    }
    return false;
}

QString HelpWindow::currentPage() const
{
    const QUrl source = m_browser->source();
    return source.isLocalFile() ? source.toLocalFile() : source.toString(QUrl::RemoveFragment);
}

bool HelpWindow::showContext(const QString &page, int context, bool english)
{
    const QFileInfo info(page);
    QFile file(info.absoluteFilePath());
    // The file is opened only to prove that it can be read. This comes before any change, so a
    // failed request leaves the window as it was.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    file.close();

    setTexts(english);
    // The parent is settled before show(), so the window does not first appear blocked by the
    // running dialog.
    followModalDialog();
    // Shown first: the browser scrolls to an anchor only while it is visible.
    show();
    raise();
    activateWindow();

    const QString anchor = QString::number(context);
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    // The fragment is ignored in the comparison: a page standing at #120 counts as the same page
    // when context 130 is asked for, and is not loaded again.
    const bool samePage = m_browser->source().adjusted(QUrl::RemoveFragment) == url;
    if (!samePage) {
        m_browser->setSource(url);
        // Must be emptied before the scan, because the loop runs only while it is empty; a name
        // left from the former page would end the search at once.
        m_contentsAnchor.clear();
        // The first anchor of a page is its contents.
        const QTextDocument *document = m_browser->document();
        for (QTextBlock block = document->begin(); block.isValid() && m_contentsAnchor.isEmpty();
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QStringList names = it.fragment().charFormat().anchorNames();
                if (!names.isEmpty()) {
                    m_contentsAnchor = names.first();
                    // Leaves the inner loop only; the outer one stops because m_contentsAnchor is
                    // now filled.
                    break;
                }
            }
        }
    }

    if (hasAnchor(m_browser->document(), anchor)) {
        // Context 120 becomes the fragment "#120". Going through setSource records the step in the
        // browser's history, so Back can return from it.
        url.setFragment(anchor);
        m_browser->setSource(url);
        // Brings the reader back to the topic when the same context is asked for again after
        // scrolling away.
        m_browser->scrollToAnchor(anchor);
        m_anchor = anchor;
    } else {
        m_browser->verticalScrollBar()->setValue(0);
        // On a page that was already loaded no source change happens here, so the anchor of the
        // former topic has to be cleared by hand. The result is still true, as the page is shown.
        m_anchor.clear();
    }
    const QString title = m_browser->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Vobrenix") : title);
    return true;
}

void HelpWindow::goContents()
{
    // Before a page has been loaded the source is empty and the button does nothing.
    QUrl url = m_browser->source().adjusted(QUrl::RemoveFragment);
    if (url.isEmpty())
        return;
    if (!m_contentsAnchor.isEmpty()) {
        url.setFragment(m_contentsAnchor);
        m_browser->setSource(url);
    } else {
        m_browser->setSource(url);
    }
    // The contents start the page.
    m_browser->verticalScrollBar()->setValue(0);
}

// Also runs for links and Back, which is how currentAnchor follows the reader's own moves; a
// source without a fragment gives an empty anchor.
void HelpWindow::sourceChanged(const QUrl &url)
{
    m_anchor = url.fragment();
}

void HelpWindow::followModalDialog()
{
    QWidget *modal = QApplication::activeModalWidget();
    // A window cannot be its own parent, and an unchanged holder needs no work. With neither a
    // dialog nor a holder both sides are null, which also ends here; a null modal with a holder
    // still set releases the window.
    if (modal == this || modal == m_holder.data())
        return;
    setHolder(modal);
}

void HelpWindow::setHolder(QWidget *holder)
{
    // The holder is a guarded pointer, so one that has already been destroyed reads as null and is
    // skipped.
    if (m_holder)
        m_holder->removeEventFilter(this);
    m_holder = holder;
    // setParent hides a widget and can disturb its position, so both states are saved first and
    // restored afterwards. A window that was hidden stays hidden.
    const bool wasShown = isVisible();
    const QRect bounds = geometry();
    // A window held by the running modal dialog is not blocked by it.
    setParent(holder, Qt::Window);
    if (wasShown) {
        setGeometry(bounds);
        show();
    }
    if (holder)
        holder->installEventFilter(this);
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_holder.data()
        && (event->type() == QEvent::Hide || event->type() == QEvent::Close
            || event->type() == QEvent::DeferredDelete)) {
        // The dialog ends: the help window goes on as a window of its own,
        // and is then held by the dialog still running below it, if any.
        setHolder(nullptr);
        // Queued because the dialog can still be the active modal widget while its event is being
        // delivered, and a direct call would attach the window to it again. If the dialog refuses
        // to close, the queued call finds it still running and takes it as holder once more.
        QMetaObject::invokeMethod(this, &HelpWindow::followModalDialog, Qt::QueuedConnection);
    }
    // The event is passed on, so the dialog closes as usual. Releasing the window beforehand
    // matters because Qt deletes children together with their parent.
    return QWidget::eventFilter(watched, event);
}

bool ShowHelpContext(const QString &helpFile, int context, bool english)
{
    const QFileInfo info(helpFile);
    QFile file(info.absoluteFilePath());
    if (helpFile.isEmpty() || !info.isFile() || !file.open(QIODevice::ReadOnly)) {
        // Stored before the box opens, so LastHelpMessage already gives this text while the box is
        // showing. A later success does not clear it.
        g_lastMessage = missingFileText(helpFile, english);
        // Context 0 makes F1 inert in this box, so an error about missing help does not ask for
        // help again.
        MessageDlg(g_lastMessage, mtError, mbOK, 0);
        return false;
    }
    file.close();
    if (!g_window)
        g_window = new HelpWindow;
    return g_window->showContext(info.absoluteFilePath(), context, english);
}

void QuitHelp()
{
    if (!g_window)
        return;
    HelpWindow *window = g_window;
    // Cleared before closing, so the query functions below already report no window while it shuts
    // down.
    g_window.clear();
    window->close();
    delete window;
}

bool HelpWindowShown()
{
    return g_window && g_window->isVisible();
}

HelpWindow *CurrentHelpWindow()
{
    return g_window.data();
}

QString CurrentHelpAnchor()
{
    return g_window ? g_window->currentAnchor() : QString();
}

QString CurrentHelpFile()
{
    return g_window ? g_window->currentPage() : QString();
}

QString LastHelpMessage()
{
    return g_lastMessage;
}

} // namespace vx
