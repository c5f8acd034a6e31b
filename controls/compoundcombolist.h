#pragma once
// The item list of the compound boxes.  A window builds it once and sets the
// same model on every box (QComboBox::setModel), so sixteen boxes share one
// list instead of holding sixteen copies; each box keeps its own selection.

#include <QString>
#include <QStringList>
#include <QStringListModel>

namespace vx {

class CompoundList : public QStringListModel {
    Q_OBJECT
public:
    // Item 0 of every list: two blanks.
    static QString BlankEntry() { return QStringLiteral("  "); }

    explicit CompoundList(QObject *parent = nullptr);

    // Names in alphabetical order without regard to letter case; names equal
    // but for case keep a fixed order among themselves (by exact comparison),
    // so equal names always stand side by side.  Duplicates are kept.
    static QStringList SortedNames(QStringList names);

    // The list of a window: the blank entry, the new-compound entry, then the
    // names sorted as above.  One model reset; every box on the model sees it.
    void Fill(const QString &newCompoundEntry, const QStringList &names);
    // The same for names already in that order (from SortedNames).
    void FillSorted(const QString &newCompoundEntry, const QStringList &sortedNames);
    // Adds one item at the end of the list (all boxes on the model see it).
    void Append(const QString &name);
    // Replaces the new-compound entry (item 1), e.g. on a language switch.
    void SetNewCompoundEntry(const QString &newCompoundEntry);
};

} // namespace vx
