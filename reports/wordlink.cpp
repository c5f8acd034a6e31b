#include "reports/wordlink.h"

#include "engine/fonts.h"
#include "engine/helpers.h"
#include "platform/wordbasic.h"

#include <optional>

namespace vx {

QString WordPath;

namespace {

std::optional<QStringList> Commands;
bool LookupPending = true;
bool LookupAnswer = false;
WordServer Server;

class InterpreterConversation : public WordConversation {
public:
    bool ExecuteMacro(const QString &macro) override { return wordbasic::WordBasicServer().Execute(macro); }
};

bool ServerInstalled()
{
    return Server.installed ? Server.installed() : true;
}

std::unique_ptr<WordConversation> Connect()
{
    if (Server.connect)
        return Server.connect();
    // The cut measures its texts in the fonts the program shows those faces in.
    wordbasic::WordBasicServer().SetFontFamilyResolver(&SubstituteFontFamily);
    return std::make_unique<InterpreterConversation>();
}

// The joined text is built in the shared buffer, which grows for a command
// that would not fit: a command is never cut.
void AppendToBuffer(const QString &command)
{
    if (TextBuffer.Room() < command.size())
        TextBuffer.SetCapacity(TextBuffer.Length() + command.size());
    TextBuffer.Append(command);
}

} // namespace

void InitWordDde()
{
    Commands.reset();
    LookupPending = true;
    LookupAnswer = false;
}

bool FindWordPath()
{
    if (!ServerInstalled())
        return false;
    WordPath = wordbasic::WordBasicServerName();
    return !WordPath.isEmpty();
}

bool WordAvailable()
{
    if (LookupPending) {
        LookupPending = false;
        LookupAnswer = FindWordPath();
    }
    return LookupAnswer;
}

void ClearWordCommands()
{
    if (Commands)
        Commands->clear();
    else
        Commands.emplace();
}

void AddWordCommand(const QString &command)
{
    if (!Commands)
        ClearWordCommands();
    Commands->append(command);
}

bool SendWordCommands()
{
    if (!WordAvailable())
        return false;
    std::unique_ptr<WordConversation> conversation = Connect();
    if (!conversation)
        return false;
    // The buffer is left empty, at its usual size, on every way out.
    struct BufferReset {
        ~BufferReset()
        {
            TextBuffer.Clear();
            TextBuffer.SetCapacity(TTextBuffer::DefaultCapacity);
        }
    } reset;
    TextBuffer.Clear();
    qsizetype pending = 0;
    const QStringList commands = Commands ? *Commands : QStringList();
    for (const QString &command : commands) {
        AppendToBuffer(command);
        pending += command.size();
        if (pending > WordMacroThreshold) {
            if (!conversation->ExecuteMacro(TextBuffer.Text()))
                return false; // the list keeps every command
            TextBuffer.Clear();
            pending = 0;
        }
    }
    const bool result = conversation->ExecuteMacro(TextBuffer.Text());
    if (result && Commands)
        Commands->clear();
    return result;
}

void FreeWordCommands()
{
    Commands.reset();
}

const QStringList *WordCommands()
{
    return Commands ? &*Commands : nullptr;
}

void SetWordServer(WordServer server)
{
    Server = std::move(server);
}

} // namespace vx
