#pragma once
// The link to the word processor: a list of pending WordBasic command texts,
// sent in one conversation as macro texts of whole commands.  The commands are
// joined and sent as one macro as soon as the joined text is longer than 100
// characters; the rest goes at the end.  What receives them is the built-in
// WordBasic interpreter; a send succeeds only when every macro was executed.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vx {

// Name of the word processor found by the lookup; empty until it found one.
extern QString WordPath;

// The send threshold: the joined text goes out once it is longer than this.
inline constexpr int WordMacroThreshold = 100;

// Start-up: no command list, the word processor not yet looked up.
void InitWordDde();
// Looks the word processor up: whether the interpreter is there.
bool FindWordPath();
// Whether a word processor was found; looks it up on the first call only.
bool WordAvailable();

void ClearWordCommands();
// Appends a command (never cut, whatever its length).
void AddWordCommand(const QString &command);
// Sends the whole list; true when every macro was executed, and the list is
// then empty; on failure the list is left as it was.
bool SendWordCommands();
void FreeWordCommands();

// The pending commands; null while the list does not exist.
const QStringList *WordCommands();

// One conversation with the word processor.
class WordConversation {
public:
    virtual ~WordConversation() = default;
    // Runs one macro text; true when it was executed.
    virtual bool ExecuteMacro(const QString &macro) = 0;
};

// What the link talks to: whether it is installed, and a way to open a
// conversation (null when the word processor does not answer).
struct WordServer {
    std::function<bool()> installed;
    std::function<std::unique_ptr<WordConversation>()> connect;
};
// Tests put another server in place; an empty one restores the interpreter.
// The lookup is not repeated: call InitWordDde to look again.
void SetWordServer(WordServer server);

} // namespace vx
