#pragma once
// Message boxes of the setup program: a question with its buttons, and the
// plain box with the title and one OK button. Tests answer them through the
// hook, so every way through the setup runs without a screen.

#include <QMessageBox>
#include <QString>

#include <functional>

namespace setupvx {

enum class MsgKind { Information, Warning, Confirmation, Error, Plain };

enum MsgButton {
    mbOK = 1,
    mbYes = 2,
    mbNo = 4,
    mbAll = 8,
    mbAbort = 16,
    mbRetry = 32,
};

// What a box answers: the button pressed, or 0 when it was closed otherwise.
using MsgResult = int;

struct MessageRequest {
    QString text;
    MsgKind kind;
    int buttons;
    int helpContext;
};

// When set, boxes are not shown: the hook answers them instead.
using MessageHook = std::function<MsgResult(const MessageRequest &)>;
void SetMessageHook(MessageHook hook);

MsgResult MessageDlg(const QString &text, MsgKind kind, int buttons, int helpContext);
// The application title as caption, the text and one OK button.
void ShowMessage(const QString &text);

} // namespace setupvx
