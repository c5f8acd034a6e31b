/*
 * Asks the user a question in a modal box and returns the result code of the chosen button.
 * MessageDlg and MessageBox only fill in a request; ShowMessageBox does the work, driven by the
 * AllButtons table that ties each button flag to its name, its Qt button and its result. Three
 * replaceable functions are kept here: one opens help, one answers in place of a real box, and one
 * replaces the beep. Each is optional, and an empty one restores the behaviour without it.
 */
#include "platform/messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace vx {

namespace {

// A static inside the function is built on first use, so a handler can be set even while other
// global objects are still being initialised. The two functions below work the same way.
HelpHandler &helpHandlerRef()
{
    static HelpHandler h;
    return h;
}
MessageBoxHook &hookRef()
{
    static MessageBoxHook h;
    return h;
}
BeepHook &beepHookRef()
{
    static BeepHook h;
    return h;
}

// A result of mrNone, as Help has, marks a button that does not end the box; EscapeResult passes
// over it. The name is used by ButtonNames, while the box takes its captions from the standard Qt
// button.
struct ButtonInfo {
    MsgButton button;
    const char *name;
    QMessageBox::StandardButton standard;
    int result;
};

// Shown in this order.
constexpr ButtonInfo AllButtons[] = {
    {mbYes, "Yes", QMessageBox::Yes, mrYes},
    {mbNo, "No", QMessageBox::No, mrNo},
    {mbOK, "OK", QMessageBox::Ok, mrOk},
    {mbCancel, "Cancel", QMessageBox::Cancel, mrCancel},
    {mbAbort, "Abort", QMessageBox::Abort, mrAbort},
    {mbRetry, "Retry", QMessageBox::Retry, mrRetry},
    {mbIgnore, "Ignore", QMessageBox::Ignore, mrIgnore},
    {mbAll, "All", QMessageBox::YesToAll, mrAll},
    {mbHelp, "Help", QMessageBox::Help, mrNone},
};

QMessageBox::Icon IconOf(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning: return QMessageBox::Warning;
    case MsgKind::Error: return QMessageBox::Critical;
    case MsgKind::Information: return QMessageBox::Information;
    case MsgKind::Confirmation: return QMessageBox::Question;
    case MsgKind::Custom: break;
    }
    return QMessageBox::NoIcon;
}

// The result Escape gives: Cancel, else No, else OK, else the first button.
int EscapeResult(MsgButtons buttons)
{
    if (buttons & mbCancel)
        return mrCancel;
    if (buttons & mbNo)
        return mrNo;
    if (buttons & mbOK)
        return mrOk;
    // The first button means first in the table: Abort, Retry and Ignore together give mrAbort.
    for (const ButtonInfo &b : AllButtons)
        if ((buttons & b.button) && b.result != mrNone)
            return b.result;
    return mrCancel;
}

// F1 anywhere in the box: a key its buttons do not use comes up to the box.
class HelpKeyFilter : public QObject {
public:
    explicit HelpKeyFilter(int context) : m_context(context) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // F1 with Shift, Ctrl or Alt is not taken and goes on as an ordinary key.
            if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
                InvokeHelp(m_context);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int m_context;
};

} // namespace

// The captions are fixed English words whatever the interface language; a custom box bears the
// application's display name.
QString DefaultCaption(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning: return QStringLiteral("Warning");
    case MsgKind::Error: return QStringLiteral("Error");
    case MsgKind::Information: return QStringLiteral("Information");
    case MsgKind::Confirmation: return QStringLiteral("Confirm");
    case MsgKind::Custom: break;
    }
    return QGuiApplication::applicationDisplayName();
}

// Names come in table order, not in the order the flags were combined: mbCancel with mbYes gives
// "Yes", "Cancel".
QStringList ButtonNames(MsgButtons buttons)
{
    QStringList names;
    for (const ButtonInfo &b : AllButtons)
        if (buttons & b.button)
            names << QLatin1String(b.name);
    return names;
}

int ShowMessageBox(const MessageRequest &request, QWidget *parent)
{
    MessageRequest r = request;
    // Help does not count as a closing button: a request for no buttons gets OK, and one for Help
    // alone gets Help and OK.
    if (!(r.buttons & ~MsgButtons(mbHelp)))
        r.buttons |= mbOK; // a box always has a button that closes it
    // Asked after the buttons are completed, so the hook sees the same set a real box would show.
    // Its answer is returned as it is and no box is created.
    if (hookRef())
        return hookRef()(r);

    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setIcon(IconOf(r.kind));
    box.setWindowTitle(r.caption);
    box.setText(r.text);
    // Markup in the text is shown literally; otherwise Qt could take a message containing "<b>"
    // for rich text.
    box.setTextFormat(Qt::PlainText);

    QAbstractButton *defaultButton = nullptr;
    QAbstractButton *escapeButton = nullptr;
    const int escapeResult = EscapeResult(r.buttons);
    QList<QPair<QAbstractButton *, int>> results;
    for (const ButtonInfo &b : AllButtons) {
        if (!(r.buttons & b.button))
            continue;
        if (b.button == mbHelp) {
            // Help opens the help and leaves the box open.
            QPushButton *help = box.addButton(QMessageBox::Help);
            // Qt connects a box's buttons to its own click handling; dropping those connections
            // keeps a click on Help from going through it.
            QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
            const int context = r.helpContext;
            QObject::connect(help, &QAbstractButton::clicked, &box, [context] { InvokeHelp(context); });
            continue;
        }
        QPushButton *button = box.addButton(b.standard);
        results.append({button, b.result});
        // Yes stands before OK in the table, so it becomes the default when both are present.
        if (!defaultButton && (b.button == mbOK || b.button == mbYes))
            defaultButton = button;
        if (b.result == escapeResult)
            escapeButton = button;
    }
    // Without OK or Yes the first closing button is the default: for Retry and Cancel that is
    // Cancel, which comes earlier in the table.
    if (!defaultButton && !results.isEmpty())
        defaultButton = results.first().first;
    if (defaultButton)
        box.setDefaultButton(qobject_cast<QPushButton *>(defaultButton));
    if (escapeButton)
        box.setEscapeButton(escapeButton);

    HelpKeyFilter f1(r.helpContext);
    // Context 0 means no help topic, so F1 is then left alone. The filter lives on the stack,
    // which is enough because exec() returns before it goes out of scope.
    if (r.helpContext != 0)
        box.installEventFilter(&f1);

    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    for (const auto &p : results)
        if (p.first == clicked)
            return p.second;
    // Reached when the box ended without one of the listed buttons; the caller gets the same
    // answer as for Escape, such as mrCancel for OK and Cancel.
    return escapeResult;
}

int MessageDlg(const QString &text, MsgKind kind, MsgButtons buttons, int helpContext, QWidget *parent)
{
    return ShowMessageBox({kind, DefaultCaption(kind), text, buttons, helpContext}, parent);
}

int MessageBox(const QString &text, const QString &caption, MsgKind kind, MsgButtons buttons, int helpContext,
               QWidget *parent)
{
    return ShowMessageBox({kind, caption, text, buttons, helpContext}, parent);
}

void SetHelpHandler(HelpHandler handler)
{
    helpHandlerRef() = std::move(handler);
}

// Does nothing for context 0 or while no handler is set, so the Help button and F1 may call it
// without checking.
void InvokeHelp(int context)
{
    if (context != 0 && helpHandlerRef())
        helpHandlerRef()(context);
}

void SetMessageBoxHook(MessageBoxHook hook)
{
    hookRef() = std::move(hook);
}

bool HasMessageBoxHook()
{
    return bool(hookRef());
}

// The kind of sound reaches the hook only; the plain application beep is the same for all kinds.
void Beep(BeepSound sound)
{
    if (beepHookRef())
        beepHookRef()(sound);
    else
        QApplication::beep();
}

void SetBeepHook(BeepHook hook)
{
    beepHookRef() = std::move(hook);
}

} // namespace vx
