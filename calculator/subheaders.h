#pragma once
// The two-colour column titles of the main window.  Each title is a pair of
// labels with the same text: the even-numbered one in the column-title font,
// and the odd-numbered shadow one pixel right of and below it, in the
// complementary colour of that font (a blue title has yellow shadows).

#include "engine/fonts.h"

class QWidget;

namespace vx {

constexpr int SubHeaderLabelCount = 12; // Label1..Label12

// The colour of a shadow under text of the given colour: the bitwise
// complement of its red, green and blue bytes.  A system colour is first
// resolved to the colour the desktop gives it, so that the shadow is the
// complement of what is actually drawn.
TColor ShadowColor(TColor color);

// The font of title label `index` (1..12): the column-title font, for an
// odd index with the shadow colour.
TFont SubHeaderFont(int index, const TFont &graphFont);

// Gives the labels Label1..Label12 found under `window` their fonts and
// colours; a label that is missing is skipped.
void ApplySubHeaderFonts(QWidget *window, const TFont &graphFont);

} // namespace vx
