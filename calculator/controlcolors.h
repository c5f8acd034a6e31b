#pragma once
// Colours of the main window's controls as the program keeps them: the
// background of an edit (a locked coefficient, the given mass) and the text
// colour of a label (a verdict).  The value is kept on the control as a
// property and shown through its palette, so that it reads back exactly.

#include "engine/fonts.h"
#include "platform/colors.h"

class QWidget;

namespace vx {

void SetBackgroundColor(QWidget *control, TColor color);
TColor BackgroundColor(const QWidget *control);

void SetTextColor(QWidget *control, TColor color);
TColor TextColor(const QWidget *control);

// Takes face, size and style of `font` but keeps the control's text colour.
void AssignFontKeepColor(QWidget *control, const TFont &font);
// Takes the font with its colour.
void AssignFont(QWidget *control, const TFont &font);

} // namespace vx
