#pragma once
// The type-ahead search of the compound boxes: the first item, in list
// order, whose first characters are the typed text, compared without regard
// to letter case (upper case of both sides) or exactly.
//
// The lists hold their names sorted without regard to case, so the search
// need not look at every item: PrefixSearch notes which stretches of the list
// are so sorted and finds the match in them by bisection; items outside such
// a stretch (the entries at the top of a list, names appended at its end)
// are looked at one by one.  A stretch only holds names whose letters fold
// to upper and lower case one to one (Latin, Cyrillic, caseless signs), for
// which comparing upper cases and the sorting's case-blind order agree; any
// other name stands outside.  The answer is always the item the plain
// front-to-back search finds.

#include <QString>
#include <QVector>

#include <functional>

namespace vx {

class PrefixSearch {
public:
    // The text of an item by its row.
    using ItemText = std::function<QString(int row)>;

    // Whether `item` starts with `searchText`: with `ignoreCase`, the first
    // searchText.size() characters of the item in upper case equal `upper`
    // (the search text in upper case); either way, when they equal the
    // search text exactly.
    static bool Matches(const QString &item, const QString &searchText, const QString &upper, bool ignoreCase);
    // The plain search: the first row that matches, -1 when none does.
    static int FirstMatchLinear(int count, const ItemText &text, const QString &searchText, bool ignoreCase);

    // Notes the sorted stretches of a list of `count` items.
    void Build(int count, const ItemText &text);
    // Takes one item of the list at a time, in row order, instead of Build.
    void Start();
    void Add(const QString &item);
    void Finish();

    bool IsBuilt() const { return m_built; }
    void Clear();

    // The first row that matches, -1 when none does, for the list it was
    // built over.
    int FirstMatch(const ItemText &text, const QString &searchText, bool ignoreCase) const;

private:
    struct Stretch {
        int begin = 0;
        int end = 0; // one past the last row
        bool sorted = false;
    };
    void Close();
    void Append(int begin, int end, bool sorted);

    QVector<Stretch> m_stretches;
    bool m_built = false;
    // While building.
    int m_row = 0;
    int m_runBegin = 0;
    QString m_previous;
    bool m_previousPlain = false;
};

} // namespace vx
