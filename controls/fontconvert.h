#pragma once
// The program's font descriptions as the fonts Qt draws with.

#include "engine/fonts.h"

#include <QFont>
#include <QStringList>

namespace vx {

// The QFont for a description (the colour is not part of a QFont).
QFont ToQFont(const TFont &font);
// Takes face, size and style of a QFont into `font`, keeping its colour,
// pitch and character set.  The face name is the one the QFont asked for.
void AssignQFont(TFont &font, const QFont &qfont);

} // namespace vx
