#include "platform/wordbasic.h"

#include "platform/wordbasicformats.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSet>

#include <cmath>

namespace vx::wordbasic {

namespace {

// ---- Parsing ---------------------------------------------------------------

class Parser {
public:
    Parser(QStringView text, qint64 *work) : m_t(text), m_work(work) {}

    bool parse(std::vector<Statement> &out, QString &error)
    {
        try {
            while (true) {
                skipSpace(true);
                if (m_i >= m_t.size())
                    return true;
                if (m_t[m_i] != u'[')
                    fail(QStringLiteral("\"[\" expected"));
                ++m_i;
                out.push_back(statement());
            }
        } catch (const WordBasicError &e) {
            error = e.message();
            out.clear();
            return false;
        }
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        throw WordBasicError(QStringLiteral("Syntax error at character %1: %2").arg(m_i + 1).arg(what));
    }

    bool at(char16_t c) const { return m_i < m_t.size() && m_t[m_i] == c; }

    void skipSpace(bool lineEnds = false)
    {
        while (m_i < m_t.size()) {
            const char16_t c = m_t[m_i].unicode();
            if (c == u' ' || c == u'\t' || (lineEnds && (c == u'\r' || c == u'\n')))
                ++m_i;
            else
                break;
        }
    }

    static bool isNameChar(QChar c) { return (c.unicode() < 128 && c.isLetterOrNumber()) || c == u'_' || c == u'$'; }

    QString name()
    {
        const qsizetype from = m_i;
        while (m_i < m_t.size() && isNameChar(m_t[m_i]))
            ++m_i;
        if (m_i == from)
            fail(QStringLiteral("a name expected"));
        return m_t.mid(from, m_i - from).toString();
    }

    Statement statement()
    {
        skipSpace();
        Statement s;
        QSet<QString> options; // lower case, to find one given twice
        s.name = name();
        if (!at(u' ') && !at(u'\t') && !at(u']'))
            fail(QStringLiteral("a blank or \"]\" expected after %1").arg(s.name));
        skipSpace();
        if (at(u']')) {
            ++m_i;
            return s;
        }
        while (true) {
            skipSpace();
            if (at(u'.')) {
                ++m_i;
                const QString option = name();
                if (m_work)
                    ++*m_work;
                const qsizetype known = options.size();
                options.insert(option.toLower());
                if (options.size() == known)
                    fail(QStringLiteral(".%1 given twice").arg(option));
                skipSpace();
                Value v;
                if (at(u'=')) {
                    ++m_i;
                    v = expression();
                } else {
                    v.given = false;
                }
                s.named.emplace_back(option, v);
            } else {
                if (!s.named.empty())
                    fail(QStringLiteral("a value after the named options"));
                s.positional.push_back(expression());
            }
            skipSpace();
            if (at(u',')) {
                ++m_i;
                continue;
            }
            if (at(u']')) {
                ++m_i;
                return s;
            }
            fail(m_i >= m_t.size() ? QStringLiteral("\"]\" missing") : QStringLiteral("\",\" or \"]\" expected"));
        }
    }

    Value expression()
    {
        Value v = term();
        while (true) {
            skipSpace();
            if (!at(u'+'))
                return v;
            ++m_i;
            skipSpace();
            const Value next = term();
            if (next.isText != v.isText)
                fail(QStringLiteral("a text and a number joined"));
            if (v.isText)
                v.text += next.text;
            else
                v.number += next.number;
        }
    }

    Value term()
    {
        Value v;
        if (at(u'"')) {
            const qsizetype close = m_t.indexOf(u'"', m_i + 1);
            if (close < 0)
                fail(QStringLiteral("the quoted text is not closed"));
            v.isText = true;
            v.text = m_t.mid(m_i + 1, close - m_i - 1).toString();
            m_i = close + 1;
            return v;
        }
        if (m_t.mid(m_i).startsWith(u"chr$", Qt::CaseInsensitive)) {
            m_i += 4;
            skipSpace();
            if (!at(u'('))
                fail(QStringLiteral("\"(\" expected after Chr$"));
            ++m_i;
            skipSpace();
            const double code = number(false);
            skipSpace();
            if (!at(u')'))
                fail(QStringLiteral("\")\" expected"));
            ++m_i;
            if (code < 0 || code > 255 || code != std::floor(code))
                fail(QStringLiteral("Chr$ takes a character code from 0 to 255"));
            v.isText = true;
            v.text = QString(QChar(char16_t(code)));
            return v;
        }
        v.number = number(true);
        return v;
    }

    double number(bool sign)
    {
        const qsizetype from = m_i;
        if (sign && at(u'-'))
            ++m_i;
        const qsizetype digits = m_i;
        while (m_i < m_t.size() && m_t[m_i].unicode() >= u'0' && m_t[m_i].unicode() <= u'9')
            ++m_i;
        if (at(u'.')) {
            ++m_i;
            while (m_i < m_t.size() && m_t[m_i].unicode() >= u'0' && m_t[m_i].unicode() <= u'9')
                ++m_i;
        }
        if (m_i == digits || (m_i == digits + 1 && m_t[digits] == u'.'))
            fail(QStringLiteral("a value expected"));
        if (m_i - from > 30)
            fail(QStringLiteral("a number too long"));
        return m_t.mid(from, m_i - from).toString().toDouble();
    }

    QStringView m_t;
    qsizetype m_i = 0;
    qint64 *m_work;
};

// ---- What each statement accepts ------------------------------------------

enum class Kind { Number, Text, Flag };

struct Arg {
    const char *name; // option name; nullptr for a positional value
    Kind kind;
    double min, max;
    bool whole; // a whole number
};

struct Syntax {
    const char *name;
    int minPositional;
    std::vector<Arg> args; // positional first, then options
};

const std::vector<Syntax> &Syntaxes()
{
    auto bit = [](const char *n) { return Arg{n, Kind::Number, 0, 1, true}; };
    auto colour = [](const char *n) { return Arg{n, Kind::Number, 0, ColorCount, true}; };
    auto line = [](const char *n) { return Arg{n, Kind::Number, 0, 11, true}; };
    static const std::vector<Syntax> syntaxes = {
        {"FileNew", 0, {}},
        {"FileClose", 0, {Arg{nullptr, Kind::Number, 0, 2, true}}},
        {"Insert", 1, {Arg{nullptr, Kind::Text, 0, 0, false}}},
        {"Font", 1, {Arg{nullptr, Kind::Text, 0, 0, false}, Arg{nullptr, Kind::Number, 1, 1638, false}}},
        {"FormatParagraph", 0, {Arg{"Alignment", Kind::Number, 0, 3, true}}},
        {"EditBookMark",
         0,
         {Arg{"Name", Kind::Text, 0, 0, false}, Arg{"Add", Kind::Flag, 0, 0, false},
          Arg{"Goto", Kind::Flag, 0, 0, false}, Arg{"Delete", Kind::Flag, 0, 0, false}}},
        {"EndOfDocument", 0, {Arg{nullptr, Kind::Number, 0, 1, true}}},
        {"TextToTable", 0, {Arg{"ConvertFrom", Kind::Number, 0, 2, true}}},
        {"TableAutoFormat", 0, {bit("Borders"), bit("AutoFit")}},
        {"FormatBordersAndShading",
         0,
         {line("TopBorder"), line("LeftBorder"), line("BottomBorder"), line("RightBorder"), line("HorizBorder"),
          line("VertBorder"), colour("TopColor"), colour("LeftColor"), colour("BottomColor"), colour("RightColor"),
          colour("HorizColor"), colour("VertColor")}},
        {"TableSelectTable", 0, {}},
        {"StartOfRow", 0, {Arg{nullptr, Kind::Number, 0, 0, true}}},
        {"StartOfColumn", 0, {Arg{nullptr, Kind::Number, 0, 0, true}}},
        {"TableSelectRow", 0, {}},
        {"NextCell", 0, {}},
        {"Subscript", 0, {bit(nullptr)}},
        {"EditSelectAll", 0, {}},
        {"FormatFont",
         0,
         {bit("Bold"), bit("Underline"), bit("Italic"), bit("Strikethrough"), colour("Color"),
          Arg{"Points", Kind::Number, 1, 1638, false}, Arg{"Font", Kind::Text, 0, 0, false}}},
        {"EditCut", 0, {}},
    };
    return syntaxes;
}

const Syntax *FindSyntax(const QString &name)
{
    for (const Syntax &s : Syntaxes())
        if (name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

void CheckValue(const Statement &st, const Arg &a, const Value &v, const QString &what)
{
    auto bad = [&](const QString &why) { throw WordBasicError(QStringLiteral("%1: %2 %3").arg(st.name, what, why)); };
    switch (a.kind) {
    case Kind::Flag:
        if (v.given)
            bad(QStringLiteral("takes no value"));
        return;
    case Kind::Text:
        if (!v.given || !v.isText)
            bad(QStringLiteral("needs a text"));
        return;
    case Kind::Number:
        if (!v.given || v.isText)
            bad(QStringLiteral("needs a number"));
        if (v.number < a.min || v.number > a.max || (a.whole && v.number != std::floor(v.number)))
            bad(QStringLiteral("is out of range"));
        return;
    }
}

// Checks a statement against what it accepts; throws on anything else.
void Check(const Statement &st)
{
    const Syntax *syntax = FindSyntax(st.name);
    if (!syntax)
        throw WordBasicError(QStringLiteral("Unknown statement %1").arg(st.name));
    std::vector<const Arg *> positional;
    for (const Arg &a : syntax->args)
        if (!a.name)
            positional.push_back(&a);
    if (int(st.positional.size()) < syntax->minPositional || st.positional.size() > positional.size())
        throw WordBasicError(QStringLiteral("%1: wrong number of values").arg(st.name));
    for (size_t i = 0; i < st.positional.size(); ++i)
        CheckValue(st, *positional[i], st.positional[i], QStringLiteral("value %1").arg(i + 1));
    for (const auto &[name, value] : st.named) {
        const Arg *found = nullptr;
        for (const Arg &a : syntax->args)
            if (a.name && name.compare(QLatin1String(a.name), Qt::CaseInsensitive) == 0)
                found = &a;
        if (!found)
            throw WordBasicError(QStringLiteral("%1 has no option .%2").arg(st.name, name));
        CheckValue(st, *found, value, QStringLiteral(".") + name);
    }
}

bool Is(const Statement &s, const char *name)
{
    return s.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

const Value *Option(const Statement &s, const char *name)
{
    for (const auto &[n, v] : s.named)
        if (n.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

int IntOption(const Statement &s, const char *name, int absent = -1)
{
    const Value *v = Option(s, name);
    return v ? int(v->number) : absent;
}

int IntPositional(const Statement &s, size_t i, int absent)
{
    return i < s.positional.size() ? int(s.positional[i].number) : absent;
}

} // namespace

bool ParseMacro(const QString &macro, std::vector<Statement> &statements, QString &error, qint64 *work)
{
    statements.clear();
    if (!Parser(macro, work).parse(statements, error))
        return false;
    try {
        for (const Statement &s : statements)
            Check(s);
    } catch (const WordBasicError &e) {
        error = e.message();
        statements.clear();
        return false;
    }
    return true;
}

// ---- Running ---------------------------------------------------------------

const Document *Interpreter::ActiveDocument() const
{
    return m_documents.empty() ? nullptr : m_documents.back().get();
}

Document &Interpreter::active(const Statement &s)
{
    if (m_documents.empty())
        throw WordBasicError(QStringLiteral("%1: no document is open").arg(s.name));
    return *m_documents.back();
}

bool Interpreter::Execute(const QString &macro)
{
    m_error.clear();
    m_work = 0;
    std::vector<Statement> statements;
    if (!ParseMacro(macro, statements, m_error, &m_work))
        return false;
    try {
        for (const Statement &s : statements) {
            ++m_work;
            run(s);
            if (m_work > WorkBudget)
                throw WordBasicError(QStringLiteral("The macro does too much work and was stopped"));
        }
    } catch (const WordBasicError &e) {
        m_error = e.message();
        return false;
    } catch (const std::bad_alloc &) {
        m_error = QStringLiteral("Out of memory");
        return false;
    }
    return true;
}

void Interpreter::run(const Statement &s)
{
    if (Is(s, "FileNew")) {
        // Documents left open by macros that failed half-way can never be
        // seen or saved here; past a few the oldest of them goes.
        if (m_documents.size() >= MaxOpenDocuments)
            m_documents.erase(m_documents.begin());
        m_documents.push_back(std::make_unique<Document>());
        return;
    }
    Document &doc = active(s);
    doc.setWorkCounter(&m_work);
    if (Is(s, "FileClose")) {
        if (IntPositional(s, 0, 0) != 2)
            throw WordBasicError(QStringLiteral("FileClose: documents can only be closed without saving (2)"));
        m_documents.pop_back();
    } else if (Is(s, "Insert")) {
        doc.insertText(s.positional[0].text);
    } else if (Is(s, "Font")) {
        FormatRequest r;
        r.fontName = s.positional[0].text;
        if (r.fontName.trimmed().isEmpty())
            throw WordBasicError(QStringLiteral("Font: a font name is needed"));
        if (s.positional.size() > 1)
            r.halfPoints = int(std::lround(s.positional[1].number * 2));
        doc.setFormat(r);
    } else if (Is(s, "FormatParagraph")) {
        if (const Value *a = Option(s, "Alignment"))
            doc.setAlignment(int(a->number));
    } else if (Is(s, "EditBookMark")) {
        const Value *name = Option(s, "Name");
        if (!name || name->text.isEmpty())
            throw WordBasicError(QStringLiteral("EditBookMark: a name is needed"));
        const int actions = (Option(s, "Add") ? 1 : 0) + (Option(s, "Goto") ? 1 : 0) + (Option(s, "Delete") ? 1 : 0);
        if (actions > 1)
            throw WordBasicError(QStringLiteral("EditBookMark: .Add, .Goto and .Delete exclude each other"));
        if (Option(s, "Goto"))
            doc.gotoBookmark(name->text);
        else if (Option(s, "Delete"))
            doc.deleteBookmark(name->text);
        else
            doc.addBookmark(name->text);
    } else if (Is(s, "EndOfDocument")) {
        doc.endOfDocument(IntPositional(s, 0, 0) == 1);
    } else if (Is(s, "TextToTable")) {
        static const QChar separators[] = {QChar(), QChar(u'\t'), QChar(u',')};
        doc.textToTable(separators[IntOption(s, "ConvertFrom", 1)]);
    } else if (Is(s, "TableAutoFormat")) {
        doc.autoFormatTable(IntOption(s, "Borders"), IntOption(s, "AutoFit"));
    } else if (Is(s, "FormatBordersAndShading")) {
        static const std::pair<const char *, int BorderRequest::*> options[] = {
            {"TopBorder", &BorderRequest::top},           {"LeftBorder", &BorderRequest::left},
            {"BottomBorder", &BorderRequest::bottom},     {"RightBorder", &BorderRequest::right},
            {"HorizBorder", &BorderRequest::horiz},       {"VertBorder", &BorderRequest::vert},
            {"TopColor", &BorderRequest::topColor},       {"LeftColor", &BorderRequest::leftColor},
            {"BottomColor", &BorderRequest::bottomColor}, {"RightColor", &BorderRequest::rightColor},
            {"HorizColor", &BorderRequest::horizColor},   {"VertColor", &BorderRequest::vertColor},
        };
        BorderRequest r;
        for (const auto &[name, member] : options)
            r.*member = IntOption(s, name);
        doc.formatBorders(r);
    } else if (Is(s, "TableSelectTable")) {
        doc.selectTable();
    } else if (Is(s, "StartOfRow")) {
        doc.startOfRow();
    } else if (Is(s, "StartOfColumn")) {
        doc.startOfColumn();
    } else if (Is(s, "TableSelectRow")) {
        doc.selectRow();
    } else if (Is(s, "NextCell")) {
        doc.nextCell();
    } else if (Is(s, "Subscript")) {
        FormatRequest r;
        r.subscript = s.positional.empty() ? (doc.typingFormat().subscript ? 0 : 1) : IntPositional(s, 0, 0);
        doc.setFormat(r);
    } else if (Is(s, "EditSelectAll")) {
        doc.selectAll();
    } else if (Is(s, "FormatFont")) {
        static const std::pair<const char *, int FormatRequest::*> options[] = {
            {"Bold", &FormatRequest::bold},     {"Underline", &FormatRequest::underline},
            {"Italic", &FormatRequest::italic}, {"Strikethrough", &FormatRequest::strike},
            {"Color", &FormatRequest::color},
        };
        FormatRequest r;
        for (const auto &[name, member] : options)
            r.*member = IntOption(s, name);
        if (const Value *p = Option(s, "Points"))
            r.halfPoints = int(std::lround(p->number * 2));
        if (const Value *f = Option(s, "Font"))
            r.fontName = f->text;
        doc.setFormat(r);
    } else if (Is(s, "EditCut")) {
        const Fragment cut = doc.cut();
        m_work += 16;
        m_cut.rtf = ToRtf(cut, m_fonts, &m_work);
        m_cut.html = ToHtml(cut, m_fonts, &m_work);
        m_cut.plain = ToPlainText(cut);
        if (m_systemClipboard && qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            auto *data = new QMimeData;
            data->setData(QStringLiteral("text/rtf"), m_cut.rtf);
            data->setData(QStringLiteral("application/rtf"), m_cut.rtf);
            data->setHtml(m_cut.html);
            data->setText(m_cut.plain);
            QGuiApplication::clipboard()->setMimeData(data);
        }
    } else {
        throw WordBasicError(QStringLiteral("Unknown statement %1").arg(s.name));
    }
}

Interpreter &WordBasicServer()
{
    static Interpreter server;
    return server;
}

QString WordBasicServerName()
{
    return QStringLiteral("WordBasic interpreter (built in)");
}

} // namespace vx::wordbasic
