#pragma once
// An in-process interpreter of the few WordBasic statements the program sends
// to a word processor: it builds documents in memory and its EditCut puts the
// cut document on the clipboard as RTF (text/rtf and application/rtf), HTML
// and plain text, so word processors here paste a real table.
//
// A macro text is a row of statements, each in square brackets:
//     [Name]  [Name arg, arg]  [Name .Option=value, .Flag]
// Values are numbers, quoted texts (no escapes inside; a double quote always
// ends the text) and Chr$(n), joined with "+".  Square brackets, commas and
// line ends inside quotes are text.  The statements:
//     FileNew, FileClose 2, Insert text, Font name[, size],
//     FormatParagraph .Alignment=0..3, EditBookMark .Name=text, .Add|.Goto|.Delete,
//     EndOfDocument [0|1], TextToTable .ConvertFrom=0..2,
//     TableAutoFormat .Borders=0|1, .AutoFit=0|1,
//     FormatBordersAndShading .TopBorder .LeftBorder .BottomBorder .RightBorder
//         .HorizBorder .VertBorder (0..11) with .TopColor .. .VertColor (0..16),
//     TableSelectTable, StartOfRow, StartOfColumn, TableSelectRow, NextCell,
//     Subscript [0|1], EditSelectAll, EditCut,
//     FormatFont .Bold .Underline .Italic .Strikethrough (0|1) .Color (0..16)
//         .Points .Font.
// Anything else (another statement or option, a value of the wrong kind, an
// unbalanced quote or bracket) is a syntax error: nothing of that macro runs.
// A statement that cannot run (no document, not in a table, a limit reached)
// stops the macro there; what ran before stays done.  Every run is linear in
// the macro's length and bounded in work, whatever it is fed.

#include "platform/wordbasicdocument.h"
#include "platform/wordbasicformats.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace vx::wordbasic {

// One parsed statement.
struct Value {
    bool isText = false;
    QString text;
    double number = 0;
    bool given = true; // false for a flag option such as .Add
};
struct Statement {
    QString name; // as spelled in the macro
    std::vector<Value> positional;
    std::vector<std::pair<QString, Value>> named; // option names without the dot
};

// Parses a macro text; false with `error` set on a syntax error.  `work`,
// when given, adds the steps the parsing took.
bool ParseMacro(const QString &macro, std::vector<Statement> &statements, QString &error, qint64 *work = nullptr);

// What the last EditCut put on the clipboard.
struct ClipboardContent {
    QByteArray rtf;
    QString html;
    QString plain;
};

class Interpreter {
public:
    // Work allowed to one macro (characters and cells touched).
    static constexpr qint64 WorkBudget = 20'000'000;
    // Documents kept open at most; a new one beyond closes the oldest.
    static constexpr size_t MaxOpenDocuments = 16;

    // Runs a macro text; true when every statement of it ran.
    bool Execute(const QString &macro);
    QString LastError() const { return m_error; }
    // The work the last macro took, its parsing included: the figure the
    // budget is held against, which grows in step with what the macro asks.
    qint64 LastWork() const { return m_work; }
    // Where the cut measures its texts: the family that shows a face name
    // (the face itself when none is set).
    void SetFontFamilyResolver(FontFamilyResolver fonts) { m_fonts = std::move(fonts); }

    // The active document (the last one opened and not closed), or null.
    const Document *ActiveDocument() const;
    int OpenDocuments() const { return int(m_documents.size()); }
    const ClipboardContent &LastCut() const { return m_cut; }
    // Whether EditCut also hands its content to the system clipboard (on).
    void SetUseSystemClipboard(bool on) { m_systemClipboard = on; }

private:
    void run(const Statement &s);
    Document &active(const Statement &s);

    std::vector<std::unique_ptr<Document>> m_documents;
    ClipboardContent m_cut;
    QString m_error;
    qint64 m_work = 0;
    bool m_systemClipboard = true;
    FontFamilyResolver m_fonts;
};

// The one interpreter of the program, as the word processor is one program.
Interpreter &WordBasicServer();
// The name it answers to where a word processor's program file is asked for.
QString WordBasicServerName();

} // namespace vx::wordbasic
