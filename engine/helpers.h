#pragma once
// Small text and number helpers used by every part of the program.

#include <QString>

namespace vx {

// Reads a decimal real; "," is accepted in place of the decimal point (only
// the first comma is replaced).  On failure the result is false and value 0.
bool TextToFloat(const QString &text, double &value);

// Removes leading and trailing blanks (character 32 only; tabs stay).
QString TrimSpaces(const QString &text);

// Symbol and count as one piece of a formula: "Na","2" -> "Na2"; a count of
// exactly "1" is left out; empty when either trimmed part is empty.
QString FormulaPiece(const QString &symbol, const QString &count);

QString RepeatChar(QChar ch, int count);

// Pad with blanks to `width` characters; nothing when already that long.
void PadLeft(QString &text, int width);
void PadRight(QString &text, int width);
void PadCenter(QString &text, int width);

} // namespace vx
