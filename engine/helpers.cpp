/*
 * Converts numbers to and from text, trims and pads strings, and holds one bounded text buffer.
 * Reading rests on the strict ConvertDecimal: TextToFloat tries it again with a comma turned into
 * a point, and KeptNumberFromText then tries once more with the text brought to ASCII, so regional
 * forms are looked at only after the plain form has failed. KeptNumberText writes what this path
 * can read. The buffer is one global object shared by its users, so a new text must begin with
 * Assign or Clear.
 */
#include "engine/helpers.h"

#include <QLocale>

#include <cmath>

namespace vx {

TTextBuffer TextBuffer;

namespace {

bool IsAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// One strict decimal conversion: leading blanks, sign, digits with at most
// one point and at least one digit, optional exponent with digits; nothing
// after it.
bool ConvertDecimal(const QString &text, double &value)
{
    value = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    bool point = false;
    // A second point ends the loop like any other foreign character, so "1.2.3" stops with ".3"
    // left over and fails the end check below.
    for (; i < n; ++i) {
        if (IsAsciiDigit(text[i]))
            ++digits;
        else if (text[i] == QLatin1Char('.') && !point)
            point = true;
        else
            break;
    }
    if (digits == 0)
        return false;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        int expDigits = 0;
        while (i < n && IsAsciiDigit(text[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // Trailing blanks fail here as well: "12 " is no number, which is why KeptNumberFromText trims
    // first.
    if (i != n)
        return false;
    QString number = text.mid(start);
    if (number.startsWith(QLatin1Char('+')))
        number.remove(0, 1);
    bool ok = false;
    const double v = QLocale::c().toDouble(number, &ok);
    if (!std::isfinite(v))
        return false; // beyond the range of a double
    if (!ok) {
        // Qt refuses values that underflow; they are numbers all the same.
        if (v != 0.0)
            return false;
        // Tells an underflow from a failed conversion. "1e-400" arrives as 0 with ok false, but
        // its digit 1 makes it a valid number, stored as 0. The scan stops at the exponent, whose
        // digits say nothing about the value.
        bool anyNonZero = false;
        for (QChar c : number) {
            if (c.unicode() == 'e' || c.unicode() == 'E')
                break;
            if (c.unicode() >= '1' && c.unicode() <= '9')
                anyNonZero = true;
        }
        if (!anyNonZero)
            return false;
    }
    value = v;
    return true;
}

// Direction marks and other invisible format characters, which regional
// number forms put around signs.
QString WithoutFormatMarks(QString text)
{
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    return text;
}

// A number in the full regional form of `locale` as ASCII: its exponent as
// "e", its signs as "-" and "+", its decimal separator as ".", no group
// separators, every decimal digit of any script as its ASCII digit.
QString AsciiNumberText(const QString &text, const QLocale &locale)
{
    // Marks are taken out of the text and of each locale string alike; otherwise a sign that
    // carries a mark in only one of them would not match.
    QString t = WithoutFormatMarks(text);
    const auto replace = [&t](const QString &from, QLatin1StringView to) {
        const QString f = WithoutFormatMarks(from);
        // An empty search string would match between all characters, so it is skipped.
        if (!f.isEmpty() && f != to)
            t.replace(f, to, Qt::CaseInsensitive);
    };
    replace(locale.exponential(), QLatin1StringView("e"));
    replace(locale.negativeSign(), QLatin1StringView("-"));
    replace(locale.positiveSign(), QLatin1StringView("+"));
    // Group separators must go before the decimal separator is changed. With "." for groups and
    // "," for decimals, "1.234,5" becomes "1234,5" and then "1234.5"; the other way round, both
    // points would be removed. When the two separators are equal nothing is removed, since that
    // would lose the decimal point.
    if (WithoutFormatMarks(locale.groupSeparator()) != WithoutFormatMarks(locale.decimalPoint()))
        replace(locale.groupSeparator(), QLatin1StringView(""));
    replace(locale.decimalPoint(), QLatin1StringView("."));
    QString out;
    out.reserve(t.size());
    for (const QChar c : std::as_const(t)) {
        if (c.category() == QChar::Number_DecimalDigit)
            out += QChar(u'0' + c.digitValue());
        else if (c == QChar(0x2212))
            out += QLatin1Char('-');
        else
            out += c;
    }
    return out;
}

// The word processor's colour numbers, in order.
constexpr TColor ColorTable[16] = {
    clBlack, clBlue, clAqua,  clLime,   clFuchsia, clRed,   clYellow, clWhite,
    clNavy,  clTeal, clGreen, clPurple, clMaroon,  clOlive, clGray,   clSilver,
};

} // namespace

bool TextToFloat(const QString &text, double &value)
{
    if (ConvertDecimal(text, value))
        return true;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0) {
        value = 0;
        return false;
    }
    // One comma only: "1,5" reads as 1.5, while "1,234,5" becomes "1.234,5" and fails. A comma is
    // never a group separator here, so "1,234" is 1.234.
    QString dotted = text;
    dotted[comma] = QLatin1Char('.');
    if (ConvertDecimal(dotted, value))
        return true;
    value = 0;
    return false;
}

QString KeptNumberText(double value, int maxLength)
{
    const bool comma = QLocale().decimalPoint() == QLatin1String(",");
    const auto text = [comma](double v, int precision) {
        QString t = QString::number(v, 'g', precision);
        if (comma)
            t.replace(QLatin1Char('.'), QLatin1Char(','));
        return t;
    };
    QString result = text(value, QLocale::FloatingPointShortest);
    // Drops one significant digit at a time until the text fits. One third with maxLength 10 ends
    // at 8 digits, "0.33333333". If a single digit is still too long, as "1e-300" is for maxLength
    // 5, that text is returned over the limit.
    for (int digits = 16; result.size() > maxLength && digits > 0; --digits)
        result = text(value, digits);
    return result;
}

bool KeptNumberFromText(const QString &text, double &value)
{
    const QString t = text.trimmed();
    if (TextToFloat(t, value))
        return true;
    // Written in the regional form of these settings by an earlier version:
    // brought to ASCII and read again.
    if (TextToFloat(AsciiNumberText(t, QLocale()), value))
        return true;
    value = 0;
    return false;
}

// Only a full stop counts as an ending: "Done!" becomes "Done!." and an empty message becomes ".".
QString WithFullStop(const QString &message)
{
    const QString text = message.trimmed();
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

QString TrimSpaces(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == QLatin1Char(' '))
        ++b;
    while (e > b && text[e - 1] == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

QString FixedText(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString Fixed5(double value)
{
    return FixedText(value, 5);
}

QString TrimFractionZeros(QString text)
{
    // Without this check the zeros of a whole number would go, turning "100" into "1". The text
    // must have no exponent, whose final zeros would be cut too.
    if (!text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString FormulaPiece(const QString &symbol, const QString &count)
{
    const QString s = TrimSpaces(symbol);
    const QString c = TrimSpaces(count);
    if (s.isEmpty() || c.isEmpty())
        return {};
    // The count is compared as text, so "1.0" is not left out.
    return c == QLatin1String("1") ? s : s + c;
}

QString RepeatChar(QChar ch, int count)
{
    return count > 0 ? QString(count, ch) : QString();
}

void PadLeft(QString &text, int width)
{
    if (text.size() < width)
        text.prepend(RepeatChar(QLatin1Char(' '), int(width - text.size())));
}

void PadRight(QString &text, int width)
{
    if (text.size() < width)
        text.append(RepeatChar(QLatin1Char(' '), int(width - text.size())));
}

void PadCenter(QString &text, int width)
{
    if (text.size() >= width)
        return;
    // Half of the missing blanks, rounded down, go to the left: 3 characters in width 8 are first
    // padded to (3 + 8) / 2 = 5, then filled on the right to 8, giving 2 blanks before and 3
    // after.
    PadLeft(text, int((text.size() + width) / 2));
    PadRight(text, width);
}

int ColorIndex(TColor color)
{
    for (int i = 0; i < 16; ++i)
        if (ColorTable[i] == color)
            return i + 1;
    return 0;
}

void AssignFontKeepColor(TFont &target, const TFont &font)
{
    const TColor own = target.Color;
    target.Assign(font);
    target.Color = own;
}

void TTextBuffer::SetCapacity(qsizetype capacity)
{
    // Keeps the capacity at or above the text length, so that Append never computes a negative
    // room, for which QString::left would return the whole text.
    m_capacity = qMax(capacity, m_text.size());
}

bool TTextBuffer::Assign(const QString &text)
{
    m_text.clear();
    return Append(text);
}

bool TTextBuffer::Append(const QString &text)
{
    const qsizetype room = m_capacity - m_text.size();
    if (text.size() <= room) {
        m_text += text;
        return true;
    }
    // Fills the buffer to its limit: with 2040 of 2047 characters used, a text of 10 adds its
    // first 7 and the answer is false.
    m_text += text.left(room);
    return false;
}

} // namespace vx
