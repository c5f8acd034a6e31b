#pragma once
// Small text and number helpers used by every part of the program.

#include "engine/fonts.h"
#include "platform/colors.h"

#include <QString>

namespace vx {

// Reads a decimal real: leading blanks, an optional sign, digits with at most
// one decimal point (at least one digit), an optional exponent; nothing may
// follow.  "," is accepted in place of the decimal point (only the first
// comma is replaced).  Texts without a digit, "inf", "nan", hex and values
// beyond the range of a double are no numbers.  On failure the result is
// false and value 0; it never raises.
bool TextToFloat(const QString &text, double &value);

// Numbers the program keeps for itself in its tables (the dish weight): the
// shortest text that reads back as the same number, in ASCII digits with a
// "-" for negatives and an "e" exponent, and the decimal separator of the
// regional settings when that is "," (else "."), so that TextToFloat reads it
// whatever the regional settings are when it is read.  No group separators.
// When the text would be longer than `maxLength` characters, fewer
// significant digits are kept rather than cutting it into another number.
QString KeptNumberText(double value, int maxLength = 255);
// Reads a kept number: what KeptNumberText writes (through TextToFloat), and
// also a text written earlier in the full regional form of the current
// settings (native digits, a regional minus or exponent, group separators).
// Blanks around the text are ignored.  False and 0 when it is no number.
bool KeptNumberFromText(const QString &text, double &value);

// A message as a sentence: trimmed, with a full stop added when it has none
// (the database's messages in the error boxes).
QString WithFullStop(const QString &message);

// Removes leading and trailing blanks (character 32 only; tabs stay).
QString TrimSpaces(const QString &text);

// fixed(x, d): x rounded to d decimals, a full stop whatever the regional
// settings, a "-" for negatives, no decimal point for d = 0.
QString FixedText(double value, int decimals);
// fixed(x, 5): exactly five decimals; the masses of the lines and of the
// weighing sheet.
QString Fixed5(double value);
// A number text without the zeros that end its fraction, and without the
// point when no digit is left after it ("1.2500" -> "1.25", "3.000" -> "3").
// A text without a point stays as it is.
QString TrimFractionZeros(QString text);

// Symbol and count as one piece of a formula: "Na","2" -> "Na2"; a count of
// exactly "1" is left out; empty when either trimmed part is empty.
QString FormulaPiece(const QString &symbol, const QString &count);

// `count` copies of `ch`; empty for 0 or less.
QString RepeatChar(QChar ch, int count);

// Pad with blanks to `width` characters; nothing when already that long.
// PadCenter puts the odd blank on the right.
void PadLeft(QString &text, int width);
void PadRight(QString &text, int width);
void PadCenter(QString &text, int width);

// Position 1..16 of a colour in the word processor's colour table (black,
// blue, aqua, lime, fuchsia, red, yellow, white, navy, teal, green, purple,
// maroon, olive, grey, silver); 0 for any other value, system colours too.
int ColorIndex(TColor color);

// `target` takes every attribute of `font` (face, size, style, pitch,
// character set) but keeps its own colour.
void AssignFontKeepColor(TFont &target, const TFont &font);
// The same for a control: controls/widgetcolors.h.

// The shared scratch buffer in which the text exports and the word-processor
// link build their texts: at most Capacity characters.  Nothing is ever
// written past the end; what does not fit is cut and reported.
class TTextBuffer {
public:
    static constexpr qsizetype DefaultCapacity = 2047; // 2048 with the terminator

    qsizetype Capacity() const { return m_capacity; }
    // A user that needs more room may make the buffer larger (never smaller
    // than its text).
    void SetCapacity(qsizetype capacity);

    void Clear() { m_text.clear(); }
    // Replaces / extends the text; false when the text had to be cut.
    bool Assign(const QString &text);
    bool Append(const QString &text);

    const QString &Text() const { return m_text; }
    qsizetype Length() const { return m_text.size(); }
    bool IsEmpty() const { return m_text.isEmpty(); }
    qsizetype Room() const { return m_capacity - m_text.size(); }

private:
    QString m_text;
    qsizetype m_capacity = DefaultCapacity;
};

extern TTextBuffer TextBuffer;

} // namespace vx
