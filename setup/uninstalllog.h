#pragma once
// The uninstall log "uninstal.log" in the installation folder: the menu group
// name and everything this install created there and in the menus, so that
// the uninstaller removes exactly that and nothing else.
//
// A profile file: the keys stand in the section with the empty name. GROUP
// is the group's name (empty without icons); PRODUCT marks a log written by
// this setup; the numbered keys list what was created: FILEn and DIRn inside
// the installation folder (relative names), ENTRYn, DIRECTORY and MENU the
// menu files by their plain names, MENUDIRn the menu folders (full names).
// Every install into the folder adds to it, until an uninstall removes it.

#include <QString>
#include <QStringList>

namespace setupvx {

inline constexpr char UninstallLogName[] = "uninstal.log";

struct UninstallLog {
    QString Group;
    QStringList Dirs;     // subfolders made inside the installation folder
    QStringList Files;    // files copied into it
    QStringList Entries;  // menu entries (.desktop)
    QString Directory;    // the group's .directory, when this install made it
    QString Menu;         // the merged .menu file
    QStringList MenuDirs; // menu folders the installs made

    enum class ReadResult { Ok, Missing, Unreadable, Foreign };
    static ReadResult Read(const QString &path, UninstallLog &log);
    // Written whole through a temporary file; false when it cannot be.
    bool Write(const QString &path) const;

    void AddFile(const QString &name);
    void AddDir(const QString &name);
};

// The log of the install that is running, in TargetDir.
UninstallLog &CurrentLog();
QString CurrentLogPath();
// Records the group name and writes the log; false when it cannot be written.
bool WriteGroupToLog(const QString &name);
// Starts the log of this install in TargetDir and writes it; what an
// earlier install into that folder made stays recorded.
bool StartLog();
bool SaveCurrentLog();

// Value escaping of the log: backslash, line feed and carriage return.
QString EscapeLogValue(const QString &value);
QString UnescapeLogValue(const QString &value);

} // namespace setupvx
