#pragma once
// Colours on the screen: a system colour stands for what the desktop's
// palette gives its element.

#include "platform/colors.h"

#include <QColor>

namespace vx {

// A system colour becomes the plain colour the application palette gives it;
// a plain colour is returned as it is (its high byte cleared).
TColor ResolveColor(TColor color);
QColor ToQColor(TColor color);
TColor FromQColor(const QColor &color);

} // namespace vx
