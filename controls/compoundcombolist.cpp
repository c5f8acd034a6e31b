#include "controls/compoundcombolist.h"

#include <algorithm>

namespace vx {

namespace {

// The order of the lists: without regard to letter case, and names equal
// but for case by exact comparison.
bool ListOrder(const QString &a, const QString &b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

// The same order, quicker: as long as both names hold ASCII characters
// only, those are compared with their letters folded to small ones, which
// is what the case-insensitive comparison does with them; anything else
// goes to the full comparison.
bool QuickListOrder(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const QChar *pa = a.constData();
    const QChar *pb = b.constData();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t ca = pa[i].unicode();
        char16_t cb = pb[i].unicode();
        if (ca >= 0x80 || cb >= 0x80)
            return ListOrder(a, b);
        if (ca >= u'A' && ca <= u'Z')
            ca += u'a' - u'A';
        if (cb >= u'A' && cb <= u'Z')
            cb += u'a' - u'A';
        if (ca != cb)
            return ca < cb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

} // namespace

CompoundList::CompoundList(QObject *parent) : QStringListModel(parent) {}

QStringList CompoundList::SortedNames(QStringList names)
{
    // Only names equal in every character compare equal: any sort gives the
    // one order.
    std::sort(names.begin(), names.end(), QuickListOrder);
    return names;
}

void CompoundList::Fill(const QString &newCompoundEntry, const QStringList &names)
{
    FillSorted(newCompoundEntry, SortedNames(names));
}

void CompoundList::FillSorted(const QString &newCompoundEntry, const QStringList &sortedNames)
{
    QStringList items;
    items.reserve(sortedNames.size() + 2);
    items << BlankEntry() << newCompoundEntry;
    items += sortedNames;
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
