/*
 * Creates the menu files of one installation and recognises them again when they are to be
 * removed. The installation folder is hashed into a stem that begins the name of each file made
 * here, so the same folder leads to the same names at install and at removal. CreateMenuGroup
 * scans the user's folders for a group of the wanted title, then writes the entries, a .directory
 * where one is needed and the merged menu last, taking everything back on a failure. The log is
 * changed in memory only after all writes succeeded; saving it is left to the caller.
 */
#include "setup/menugroup.h"

#include "setup/installfiles.h"
#include "setup/setupglobals.h"
#include "setup/uninstalllog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // A relative path in the variable is treated as if it were unset, as the XDG base directory
    // rules ask.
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
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        switch (value[++i].unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        // Takes the doubled backslash too: the first is dropped and the second kept. An unknown
        // escape such as \x gives x.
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
            // Other sections can hold a Name key of their own, which must not be taken for the
            // title.
            inEntry = line.trimmed() == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The whole key is compared, so a translated one such as Name[de] does not match.
        if (eq > 0 && line.left(eq).trimmed() == QLatin1String("Name"))
            return unescapeDesktopString(line.mid(eq + 1).trimmed());
    }
    return {};
}

// The .directory files (plain names) of the existing groups of that name.
QStringList directoriesOf(const QString &group)
{
    const QDir dir(DirectoriesFolder());
    QStringList found;
    // Sorting by name makes CreateMenuGroup choose the same file on each run when several groups
    // bear the title.
    for (const QString &f : dir.entryList({QStringLiteral("*") + DirectorySuffix}, QDir::Files, QDir::Name))
        if (directoryName(dir.filePath(f)) == group)
            found << f;
    return found;
}

// Whether a .directory file was made by an install of ours, for this folder
// or another.
bool madeByAnInstall(const QString &directoryFile)
{
    // Judged by the file name alone; the contents are not read.
    return directoryFile.startsWith(FilePrefix) && directoryFile.endsWith(DirectorySuffix);
}

// A menu one level below the top of a merged menu file.
struct MergedGroup {
    QString file;            // the .menu file's plain name
    QString name;            // its <Name>
    QStringList directories; // the .directory files it names
};

QList<MergedGroup> mergedGroups()
{
    QList<MergedGroup> groups;
    const QDir dir(MergedMenusFolder());
    for (const QString &f : dir.entryList({QStringLiteral("*") + MenuSuffix}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&file);
        xml.setNamespaceProcessing(false);
        // The outer <Menu> brings this to 1 and a group inside it to 2. The Name "Applications" of
        // the outer menu is therefore passed over at depth 1, and menus nested deeper than 2 are
        // not collected.
        int depth = 0; // of the open <Menu> elements
        // Broken XML ends the reading of this file only; the groups found before the error stay in
        // the list.
        while (!xml.atEnd() && !xml.hasError()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("Menu")) {
                if (++depth == 2)
                    groups << MergedGroup{f, {}, {}};
            } else if (xml.isEndElement() && xml.name() == QLatin1String("Menu")) {
                --depth;
            } else if (xml.isStartElement() && depth == 2 && xml.name() == QLatin1String("Name")) {
                // readElementText also consumes the closing tag of Name, which leaves the depth
                // count untouched.
                groups.last().name = xml.readElementText().trimmed();
            } else if (xml.isStartElement() && depth == 2 && xml.name() == QLatin1String("Directory")) {
                groups.last().directories << xml.readElementText().trimmed();
            }
        }
    }
    return groups;
}

// The <Name> of a merged menu other than `menuFile` that shows one of the
// .directory files, so that our entries join that menu instead of making a
// second one with the same title.
QString menuNameShowing(const QStringList &directoryFiles, const QString &menuFile)
{
    for (const MergedGroup &g : mergedGroups()) {
        // The caller's own menu file is about to be rewritten, so a name left in it by an earlier
        // install must not decide the new one.
        if (g.file == menuFile || g.name.isEmpty())
            continue;
        for (const QString &d : g.directories)
            if (directoryFiles.contains(d))
                return g.name;
    }
    return {};
}

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and renames it on commit. Without the fallback, a
    // folder that takes no temporary file gives a failure instead of a file overwritten in place,
    // which could be left half written.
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
    // ExecValue has applied the string escapes already; a second pass would double its
    // backslashes.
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
    // Menus of the same name are merged by the desktop: the outer one is laid over its main menu,
    // and the inner one joins any other menu called menuName.
    xml.writeTextElement(QStringLiteral("Name"), QStringLiteral("Applications"));
    xml.writeStartElement(QStringLiteral("Menu"));
    xml.writeTextElement(QStringLiteral("Name"), menuName);
    xml.writeTextElement(QStringLiteral("Directory"), directoryFile);
    xml.writeStartElement(QStringLiteral("Include"));
    // The entries lie directly in the applications folder, so their plain file names are also the
    // ids that Filename matches.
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
        // Several installs can each have a .directory of the same title; the title is listed once.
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
            continue; // no control character may stand in a value
        else
            out += c;
    }
    return out;
}

QString QuoteExecArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument must be written as a pair of quotes, or it would vanish from the command
    // line.
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument)
        if (reserved.contains(c))
            needsQuotes = true;
    QString out;
    if (needsQuotes)
        out += QLatin1Char('"');
    for (const QChar c : argument) {
        // Inside quotes only these four characters need a backslash; the other reserved ones are
        // covered by the quotes themselves.
        if (needsQuotes
            && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')))
            out += QLatin1Char('\\');
        // A percent sign starts a field code in an Exec line whether quoted or not, so 50% becomes
        // 50%%.
        if (c == QLatin1Char('%'))
            out += QLatin1Char('%'); // a literal percent sign is doubled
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
    // Two layers are applied, and a reader undoes them in reverse. The argument a$b is quoted to
    // "a\$b", and the string escape then doubles the backslash, giving "a\\$b" in the file.
    return EscapeDesktopString(quoted.join(QLatin1Char(' ')));
}

QString MenuFileStem(const QString &targetDir)
{
    const QString clean = QDir::cleanPath(targetDir);
    // Resolves links, so that each way to the folder gives one stem. The result is empty for a
    // folder that does not exist, and the cleaned path is hashed then; the folder has to exist for
    // a link to be followed.
    const QString canonical = QFileInfo(clean).canonicalFilePath();
    const QString folder = canonical.isEmpty() ? clean : canonical;
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex();
    // The prefix of 9 characters and 12 hex digits make a stem of 21 characters. Changing either
    // would leave the files of existing installs unrecognised.
    return FilePrefix + QString::fromLatin1(hash.left(12));
}

bool IsOwnMenuFileName(const QString &name, const QString &targetDir, const QString &suffix)
{
    const QString stem = MenuFileStem(targetDir);
    // A separator would let the name lead out of the menu folder it is later appended to. The
    // length test keeps stem and suffix from overlapping, which would make the length given to mid
    // negative.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || !name.startsWith(stem)
        || !name.endsWith(suffix) || name.size() < stem.size() + suffix.size())
        return false;
    // The stem, then the suffix or a "-" and the item's name: another
    // installation's stem never passes for a longer item name.
    const QString middle = name.mid(stem.size(), name.size() - stem.size() - suffix.size());
    // After the stem, "-help.desktop" leaves "-help" and passes, while "0-help.desktop" leaves
    // "0-help" and is refused.
    return middle.isEmpty() || middle.startsWith(QLatin1Char('-'));
}

bool IsDirectoryShownElsewhere(const QString &directoryFile, const QString &menuFile)
{
    // The uninstall asks this before it removes a .directory, since another menu naming the file
    // would lose its title.
    for (const MergedGroup &g : mergedGroups())
        if (g.file != menuFile && g.directories.contains(directoryFile))
            return true;
    return false;
}

bool IsMenuFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    const QString home = QDir::cleanPath(QDir::homePath());
    // With the home /home/u, the folder /home is refused because the home path starts with
    // "/home/". The root needs its own test, as appending a slash to it gives "//", which no
    // cleaned path starts with.
    if (clean == home || home.startsWith(clean + QLatin1Char('/')) || clean == QLatin1String("/"))
        return false;
    for (const QString &menuFolder : {EntriesFolder(), DirectoriesFolder(), MergedMenusFolder()})
        if (menuFolder == clean || menuFolder.startsWith(clean + QLatin1Char('/')))
            return true;
    return false;
}

bool CreateMenuGroup(const QString &group, const QString &targetDir, UninstallLog &log)
{
    // No name means no group is wanted; that counts as success and leaves the log alone.
    if (group.isEmpty())
        return true;
    const QString stem = MenuFileStem(targetDir);
    const QString folder = QDir::cleanPath(targetDir);

    QStringList written;     // full paths, removed again when a later one fails
    QStringList madeFolders; // the folders that were not there, outermost first
    auto write = [&](const QString &path, const QByteArray &bytes) {
        const QString parent = QFileInfo(path).path();
        QStringList missing;
        // Climbs until a folder exists or the root, its own parent, is reached. This must come
        // before mkpath, after which new folders cannot be told from old ones. With only ~/.local
        // present, the list becomes share, then share/applications.
        for (QString f = parent; !QFileInfo::exists(f) && f != QFileInfo(f).path(); f = QFileInfo(f).path())
            missing.prepend(f);
        const bool made = QDir().mkpath(parent);
        // Runs even when mkpath failed, as it may have made the outer folders before stopping;
        // undo has to know of them.
        for (const QString &f : missing)
            if (QFileInfo(f).isDir())
                madeFolders << f;
        if (!made || !writeWhole(path, bytes))
            return false;
        written << path;
        return true;
    };
    // Files go before folders and inner folders before outer ones, because rmdir takes only empty
    // folders. The constant false lets a failing step return the result of undo directly.
    auto undo = [&]() {
        for (const QString &path : written)
            QFile::remove(path);
        for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it)
            QDir().rmdir(*it);
        return false;
    };

    // A group the user already has is joined as it is. One that installs
    // made (this one before, or another) gets this install's own .directory
    // beside theirs, and each keeps the group titled while it is there.
    const QString ownDirectory = stem + DirectorySuffix;
    const QString menuFile = stem + MenuSuffix;
    const QStringList titled = directoriesOf(group);
    QString directoryFile = ownDirectory;
    // The first .directory not made by an install wins. If there is none, directoryFile stays this
    // install's own and is written below.
    for (const QString &d : titled) {
        if (!madeByAnInstall(d)) {
            directoryFile = d;
            break;
        }
    }
    const bool makeDirectory = directoryFile == ownDirectory;
    // Menus merge by their internal name, not by title. If another install's menu already shows
    // one of these .directory files, its name is reused so that both sets of entries land in one
    // group.
    QString menuName = menuNameShowing(makeDirectory ? titled : QStringList{directoryFile}, menuFile);
    // The stem serves as a unique internal name. The user sees the title from the .directory file
    // instead.
    if (menuName.isEmpty())
        menuName = stem;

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
        {stem + QStringLiteral("-help") + DesktopSuffix,
         ProductName + QStringLiteral(" Help"),
         {QStringLiteral("xdg-open"), help}},
        {stem + QStringLiteral("-uninstall") + DesktopSuffix,
         QStringLiteral("Remove ") + ProductName,
         {setup, QStringLiteral("UNINSTALL")}},
    };

    QStringList entries;
    // Entries and .directory are written before the menu file, so the menu never refers to files
    // that are still to come.
    for (const Item &item : items) {
        if (!write(EntriesFolder() + QLatin1Char('/') + item.file, desktopEntry(item.name, item.exec, folder)))
            return undo();
        entries << item.file;
    }
    if (makeDirectory && !write(DirectoriesFolder() + QLatin1Char('/') + directoryFile, directoryEntry(group)))
        return undo();
    if (!write(MergedMenusFolder() + QLatin1Char('/') + menuFile, mergedMenu(menuName, directoryFile, entries)))
        return undo();

    log.Entries = entries;
    if (makeDirectory)
        log.Directory = directoryFile; // else an own one from before stays recorded
    log.Menu = menuFile;
    // Folders are added to those logged before, not put in their place. On a repeated install they
    // exist already and madeFolders is empty, so replacing the list would forget them.
    for (const QString &f : madeFolders)
        if (!log.MenuDirs.contains(f))
            log.MenuDirs << f;
    return true;
}

} // namespace setupvx
