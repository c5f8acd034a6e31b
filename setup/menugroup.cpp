#include "setup/menugroup.h"

#include "setup/installfiles.h"
#include "setup/setupglobals.h"
#include "setup/uninstalllog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace setupvx {

namespace {

const QString FilePrefix = QStringLiteral("vobrenix-");
const QString DesktopSuffix = QStringLiteral(".desktop");
const QString DirectorySuffix = QStringLiteral(".directory");
const QString MenuSuffix = QStringLiteral(".menu");

QString homeBased(const char *variable, const QString &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + QLatin1Char('/') + fallback;
}

QString dataHome()
{
    return homeBased("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString configHome()
{
    return homeBased("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

// Reverses the string escapes of a desktop entry value.
QString unescapeDesktopString(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        switch (value[++i].unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        default: out += value[i]; break;
        }
    }
    return out;
}

// The untranslated Name of a .directory file; empty when it has none.
QString directoryName(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool inEntry = false;
    for (QString line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line.trimmed() == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed() == QLatin1String("Name"))
            return unescapeDesktopString(line.mid(eq + 1).trimmed());
    }
    return {};
}

// The .directory file (plain name) of an existing group of that name.
QString existingDirectoryOf(const QString &group)
{
    const QDir dir(DirectoriesFolder());
    const QStringList files =
        dir.entryList({QStringLiteral("*") + DirectorySuffix}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        if (directoryName(dir.filePath(f)) == group)
            return f;
    return {};
}

// The <Name> of a merged menu that shows the given .directory file, so that
// our entries join that menu instead of making a second one with its title.
QString menuNameShowing(const QString &directoryFile)
{
    const QDir dir(MergedMenusFolder());
    for (const QString &f : dir.entryList({QStringLiteral("*") + MenuSuffix}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&file);
        xml.setNamespaceProcessing(false);
        QStringList names;      // the <Name> of each open <Menu>
        QList<bool> shows;      // whether that <Menu> names the directory
        while (!xml.atEnd() && !xml.hasError()) {
            xml.readNext();
            if (xml.isStartElement()) {
                if (xml.name() == QLatin1String("Menu")) {
                    names << QString();
                    shows << false;
                } else if (xml.name() == QLatin1String("Name") && !names.isEmpty()) {
                    names.last() = xml.readElementText().trimmed();
                } else if (xml.name() == QLatin1String("Directory") && !shows.isEmpty()) {
                    shows.last() = xml.readElementText().trimmed() == directoryFile;
                }
            } else if (xml.isEndElement() && xml.name() == QLatin1String("Menu") && !names.isEmpty()) {
                const QString name = names.takeLast();
                if (shows.takeLast() && !name.isEmpty() && names.size() == 1)
                    return name;
            }
        }
    }
    return {};
}

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QByteArray desktopEntry(const QString &name, const QStringList &exec, const QString &folder)
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    text += QStringLiteral("Name=") + EscapeDesktopString(name) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + ExecValue(exec) + QLatin1Char('\n');
    text += QStringLiteral("Path=") + EscapeDesktopString(folder) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    return text.toUtf8();
}

QByteArray directoryEntry(const QString &group)
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Directory\nVersion=1.0\n");
    text += QStringLiteral("Name=") + EscapeDesktopString(group) + QLatin1Char('\n');
    return text.toUtf8();
}

QByteArray mergedMenu(const QString &menuName, const QString &directoryFile, const QStringList &entries)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeDTD(QStringLiteral("<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                                " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">"));
    xml.writeStartElement(QStringLiteral("Menu"));
    xml.writeTextElement(QStringLiteral("Name"), QStringLiteral("Applications"));
    xml.writeStartElement(QStringLiteral("Menu"));
    xml.writeTextElement(QStringLiteral("Name"), menuName);
    xml.writeTextElement(QStringLiteral("Directory"), directoryFile);
    xml.writeStartElement(QStringLiteral("Include"));
    for (const QString &e : entries)
        xml.writeTextElement(QStringLiteral("Filename"), e);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

} // namespace

QString EntriesFolder()
{
    return dataHome() + QStringLiteral("/applications");
}

QString DirectoriesFolder()
{
    return dataHome() + QStringLiteral("/desktop-directories");
}

QString MergedMenusFolder()
{
    return configHome() + QStringLiteral("/menus/applications-merged");
}

QStringList ExistingGroups()
{
    const QDir dir(DirectoriesFolder());
    QStringList groups;
    for (const QString &f : dir.entryList({QStringLiteral("*") + DirectorySuffix}, QDir::Files)) {
        const QString name = directoryName(dir.filePath(f));
        if (!name.isEmpty() && !groups.contains(name))
            groups << name;
    }
    groups.sort(Qt::CaseInsensitive);
    return groups;
}

QString EscapeDesktopString(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char(' ') && i == 0)
            out += QStringLiteral("\\s");
        else if (c.category() == QChar::Other_Control)
            continue;  // no control character may stand in a value
        else
            out += c;
    }
    return out;
}

QString QuoteExecArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument)
        if (reserved.contains(c))
            needsQuotes = true;
    QString out;
    if (needsQuotes)
        out += QLatin1Char('"');
    for (const QChar c : argument) {
        if (needsQuotes && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
                            || c == QLatin1Char('\\')))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            out += QLatin1Char('%');  // a literal percent sign is doubled
        out += c;
    }
    if (needsQuotes)
        out += QLatin1Char('"');
    return out;
}

QString ExecValue(const QStringList &arguments)
{
    QStringList quoted;
    for (const QString &a : arguments)
        quoted << QuoteExecArgument(a);
    return EscapeDesktopString(quoted.join(QLatin1Char(' ')));
}

QString MenuFileStem(const QString &targetDir)
{
    const QByteArray hash =
        QCryptographicHash::hash(QDir::cleanPath(targetDir).toUtf8(), QCryptographicHash::Sha1).toHex();
    return FilePrefix + QString::fromLatin1(hash.left(12));
}

bool IsOwnMenuFileName(const QString &name, const QString &suffix)
{
    return name.startsWith(FilePrefix) && name.endsWith(suffix) && name.size() > FilePrefix.size() + suffix.size()
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String(".."));
}

bool CreateMenuGroup(const QString &group, const QString &targetDir, UninstallLog &log)
{
    if (group.isEmpty())
        return true;
    const QString stem = MenuFileStem(targetDir);
    const QString folder = QDir::cleanPath(targetDir);

    QStringList written;  // full paths, removed again when a later one fails
    auto write = [&written](const QString &path, const QByteArray &bytes) {
        if (!QDir().mkpath(QFileInfo(path).path()) || !writeWhole(path, bytes))
            return false;
        written << path;
        return true;
    };
    auto undo = [&written]() {
        for (const QString &path : written)
            QFile::remove(path);
        return false;
    };

    // A group the user already has is joined; ours (from an install into
    // this folder before) counts as made by this install.
    const QString ownDirectory = stem + DirectorySuffix;
    QString directoryFile = existingDirectoryOf(group);
    QString menuName;
    bool makeDirectory = directoryFile.isEmpty() || directoryFile == ownDirectory;
    if (makeDirectory) {
        directoryFile = ownDirectory;
        menuName = stem;
    } else {
        menuName = menuNameShowing(directoryFile);
        if (menuName.isEmpty())
            menuName = stem;
    }

    const QString program = folder + QLatin1Char('/') + QLatin1String(InstallFiles[ProgramRow].Target);
    const QString help = folder + QLatin1Char('/') + QLatin1String(InstallFiles[HelpRow].Target);
    const QString setup = folder + QLatin1Char('/') + QLatin1String(InstallFiles[SetupRow].Target);
    struct Item {
        QString file;
        QString name;
        QStringList exec;
    };
    const Item items[] = {
        {stem + QStringLiteral("-program") + DesktopSuffix, ProductName, {program}},
        {stem + QStringLiteral("-help") + DesktopSuffix, ProductName + QStringLiteral(" Help"),
         {QStringLiteral("xdg-open"), help}},
        {stem + QStringLiteral("-uninstall") + DesktopSuffix, QStringLiteral("Remove ") + ProductName,
         {setup, QStringLiteral("UNINSTALL")}},
    };

    QStringList entries;
    for (const Item &item : items) {
        if (!write(EntriesFolder() + QLatin1Char('/') + item.file, desktopEntry(item.name, item.exec, folder)))
            return undo();
        entries << item.file;
    }
    if (makeDirectory && !write(DirectoriesFolder() + QLatin1Char('/') + directoryFile, directoryEntry(group)))
        return undo();
    const QString menuFile = stem + MenuSuffix;
    if (!write(MergedMenusFolder() + QLatin1Char('/') + menuFile, mergedMenu(menuName, directoryFile, entries)))
        return undo();

    log.Entries = entries;
    if (makeDirectory)
        log.Directory = directoryFile;  // else an own one from before stays recorded
    log.Menu = menuFile;
    return true;
}

} // namespace setupvx
