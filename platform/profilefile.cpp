/*
 * Turns INI text into ordered lists of lines, one per section, with hash indexes from folded names
 * to positions in those lists. Loading runs from Reload through ReadRegularFile and
 * DecodeProfileText to parse; the integer and Boolean readers and writers go through ReadString
 * and WriteString. Since the indexes hold positions, a removal or an insertion before the end of a
 * list must be followed by a rebuild of its index. Comments and blank lines stay in the lists as
 * raw text, so Text can put them back in place. Writes change memory and set m_modified until
 * UpdateFile has replaced the file.
 */
#include "platform/profilefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx {

// The text is built twice: what() carries it as a standard string, message() as a QString.
ProfileWriteError::ProfileWriteError(const QString &fileName)
    : std::runtime_error(QStringLiteral("Unable to write to %1").arg(fileName).toStdString()),
      m_message(QStringLiteral("Unable to write to %1").arg(fileName)), m_fileName(fileName)
{
}

// Takes a sign, a base prefix, then digits up to the end; one foreign character fails the whole.
// value is set on success only. "-$10" gives base 16, acc 16 and the result -16.
bool ParseProfileInteger(const QString &text, int &value)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    // mid() past the end yields an empty string, so this test needs no bounds check, unlike t[i]
    // below.
    if (t.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        i += 2;
    } else if (i < t.size() && t[i] == QLatin1Char('$')) {
        base = 16;
        i += 1;
    }
    // Empty text, a bare sign or a bare prefix such as "0x" has no digits.
    if (i >= t.size())
        return false;
    quint64 acc = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        int d = -1;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        if (d < 0)
            return false;
        acc = acc * base + quint64(d);
        // Checked after each digit, so acc is below 2^32 before the next multiplication and 64
        // bits cannot overflow, however long the text is.
        if (acc > 0xFFFFFFFFull)
            return false;
    }
    qint64 v;
    if (base == 16) {
        // A hex value fills the 32 bits: 0xFFFFFFFF is -1.
        v = qint64(qint32(quint32(acc)));
    } else {
        v = qint64(acc);
    }
    // Done in 64 bits: "-2147483648" arrives as 2147483648, which has no positive 32-bit form, and
    // becomes the smallest allowed value.
    if (negative)
        v = -v;
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return false;
    value = int(v);
    return true;
}

namespace {

// UTF-8; a file that is no valid UTF-8 was written by the former program in
// the Cyrillic Windows code page, and is read in it.
QString DecodeProfileText(const QByteArray &data)
{
    // Stateless makes a sequence cut off at the end of the data an error instead of holding it
    // back for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(data);
    // The decoding happens when the result is assigned to the QString, so hasError() has to be
    // asked after that.
    if (!utf8.hasError())
        return text;
    QStringDecoder cyrillic("windows-1251");
    if (cyrillic.isValid()) {
        QString alt = cyrillic(data);
        if (!cyrillic.hasError())
            return alt;
    }
    // Neither decoding was free of errors: the UTF-8 one is used, with replacement characters for
    // the bad bytes.
    return text;
}

// The whole content of a regular file.  Anything else of that name (a FIFO,
// a device, a folder) would block or never end: it is opened without
// waiting, looked at, and left unread.
bool ReadRegularFile(const QString &fileName, QByteArray &data)
{
    // O_NOCTTY keeps a terminal of that name from becoming the controlling terminal; O_CLOEXEC
    // keeps the descriptor out of programs started meanwhile.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    // Asks the open descriptor, not the name, so the file checked is the file read even if the
    // name is replaced in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    QFile f;
    // Once this succeeds, f owns the descriptor and closes it on leaving the function.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    data = f.readAll();
    return true;
}

} // namespace

ProfileFile::ProfileFile(const QString &fileName) : m_fileName(fileName)
{
    Reload();
}

// Names compare without regard to case: the maps are keyed by the folded name.
static QString NameKey(const QString &name)
{
    return name.toCaseFolded();
}

// With duplicate keys the first position stays in the index, the same choice parse makes. Non-key
// lines get no entry.
void ProfileFile::Section::reindex()
{
    keys.clear();
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!lines[i].key.isEmpty() && !keys.contains(NameKey(lines[i].key)))
            keys.insert(NameKey(lines[i].key), i);
}

// Needs no test for duplicates: parse and WriteString look a name up before they add a section, so
// folded names are unique.
void ProfileFile::reindexSections()
{
    m_sectionIndex.clear();
    for (qsizetype i = 0; i < m_sections.size(); ++i)
        m_sectionIndex.insert(NameKey(m_sections[i].name), i);
}

// The caller must have found the name absent. The reference points into m_sections and holds until
// that list changes again.
ProfileFile::Section &ProfileFile::addSection(const QString &name)
{
    m_sections.append({name, {}, {}});
    m_sectionIndex.insert(NameKey(name), m_sections.size() - 1);
    return m_sections.last();
}

// Clears everything before reading, so a failed read leaves an empty profile and not the previous
// content.
void ProfileFile::Reload()
{
    m_head.clear();
    m_sections.clear();
    m_sectionIndex.clear();
    m_modified = false;
    QByteArray data;
    if (!ReadRegularFile(m_fileName, data))
        return; // a missing or unreadable file, or no regular file, reads as empty
    // Removed before decoding, so that no decoder can leave the mark in front of the first "[" or
    // key. UpdateFile does not write it back.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    parse(DecodeProfileText(data));
}

// target and targetKeys move together: the list that receives lines and the index belonging to it.
// A section name that comes again continues the first section, so "[a]", "x=1", "[A]", "y=2" ends
// as one section a with x and y.
void ProfileFile::parse(const QString &text)
{
    QList<Line> *target = &m_head;
    QHash<QString, qsizetype> headKeys; // key lines before any section are kept as they are
    QHash<QString, qsizetype> *targetKeys = &headKeys;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString raw = lines[n];
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        // Text ending in a line break splits into one extra empty piece; keeping it would add a
        // blank line at every load and save.
        if (n == lines.size() - 1 && raw.isEmpty())
            break; // the end of the last line
        const QString t = raw.trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            // Without a closing bracket the rest of the line is the name: "[abc" opens abc. Text
            // after the bracket is not stored.
            const qsizetype close = t.indexOf(QLatin1Char(']'));
            const QString name = t.mid(1, close < 0 ? -1 : close - 1).trimmed();
            Section *existing = findSection(name);
            if (!existing)
                existing = &addSection(name);
            // Fetched anew at each header, as adding a section may move the others in memory.
            target = &existing->lines;
            targetKeys = &existing->keys;
            continue;
        }
        // The first sign divides, so "a=b=c" is key a with value "b=c".
        const qsizetype eq = raw.indexOf(QLatin1Char('='));
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || eq < 0 || raw.left(eq).trimmed().isEmpty()) {
            target->append({QString(), QString(), raw});
            continue;
        }
        const QString key = raw.left(eq).trimmed();
        const QString value = raw.mid(eq + 1).trimmed();
        // The first one counts, as with the profile functions.
        const QString folded = NameKey(key);
        // A repeated key is dropped, not kept as raw text, so the next save leaves it out.
        if (targetKeys->contains(folded))
            continue;
        targetKeys->insert(folded, target->size());
        target->append({key, value, QString()});
    }
}

// Null when there is no such section. The pointer is void once a section is added or erased.
ProfileFile::Section *ProfileFile::findSection(const QString &name)
{
    const auto it = m_sectionIndex.constFind(NameKey(name));
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[*it];
}

const ProfileFile::Section *ProfileFile::findSection(const QString &name) const
{
    const auto it = m_sectionIndex.constFind(NameKey(name));
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[*it];
}

const ProfileFile::Line *ProfileFile::findLine(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (!s)
        return nullptr;
    const auto it = s->keys.constFind(NameKey(key));
    return it == s->keys.constEnd() ? nullptr : &s->lines[*it];
}

// Quotes are stripped here and not in parse, so the stored value keeps them for Text. A lone quote
// character is shorter than 2 and stays. The default is returned untouched.
QString ProfileFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Line *l = findLine(section, key);
    if (!l)
        return defaultValue;
    QString v = l->value;
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

// A missing key reads as an empty string, which is no number, so missing and malformed values both
// end in the default.
int ProfileFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    int v = 0;
    if (!ParseProfileInteger(ReadString(section, key, QString()), v))
        return defaultValue;
    return v;
}

// The default travels as 1 or 0, so a text such as "yes" gives defaultValue, not false.
bool ProfileFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void ProfileFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    // Keys and values are single lines.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Blanks at either end, or enclosing quotes, would be lost when read
    // back: such a value is written inside double quotes.
    const bool enclosed =
        v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front();
    // For example 'a' is stored as "'a'"; ReadString takes off the outer pair and returns 'a' with
    // its own quotes.
    if (v != v.trimmed() || enclosed)
        v = QLatin1Char('"') + v + QLatin1Char('"');
    Section *s = findSection(section);
    if (!s)
        s = &addSection(section);
    m_modified = true;
    // Overwriting in place keeps the key's position and spelling, and the index stays valid.
    if (const auto it = s->keys.constFind(NameKey(key)); it != s->keys.constEnd()) {
        s->lines[*it].value = v;
        return;
    }
    // New keys go after the last key of the section, before trailing blank lines.
    qsizetype at = s->lines.size();
    // With lines x=1 and two blank ones, at goes from 3 to 1, and the blanks stay below the new
    // key. A comment line stops the walk.
    while (at > 0 && s->lines[at - 1].key.isEmpty() && s->lines[at - 1].raw.trimmed().isEmpty())
        --at;
    s->lines.insert(at, {key, v, QString()});
    if (at == s->lines.size() - 1)
        s->keys.insert(NameKey(key), at);
    else
        s->reindex();
}

void ProfileFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void ProfileFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Goes backwards so a removal does not shift sections still to be looked at. An absent section
// leaves m_modified alone.
void ProfileFile::EraseSection(const QString &section)
{
    if (!findSection(section))
        return;
    for (qsizetype i = m_sections.size() - 1; i >= 0; --i) {
        if (m_sections[i].name.compare(section, Qt::CaseInsensitive) == 0) {
            m_sections.removeAt(i);
            m_modified = true;
        }
    }
    reindexSections();
}

// The section itself stays, even when its last key goes.
void ProfileFile::DeleteKey(const QString &section, const QString &key)
{
    Section *s = findSection(section);
    if (!s)
        return;
    if (!s->keys.contains(NameKey(key)))
        return;
    for (qsizetype i = s->lines.size() - 1; i >= 0; --i) {
        if (!s->lines[i].key.isEmpty() && s->lines[i].key.compare(key, Qt::CaseInsensitive) == 0) {
            s->lines.removeAt(i);
            m_modified = true;
        }
    }
    s->reindex();
}

bool ProfileFile::SectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool ProfileFile::ValueExists(const QString &section, const QString &key) const
{
    return findLine(section, key) != nullptr;
}

QStringList ProfileFile::ReadSections() const
{
    QStringList names;
    for (const Section &s : m_sections)
        names << s.name;
    return names;
}

// An absent section gives the same empty list as one without keys; SectionExists tells them apart.
QStringList ProfileFile::ReadSection(const QString &section) const
{
    QStringList keys;
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (!l.key.isEmpty())
                keys << l.key;
    return keys;
}

// Key lines are rebuilt as key=value, so blanks around the sign are not kept, while other lines
// come out as read. Line ends are always a single line feed.
QString ProfileFile::Text() const
{
    QString out;
    auto put = [&out](const QList<Line> &lines) {
        for (const Line &l : lines)
            out += (l.key.isEmpty() ? l.raw : l.key + QLatin1Char('=') + l.value) + QLatin1Char('\n');
    };
    put(m_head);
    for (const Section &s : m_sections) {
        // Sets a section off by a blank line unless the text before it already ends in one.
        if (!out.isEmpty() && !out.endsWith(QLatin1String("\n\n")))
            out += QLatin1Char('\n');
        out += QLatin1Char('[') + s.name + QLatin1String("]\n");
        put(s.lines);
    }
    return out;
}

void ProfileFile::UpdateFile()
{
    const QFileInfo info(m_fileName);
    // A file marked read-only is refused even where the file system would
    // let us replace it (the folder is writable, or we run as root).
    if (info.exists() && (!info.isFile() || !info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)))
        throw ProfileWriteError(m_fileName);
    // Writes go to a temporary file that commit() renames over the target, so leaving earlier
    // keeps the old file.
    QSaveFile f(m_fileName);
    if (!f.open(QIODevice::WriteOnly))
        throw ProfileWriteError(m_fileName);
    const QByteArray data = Text().toUtf8();
    if (f.write(data) != data.size()) {
        f.cancelWriting();
        throw ProfileWriteError(m_fileName);
    }
    if (!f.commit())
        throw ProfileWriteError(m_fileName);
    // Reached after a successful commit only: after a throw Modified() still reports the unsaved
    // writes.
    m_modified = false;
}

} // namespace vx
