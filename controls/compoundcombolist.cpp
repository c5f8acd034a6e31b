#include "controls/compoundcombolist.h"

#include <algorithm>

namespace vx {

CompoundList::CompoundList(QObject *parent)
    : QStringListModel(parent)
{
}

QStringList CompoundList::SortedNames(QStringList names)
{
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    return names;
}

void CompoundList::Fill(const QString &newCompoundEntry, const QStringList &names)
{
    QStringList items;
    items.reserve(names.size() + 2);
    items << BlankEntry() << newCompoundEntry;
    items += SortedNames(names);
    setStringList(items);
}

void CompoundList::Append(const QString &name)
{
    const int row = rowCount();
    if (insertRows(row, 1))
        setData(index(row, 0), name);
}

void CompoundList::SetNewCompoundEntry(const QString &newCompoundEntry)
{
    if (rowCount() < 2)
        Fill(newCompoundEntry, {});
    else
        setData(index(1, 0), newCompoundEntry);
}

} // namespace vx
