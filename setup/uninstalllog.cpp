/*
 * Keeps the record of what an install made and stores it as key=value text that the uninstall
 * reads back. StartLog takes over the log of an earlier install, later steps add to the shared
 * object behind CurrentLog, and SaveCurrentLog writes it out whole. TargetDir must be set before
 * any of these, because the log's path is built from it. Lists are stored under numbered keys, and
 * escaping keeps each value on one line.
 */
#include "setup/uninstalllog.h"

#include "setup/setupglobals.h"

#include <QFile>
#include <QSaveFile>
#include <QStringConverter>

#include <map>

namespace setupvx {

namespace {

const QString ProductKey = QStringLiteral("PRODUCT");

void writeList(QString &text, const QString &key, const QStringList &values)
{
    // Numbers run from 1 without gaps, which readList relies on to find the end.
    for (int i = 0; i < values.size(); ++i)
        text += key + QString::number(i + 1) + QLatin1Char('=') + EscapeLogValue(values[i]) + QLatin1Char('\n');
}

QStringList readList(const std::map<QString, QString> &keys, const QString &key)
{
    QStringList values;
    for (int i = 1;; ++i) {
        const auto it = keys.find(key + QString::number(i));
        // The first missing number ends the list: with FILE1, FILE2 and FILE4 present, two values
        // are returned.
        if (it == keys.end())
            return values;
        values << it->second;
    }
}

} // namespace

QString EscapeLogValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        // The backslash is doubled so that a name holding a real backslash and n does not come
        // back as a line break.
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString UnescapeLogValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A lone backslash at the end is kept.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[++i];
        if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else
            out += next;
    }
    return out;
}

UninstallLog::ReadResult UninstallLog::Read(const QString &path, UninstallLog &log)
{
    QFile file(path);
    if (!file.exists())
        return ReadResult::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    const QString text = QString::fromUtf8(file.readAll());

    // Only the keys of the section with the empty name count.
    std::map<QString, QString> keys;
    // Keys before the first section header count as well.
    bool inEmptySection = true;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            inEmptySection = trimmed == QLatin1String("[]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line without a key or with a leading semicolon is skipped.
        if (!inEmptySection || eq <= 0 || trimmed.startsWith(QLatin1Char(';')))
            continue;
        const QString key = line.left(eq).trimmed().toUpper();
        // emplace keeps the first value of a repeated key. The value is not trimmed, so blanks at
        // the ends of a file name survive.
        keys.emplace(key, UnescapeLogValue(line.mid(eq + 1)));
    }

    const auto product = keys.find(ProductKey);
    if (product == keys.end() || product->second != ProductName)
        return ReadResult::Foreign;

    // The caller's log is replaced only from here on; every other result leaves it as it was.
    log = UninstallLog{};
    if (const auto it = keys.find(QStringLiteral("GROUP")); it != keys.end())
        log.Group = it->second;
    if (const auto it = keys.find(QStringLiteral("DIRECTORY")); it != keys.end())
        log.Directory = it->second;
    if (const auto it = keys.find(QStringLiteral("MENU")); it != keys.end())
        log.Menu = it->second;
    log.Dirs = readList(keys, QStringLiteral("DIR"));
    log.Files = readList(keys, QStringLiteral("FILE"));
    log.Entries = readList(keys, QStringLiteral("ENTRY"));
    log.MenuDirs = readList(keys, QStringLiteral("MENUDIR"));
    return ReadResult::Ok;
}

bool UninstallLog::Write(const QString &path) const
{
    QString text = QStringLiteral("[]\n");
    text += QStringLiteral("GROUP=") + EscapeLogValue(Group) + QLatin1Char('\n');
    text += ProductKey + QLatin1Char('=') + ProductName + QLatin1Char('\n');
    writeList(text, QStringLiteral("DIR"), Dirs);
    writeList(text, QStringLiteral("FILE"), Files);
    // Left out when empty, which reads back as empty too.
    if (!Directory.isEmpty())
        text += QStringLiteral("DIRECTORY=") + EscapeLogValue(Directory) + QLatin1Char('\n');
    if (!Menu.isEmpty())
        text += QStringLiteral("MENU=") + EscapeLogValue(Menu) + QLatin1Char('\n');
    writeList(text, QStringLiteral("ENTRY"), Entries);
    writeList(text, QStringLiteral("MENUDIR"), MenuDirs);

    QSaveFile file(path);
    // An earlier log stays whole until commit replaces it, so a failed save does not lose the
    // record.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void UninstallLog::AddFile(const QString &name)
{
    // A repeated install finds its files listed already and must not list them twice.
    if (!Files.contains(name))
        Files << name;
}

void UninstallLog::AddDir(const QString &name)
{
    if (!Dirs.contains(name))
        Dirs << name;
}

UninstallLog &CurrentLog()
{
    static UninstallLog log;
    return log;
}

QString CurrentLogPath()
{
    // Joined without a separator, so TargetDir needs its trailing slash.
    return TargetDir + QLatin1String(UninstallLogName);
}

bool WriteGroupToLog(const QString &name)
{
    // The name stays set in memory even when saving fails.
    CurrentLog().Group = name;
    return SaveCurrentLog();
}

bool StartLog()
{
    // Installing again into the same folder: what an earlier install made is
    // still ours to remove, even where this one stops before reaching it.
    UninstallLog log;
    // A missing, unreadable or foreign log counts as a fresh start, and the save below writes over
    // it.
    if (UninstallLog::Read(CurrentLogPath(), log) != UninstallLog::ReadResult::Ok)
        log = UninstallLog{};
    // Only the group's name is cleared. The menu files recorded before stay listed until
    // CreateMenuGroup records new ones.
    log.Group.clear();
    CurrentLog() = log;
    return SaveCurrentLog();
}

bool SaveCurrentLog()
{
    return CurrentLog().Write(CurrentLogPath());
}

} // namespace setupvx
