#include "engine/formula.h"

#include "engine/helpers.h"
#include "engine/mendun.h"

#include <climits>
#include <cmath>
#include <vector>

namespace vx {

void ClearElementCounts(TComposition &c)
{
    for (auto &item : c) {
        item.Elem = 0;
        item.Koeff = 0.0;
    }
}

bool AddElementCount(const TCompositionItem &item, TComposition &c)
{
    for (auto &slot : c) {
        if (slot.Elem == 0) {
            slot = item;
            return true;
        }
        if (slot.Elem == item.Elem) {
            slot.Koeff += item.Koeff;
            return true;
        }
    }
    return false;
}

bool MergeElementCounts(TComposition &dest, const TComposition &src)
{
    for (const auto &item : src) {
        if (item.Elem == 0)
            continue;
        if (!AddElementCount(item, dest))
            return false;
    }
    return true;
}

void ScaleElementCounts(TComposition &c, double factor)
{
    for (auto &item : c)
        item.Koeff *= factor;
}

namespace {

inline bool isOpening(QChar ch)
{
    return ch == QLatin1Char('(') || ch == QLatin1Char('[') || ch == QLatin1Char('{');
}

inline QChar partnerOf(QChar ch)
{
    if (ch == QLatin1Char('('))
        return QLatin1Char(')');
    if (ch == QLatin1Char('['))
        return QLatin1Char(']');
    return QLatin1Char('}');
}

inline bool isClosing(QChar ch)
{
    return ch == QLatin1Char(')') || ch == QLatin1Char(']') || ch == QLatin1Char('}');
}

inline bool isCountChar(QChar ch)
{
    const char16_t u = ch.unicode();
    return (u >= '0' && u <= '9') || u == '.' || u == ',';
}

inline bool isUpper(QChar ch)
{
    const char16_t u = ch.unicode();
    return u >= 'A' && u <= 'Z';
}

inline bool isLower(QChar ch)
{
    const char16_t u = ch.unicode();
    return u >= 'a' && u <= 'z';
}

// Partners of every opening bracket of `text` (0-based index of the closing
// bracket, -1 when there is none), found in one pass.  The innermost open
// bracket is always the one looking for its partner: a closing bracket of
// its own kind ends it, one of another kind is passed over.  An opening
// bracket left without partner leaves every bracket around it without one.
std::vector<int> matchBrackets(const QString &text)
{
    std::vector<int> match(text.size(), -1);
    std::vector<int> open;
    const QChar *s = text.constData();
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = s[i];
        if (isOpening(ch)) {
            open.push_back(i);
        } else if (isClosing(ch) && !open.empty() && partnerOf(s[open.back()]) == ch) {
            match[open.back()] = i;
            open.pop_back();
        }
    }
    return match;
}

// A count as the formula writes it: a run of digits, "." and ",", read as a
// decimal number (a comma serves as the decimal point).
bool countValue(const QChar *s, int length, double &value)
{
    return TextToFloat(QString(s, length), value);
}

// Element lookups of one parse: the same symbol is looked up once.
class SymbolCache {
public:
    SymbolCache() { m_numbers.fill(INT_MIN); }
    int number(QChar first, QChar second)
    {
        const int key = (first.unicode() - 'A') * 27 + (second.isNull() ? 0 : second.unicode() - 'a' + 1);
        int &n = m_numbers[key];
        if (n == INT_MIN) {
            QString symbol(first);
            if (!second.isNull())
                symbol.append(second);
            n = ElementNumber(symbol);
        }
        return n;
    }

private:
    std::array<int, 26 * 27> m_numbers;
};

// One piece of text being parsed with a composition of its own.
struct Piece {
    int begin;
    int end; // one behind the last character
    int pos;
    bool scaled; // the finished composition is multiplied by `factor`
    double factor;
    TComposition comp;
};

} // namespace

int FindClosingBracket(const QString &text, int position)
{
    if (position < 1 || position > text.size())
        return 0;
    const QChar *s = text.constData();
    if (!isOpening(s[position - 1]))
        return 0;
    std::vector<QChar> open{s[position - 1]};
    for (int i = position; i < text.size(); ++i) {
        const QChar ch = s[i];
        if (isOpening(ch)) {
            open.push_back(ch);
        } else if (isClosing(ch) && partnerOf(open.back()) == ch) {
            open.pop_back();
            if (open.empty())
                return i + 1;
        }
    }
    return 0;
}

bool ParseFormula(const QString &text, TComposition &c)
{
    ClearElementCounts(c);
    if (text.isEmpty() || text.size() >= INT_MAX)
        return false;

    // Groups, multiplied parts and the text behind a "*" are each parsed as
    // a text of their own.  They are kept on an explicit stack rather than
    // by recursion, so that deep nesting cannot exhaust the call stack.
    const QChar *s = text.constData();
    const std::vector<int> match = matchBrackets(text);
    SymbolCache symbols;
    std::vector<Piece> stack;
    stack.push_back(Piece{0, int(text.size()), 0, false, 1.0, {}});

    auto runEnd = [&](int from, int end) {
        int i = from;
        while (i < end && isCountChar(s[i]))
            ++i;
        return i;
    };
    auto fail = [&] {
        // The composition keeps what the outermost text had gathered.
        c = stack.front().comp;
        return false;
    };

    for (;;) {
        Piece &p = stack.back();
        if (p.pos >= p.end) {
            // This piece is finished: hand its composition to its owner.
            if (stack.size() == 1) {
                c = p.comp;
                // Counts too large for a real (or made of such) are no counts.
                for (const auto &item : c)
                    if (!std::isfinite(item.Koeff))
                        return false;
                return true;
            }
            Piece done = std::move(stack.back());
            stack.pop_back();
            if (done.scaled)
                ScaleElementCounts(done.comp, done.factor);
            if (!MergeElementCounts(stack.back().comp, done.comp))
                return fail();
            continue;
        }

        const QChar ch = s[p.pos];
        if (isUpper(ch)) {
            QChar second;
            int next = p.pos + 1;
            if (next < p.end && isLower(s[next]))
                second = s[next++];
            TCompositionItem item;
            item.Elem = symbols.number(ch, second);
            if (item.Elem <= 0 || item.Elem > 255)
                return fail();
            item.Koeff = 1.0;
            const int after = runEnd(next, p.end);
            if (after > next && !countValue(s + next, after - next, item.Koeff))
                return fail();
            if (!AddElementCount(item, p.comp))
                return fail();
            p.pos = after;
        } else if (isCountChar(ch)) {
            if (p.pos != p.begin)
                return fail();
            const int after = runEnd(p.pos, p.end);
            double factor = 0.0;
            if (after >= p.end || !countValue(s + p.pos, after - p.pos, factor))
                return fail();
            int partEnd = after;
            while (partEnd < p.end && s[partEnd] != QLatin1Char('*')) {
                if (isOpening(s[partEnd])) {
                    const int close = match[partEnd];
                    if (close < 0 || close >= p.end)
                        return fail();
                    partEnd = close + 1;
                } else {
                    ++partEnd;
                }
            }
            if (partEnd == after)
                return fail();
            p.pos = partEnd;
            stack.push_back(Piece{after, partEnd, after, true, factor, {}});
        } else if (ch == QLatin1Char('*')) {
            if (p.pos + 1 >= p.end)
                return fail();
            const int begin = p.pos + 1;
            const int end = p.end;
            p.pos = end;
            stack.push_back(Piece{begin, end, begin, false, 1.0, {}});
        } else if (isOpening(ch)) {
            const int close = match[p.pos];
            if (close < 0 || close >= p.end || close == p.pos + 1)
                return fail();
            const int after = runEnd(close + 1, p.end);
            Piece group{p.pos + 1, close, p.pos + 1, false, 1.0, {}};
            if (after > close + 1) {
                group.scaled = true;
                if (!countValue(s + close + 1, after - close - 1, group.factor))
                    return fail();
            }
            p.pos = after;
            stack.push_back(std::move(group));
        } else {
            return fail();
        }
    }
}

} // namespace vx
