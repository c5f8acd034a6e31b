/*
 * Orders two Debian version texts and takes the version out of a package file name.
 * CompareDebianVersions splits both texts and stops at the first part that differs, so the
 * revision counts only when epoch and upstream are equal. comparePart walks two parts in step,
 * through runs of non-digits and digits in turn.
 */
#include "setup/debversion.h"

namespace setupvx {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The weight of a character in the non-digit parts; the end of the text
// (and a digit, which ends such a part) weighs 0.
int weight(const QString &s, qsizetype i)
{
    if (i >= s.size() || isDigit(s[i]))
        return 0;
    const QChar c = s[i];
    if (isLetter(c))
        return c.unicode();
    // Below the 0 of the end, so 1.0~rc1 is older than 1.0.
    if (c == QLatin1Char('~'))
        return -1;
    // The 256 lifts other characters above the letters: "+" weighs 299, "z" only 122.
    return c.unicode() + 256;
}

// One upstream version or revision against another.
int comparePart(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    const auto digitAt = [](const QString &s, qsizetype k) { return k < s.size() && isDigit(s[k]); };
    while (i < a.size() || j < b.size()) {
        // A side at a digit or at its end weighs 0, which no non-digit does, so i and j move on
        // only over equal characters.
        while ((i < a.size() && !isDigit(a[i])) || (j < b.size() && !isDigit(b[j]))) {
            const int wa = weight(a, i);
            const int wb = weight(b, j);
            if (wa != wb)
                return wa - wb;
            ++i;
            ++j;
        }
        // Leading zeros carry no value: 1.09 and 1.9 come out equal.
        while (digitAt(a, i) && a[i] == QLatin1Char('0'))
            ++i;
        while (digitAt(b, j) && b[j] == QLatin1Char('0'))
            ++j;
        // The first unequal digit decides only between runs of equal length: 10 beats 9 by length,
        // 132 beats 123 by its second digit. No number is built, so long runs cannot overflow.
        int firstDifference = 0;
        while (digitAt(a, i) && digitAt(b, j)) {
            if (firstDifference == 0)
                firstDifference = a[i].unicode() - b[j].unicode();
            ++i;
            ++j;
        }
        // The longer run of digits is the larger number.
        if (digitAt(a, i))
            return 1;
        if (digitAt(b, j))
            return -1;
        if (firstDifference != 0)
            return firstDifference;
    }
    return 0;
}

struct Version {
    qulonglong epoch = 0;
    QString upstream;
    QString revision;
};

// "1:2.3-4-5" gives epoch 1, upstream "2.3-4" and revision "5". Without a colon the epoch is 0;
// without a hyphen the revision is empty, which compares equal to "0".
Version split(const QString &text)
{
    Version v;
    QString rest = text.trimmed();
    if (const qsizetype colon = rest.indexOf(QLatin1Char(':')); colon >= 0) {
        v.epoch = rest.left(colon).toULongLong();
        rest = rest.mid(colon + 1);
    }
    if (const qsizetype hyphen = rest.lastIndexOf(QLatin1Char('-')); hyphen >= 0) {
        v.revision = rest.mid(hyphen + 1);
        rest.truncate(hyphen);
    }
    v.upstream = rest;
    return v;
}

int sign(int n)
{
    return (n > 0) - (n < 0);
}

} // namespace

int CompareDebianVersions(const QString &a, const QString &b)
{
    const Version va = split(a);
    const Version vb = split(b);
    if (va.epoch != vb.epoch)
        return va.epoch < vb.epoch ? -1 : 1;
    if (const int c = comparePart(va.upstream, vb.upstream); c != 0)
        return sign(c);
    return sign(comparePart(va.revision, vb.revision));
}

// For package "foo", "foo_1%3a2.0-1_amd64.deb" gives "1:2.0-1". A name with nothing between prefix
// and suffix gives an empty text.
QString DebianFileVersion(const QString &fileName, const QString &package)
{
    const QString prefix = package + QLatin1Char('_');
    const QString suffix = QStringLiteral(".deb");
    if (!fileName.startsWith(prefix) || !fileName.endsWith(suffix) || fileName.size() <= prefix.size() + suffix.size())
        return {};
    QString version = fileName.mid(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    // A version holds no "_": what follows one is the architecture.
    if (const qsizetype underscore = version.indexOf(QLatin1Char('_')); underscore >= 0)
        version.truncate(underscore);
    version.replace(QStringLiteral("%3a"), QStringLiteral(":"), Qt::CaseInsensitive);
    return version;
}

} // namespace setupvx
