#pragma once
// Message boxes of the program: a kind (icon and default caption), a set of
// buttons, a caption, a text and a help context.  F1 or a Help button asks the
// help handler the program installs for that context while the box stays open.
// Tests install a hook that sees every request and answers it, so no box is
// ever shown to them.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace vx {

enum class MsgKind { Warning, Error, Information, Confirmation, Custom };
inline constexpr MsgKind mtWarning = MsgKind::Warning;
inline constexpr MsgKind mtError = MsgKind::Error;
inline constexpr MsgKind mtInformation = MsgKind::Information;
inline constexpr MsgKind mtConfirmation = MsgKind::Confirmation;
inline constexpr MsgKind mtCustom = MsgKind::Custom;

enum MsgButton : unsigned {
    mbYes = 0x001,
    mbNo = 0x002,
    mbOK = 0x004,
    mbCancel = 0x008,
    mbHelp = 0x010,
    mbAbort = 0x020,
    mbRetry = 0x040,
    mbIgnore = 0x080,
    mbAll = 0x100,
};
using MsgButtons = unsigned;
inline constexpr MsgButtons mbOKCancel = mbOK | mbCancel;
inline constexpr MsgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
inline constexpr MsgButtons mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;

// What a box answers: the button that closed it.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
};

struct MessageRequest {
    MsgKind kind = MsgKind::Information;
    QString caption;
    QString text;
    MsgButtons buttons = mbOK;
    int helpContext = 0; // 0: no help for this box
};

// Default caption of a kind: "Warning", "Error", "Information", "Confirm";
// the application's display name for a custom box.
QString DefaultCaption(MsgKind kind);
// The buttons of a set in the order they are shown.
QStringList ButtonNames(MsgButtons buttons);

// Shows the box modally (or hands it to the hook) and returns the result of
// the button that closed it; closing with Escape gives the Cancel, No or OK
// result, whichever the box has first.
int ShowMessageBox(const MessageRequest &request, QWidget *parent = nullptr);
// The common form: caption by kind.
int MessageDlg(const QString &text, MsgKind kind, MsgButtons buttons, int helpContext, QWidget *parent = nullptr);
// A box with an explicit caption.
int MessageBox(const QString &text, const QString &caption, MsgKind kind, MsgButtons buttons, int helpContext = 0,
               QWidget *parent = nullptr);

// Help: the program installs the handler that opens its help at a context.
using HelpHandler = std::function<void(int context)>;
void SetHelpHandler(HelpHandler handler);
// Calls the installed handler (nothing when none is installed or context is 0).
void InvokeHelp(int context);

// Tests: every box goes to the hook instead of the screen; its answer is the
// box's result.  An empty hook shows real boxes again.
using MessageBoxHook = std::function<int(const MessageRequest &)>;
void SetMessageBoxHook(MessageBoxHook hook);
bool HasMessageBoxHook();

// The default beep (QApplication::beep).  Tests may watch beeps through a hook.
enum class BeepSound { Default, Question, Exclamation, Stop, Information };
void Beep(BeepSound sound = BeepSound::Default);
using BeepHook = std::function<void(BeepSound)>;
void SetBeepHook(BeepHook hook);

} // namespace vx
