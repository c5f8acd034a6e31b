/*
 * Asks the user through a Qt message box, or lets an installed hook answer instead. MessageDlg
 * looks for the hook first and touches no window when there is one; otherwise it translates the
 * button bits to Qt buttons, waits for the box and translates the pressed button back. ShowMessage
 * takes the same path, so the hook sees its boxes too.
 */
#include "setup/messages.h"

#include "setup/setupglobals.h"

#include <QApplication>
#include <QGridLayout>
#include <QPushButton>

namespace setupvx {

namespace {

// Room beside a window's caption for the title bar's buttons and icon.
constexpr int CaptionMargin = 120;

MessageHook &hook()
{
    // Starts empty, which means that boxes are shown.
    static MessageHook h;
    return h;
}

struct ButtonInfo {
    int button;
    QMessageBox::StandardButton standard;
};

// Read in both directions: from bit to Qt button when the box is built, and back when it is
// answered.
constexpr ButtonInfo Buttons[] = {
    {mbOK, QMessageBox::Ok},        {mbYes, QMessageBox::Yes},     {mbNo, QMessageBox::No},
    {mbAll, QMessageBox::YesToAll}, {mbAbort, QMessageBox::Abort}, {mbRetry, QMessageBox::Retry},
};

QMessageBox::Icon iconOf(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Information: return QMessageBox::Information;
    case MsgKind::Warning: return QMessageBox::Warning;
    case MsgKind::Confirmation: return QMessageBox::Question;
    case MsgKind::Error: return QMessageBox::Critical;
    case MsgKind::Plain: break;
    }
    return QMessageBox::NoIcon;
}

QString captionOf(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Information: return QStringLiteral("Information");
    case MsgKind::Warning: return QStringLiteral("Warning");
    case MsgKind::Confirmation: return QStringLiteral("Confirm");
    case MsgKind::Error: return QStringLiteral("Error");
    case MsgKind::Plain: break;
    }
    return AppTitle;
}

} // namespace

void SetMessageHook(MessageHook h)
{
    hook() = std::move(h);
}

MsgResult MessageDlg(const QString &text, MsgKind kind, int buttons, int helpContext)
{
    if (hook())
        return hook()(MessageRequest{text, kind, buttons, helpContext});

    QMessageBox box(iconOf(kind), captionOf(kind), text, QMessageBox::NoButton, QApplication::activeWindow());
    for (const ButtonInfo &b : Buttons) {
        // The bits combine: mbYes | mbNo is 6 and adds two buttons.
        if (buttons & b.button) {
            QPushButton *pushed = box.addButton(b.standard);
            // Only the label changes; the button is still YesToAll and maps back to mbAll.
            if (b.button == mbAll)
                pushed->setText(QStringLiteral("&All"));
        }
    }
    // A box of a short text is made wide enough for its caption, which the
    // window manager would cut otherwise.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        QFont title = box.font();
        title.setBold(true);
        const int captionWidth = QFontMetrics(title).horizontalAdvance(box.windowTitle());
        // An invisible row across all columns forces the width: a caption of 200 pixels asks for
        // 320.
        grid->addItem(new QSpacerItem(captionWidth + CaptionMargin, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
    const auto pressed = box.standardButton(box.clickedButton());
    for (const ButtonInfo &b : Buttons)
        if (b.standard == pressed && (buttons & b.button))
            return b.button;
    return 0;
}

void ShowMessage(const QString &text)
{
    MessageDlg(text, MsgKind::Plain, mbOK, 0);
}

} // namespace setupvx
