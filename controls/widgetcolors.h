#pragma once
// Colours and fonts of controls as the program keeps them: the background of
// an edit (a locked coefficient, the given mass) and the text colour of a
// label (a verdict).  The value is kept on the control as a property and shown
// through its palette, so that it reads back exactly as it was set.

#include "controls/fontconvert.h"
#include "engine/fonts.h"
#include "engine/helpers.h"
#include "platform/palettecolors.h"

class QWidget;

namespace vx {

void SetBackgroundColor(QWidget *control, TColor color);
// clWindow until a colour was set.
TColor BackgroundColor(const QWidget *control);

void SetTextColor(QWidget *control, TColor color);
// clWindowText until a colour was set.
TColor TextColor(const QWidget *control);

// A control takes face, size and style of `font` and keeps its own text
// colour; AssignFont takes the colour too.
void AssignFontKeepColor(QWidget *control, const TFont &font);
void AssignFont(QWidget *control, const TFont &font);

} // namespace vx
