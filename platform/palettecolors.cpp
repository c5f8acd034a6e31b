/*
 * Converts TColor values to Qt colours and back, looking system colours up in the application
 * palette. ResolveColor sits in the middle: it takes the index out of a system colour, has
 * SystemQColor choose a palette role for it and returns a plain RGB value. ToQColor goes through
 * it, while FromQColor stands alone. Nothing is cached, so a changed palette shows at the next
 * call.
 */
#include "platform/palettecolors.h"

#include <QGuiApplication>
#include <QPalette>

namespace vx {

namespace {

// Several indexes share one role, for example 0, 10, 11 and 15 all give Button, so an index cannot
// be told from its colour.
QColor SystemQColor(int index)
{
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 0: return pal.color(QPalette::Button);                            // scroll bar
    case 1: return pal.color(QPalette::Window);                            // desktop
    case 2: return pal.color(QPalette::Active, QPalette::Highlight);       // active caption
    case 3: return pal.color(QPalette::Inactive, QPalette::Button);        // inactive caption
    case 4: return pal.color(QPalette::Window);                            // menu
    case 5: return pal.color(QPalette::Base);                              // window
    case 6: return pal.color(QPalette::Shadow);                            // window frame
    case 7: return pal.color(QPalette::WindowText);                        // menu text
    case 8: return pal.color(QPalette::Text);                              // window text
    case 9: return pal.color(QPalette::Active, QPalette::HighlightedText); // caption text
    case 10: return pal.color(QPalette::Button);                           // active border
    case 11: return pal.color(QPalette::Button);                           // inactive border
    case 12: return pal.color(QPalette::Dark);                             // workspace
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);                   // button face
    case 16: return pal.color(QPalette::Dark);                     // button shadow
    case 17: return pal.color(QPalette::Disabled, QPalette::Text); // grey text
    case 18: return pal.color(QPalette::ButtonText);
    case 19: return pal.color(QPalette::Inactive, QPalette::WindowText); // inactive caption text
    case 20: return pal.color(QPalette::Light);                          // button highlight
    // The caller masks the index to 0..255; those above 20 get the text colour.
    default: return pal.color(QPalette::Text);
    }
}

} // namespace

TColor ResolveColor(TColor color)
{
    if (IsSystemColor(color)) {
        // The low byte is the index: 17 there gives the Text colour of the disabled group.
        const QColor c = SystemQColor(int(color & 0xFF));
        return RGBColor(c.red(), c.green(), c.blue());
    }
    return color & 0x00FFFFFFu;
}

QColor ToQColor(TColor color)
{
    // Tested before resolving, because the three-part QColor built below is always opaque.
    if (color == clNone)
        return QColor(Qt::transparent);
    const TColor c = ResolveColor(color);
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

TColor FromQColor(const QColor &color)
{
    // Alpha is dropped: Qt::transparent comes back as plain black, not as clNone.
    const QColor rgb = color.toRgb();
    return RGBColor(rgb.red(), rgb.green(), rgb.blue());
}

} // namespace vx
