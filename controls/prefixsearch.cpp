#include "controls/prefixsearch.h"

#include <QStringView>

namespace vx {

namespace {

// Stretches shorter than this are looked at one by one.
constexpr int MinSortedStretch = 8;

// A character whose upper case and case-blind comparison agree one to one
// with those of every other such character: ASCII, the Cyrillic letters of
// U+0400 to U+045F, and signs without case.
bool IsPlainChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0x0400 && u <= 0x045F))
        return true;
    if (c.isSurrogate())
        return false;
    if (c.toCaseFolded() != c || c.toLower() != c)
        return false;
    const QString one(c);
    return one.toUpper() == one;
}

bool IsPlain(QStringView text)
{
    for (QChar c : text) {
        if (!IsPlainChar(c))
            return false;
    }
    return true;
}

} // namespace

bool PrefixSearch::Matches(const QString &item, const QString &searchText, const QString &upper, bool ignoreCase)
{
    const QString prefix = item.left(searchText.size());
    return (ignoreCase && prefix.toUpper() == upper) || prefix == searchText;
}

int PrefixSearch::FirstMatchLinear(int count, const ItemText &text, const QString &searchText, bool ignoreCase)
{
    const QString upper = ignoreCase ? searchText.toUpper() : QString();
    for (int row = 0; row < count; ++row) {
        if (Matches(text(row), searchText, upper, ignoreCase))
            return row;
    }
    return -1;
}

void PrefixSearch::Clear()
{
    m_stretches.clear();
    m_built = false;
    m_previous.clear();
}

void PrefixSearch::Build(int count, const ItemText &text)
{
    Start();
    for (int row = 0; row < count; ++row)
        Add(text(row));
    Finish();
}

void PrefixSearch::Start()
{
    Clear();
    m_row = 0;
    m_runBegin = 0;
    m_previousPlain = false;
}

void PrefixSearch::Add(const QString &item)
{
    const bool plain = IsPlain(item);
    if (!(plain && m_previousPlain && QString::compare(m_previous, item, Qt::CaseInsensitive) <= 0)) {
        Close();
        m_runBegin = m_row;
    }
    m_previous = item;
    m_previousPlain = plain;
    ++m_row;
}

void PrefixSearch::Finish()
{
    Close();
    m_previous.clear();
    m_built = true;
}

// Ends the run of sorted plain items [m_runBegin, m_row).
void PrefixSearch::Close()
{
    if (m_row > m_runBegin)
        Append(m_runBegin, m_row, m_row - m_runBegin >= MinSortedStretch);
}

void PrefixSearch::Append(int begin, int end, bool sorted)
{
    if (!sorted && !m_stretches.isEmpty() && !m_stretches.last().sorted && m_stretches.last().end == begin) {
        m_stretches.last().end = end;
        return;
    }
    m_stretches.append({begin, end, sorted});
}

int PrefixSearch::FirstMatch(const ItemText &text, const QString &searchText, bool ignoreCase) const
{
    const QString upper = ignoreCase ? searchText.toUpper() : QString();
    // Within a sorted stretch the items that match are among those whose
    // first characters equal the key without regard to case, and those
    // stand side by side.  No plain item can match a key that is not plain
    // (or whose upper case is longer or shorter than the typed text).
    const QString &key = ignoreCase ? upper : searchText;
    const bool keyUsable = key.size() == searchText.size() && IsPlain(key);
    const qsizetype n = searchText.size();
    for (const Stretch &s : m_stretches) {
        if (!s.sorted) {
            for (int row = s.begin; row < s.end; ++row) {
                if (Matches(text(row), searchText, upper, ignoreCase))
                    return row;
            }
            continue;
        }
        if (!keyUsable)
            continue;
        // The first row whose first n characters are not below the key.
        int lo = s.begin;
        int hi = s.end;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            const QString item = text(mid);
            if (QString::compare(QStringView(item).left(n), key, Qt::CaseInsensitive) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        for (int row = lo; row < s.end; ++row) {
            const QString item = text(row);
            if (QString::compare(QStringView(item).left(n), key, Qt::CaseInsensitive) != 0)
                break;
            if (Matches(item, searchText, upper, ignoreCase))
                return row;
        }
    }
    return -1;
}

} // namespace vx
