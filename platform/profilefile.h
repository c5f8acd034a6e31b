#pragma once
// A profile (INI) file: sections in square brackets and key=value lines.
// Section and key names compare without regard to case.  The whole file is
// read when the object is made; writes change the object only, and
// UpdateFile() saves the whole text at once (atomically: afterwards the file
// is either the old one or the new one).  Written in UTF-8; a file that is
// not valid UTF-8 is read in the Cyrillic Windows code page of old files.
//
// Value rules:
//   - texts are read as written (blanks around the value and one pair of
//     enclosing quotes are dropped); a missing key gives the default;
//   - integers are written in decimal and read in decimal, or in hex when
//     the value begins with "0x", "0X" or "$" (after an optional sign); a
//     value that is no 32-bit number gives the default;
//   - Booleans are written "1" and "0" and read as integers (non-zero: true);
//   - EraseSection removes a section with all its keys.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace vx {

// A write the file system refused: "Unable to write to <file>".
class ProfileWriteError : public std::runtime_error {
public:
    explicit ProfileWriteError(const QString &fileName);
    QString message() const { return m_message; }
    QString fileName() const { return m_fileName; }

private:
    QString m_message;
    QString m_fileName;
};

// Reads an integer by the profile rules; false when the text is no number.
bool ParseProfileInteger(const QString &text, int &value);

class ProfileFile {
public:
    explicit ProfileFile(const QString &fileName);

    QString FileName() const { return m_fileName; }
    // Reads the file again, dropping unsaved changes.
    void Reload();

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);

    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &key);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString &section) const; // key names

    // True when there are writes not yet saved.
    bool Modified() const { return m_modified; }
    // The text UpdateFile would write.
    QString Text() const;
    // Saves the whole file at once.  Refused (ProfileWriteError, file left as
    // it was) when the file is read-only or cannot be replaced.
    void UpdateFile();

private:
    struct Line {
        QString key; // empty for a comment or any other non-key line
        QString value;
        QString raw; // the line as read, for non-key lines
    };
    struct Section {
        QString name;
        QList<Line> lines;
        // Case-folded key name -> position of its first line in `lines`.
        QHash<QString, qsizetype> keys;
        void reindex();
    };
    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;
    const Line *findLine(const QString &section, const QString &key) const;
    Section &addSection(const QString &name);
    void reindexSections();
    void parse(const QString &text);

    QString m_fileName;
    QList<Line> m_head; // lines before the first section
    QList<Section> m_sections;
    // Case-folded section name -> position of the section in m_sections.
    QHash<QString, qsizetype> m_sectionIndex;
    bool m_modified = false;
};

} // namespace vx
