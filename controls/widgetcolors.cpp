/*
 * Keeps each colour twice: in a dynamic property, which the getters read, and in the palette,
 * which the control paints with. A colour put straight into the palette is therefore not seen by
 * the getters.
 */
#include "controls/widgetcolors.h"

#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace vx {

namespace {
const char *const kBackground = "vxBackgroundColor";
const char *const kText = "vxTextColor";
} // namespace

void SetBackgroundColor(QWidget *control, TColor color)
{
    control->setProperty(kBackground, QVariant::fromValue(quint32(color)));
    QPalette p = control->palette();
    p.setColor(QPalette::Base, ToQColor(color));
    control->setPalette(p);
}

TColor BackgroundColor(const QWidget *control)
{
    const QVariant v = control->property(kBackground);
    // A property that was never set reads as an invalid variant, which selects the default.
    return v.isValid() ? TColor(v.toUInt()) : clWindow;
}

void SetTextColor(QWidget *control, TColor color)
{
    control->setProperty(kText, QVariant::fromValue(quint32(color)));
    QPalette p = control->palette();
    // Labels draw with WindowText and edits with Text, so both roles are set.
    p.setColor(QPalette::WindowText, ToQColor(color));
    p.setColor(QPalette::Text, ToQColor(color));
    control->setPalette(p);
}

TColor TextColor(const QWidget *control)
{
    const QVariant v = control->property(kText);
    return v.isValid() ? TColor(v.toUInt()) : clWindowText;
}

void AssignFontKeepColor(QWidget *control, const TFont &font)
{
    control->setFont(ToQFont(font));
}

void AssignFont(QWidget *control, const TFont &font)
{
    control->setFont(ToQFont(font));
    SetTextColor(control, font.Color);
}

} // namespace vx
