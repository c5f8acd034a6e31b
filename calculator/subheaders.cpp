/*
 * Derives each title label's font from one column-title font and assigns it to the labels found by
 * name.
 */
#include "calculator/subheaders.h"

#include "calculator/captions.h"
#include "controls/widgetcolors.h"

#include <QWidget>

namespace vx {

TColor ShadowColor(TColor color)
{
    // The mask clears the top byte, which the complement sets: a resolved 0x00800000 gives
    // 0x007FFFFF.
    return ~ResolveColor(color) & 0x00FFFFFFu;
}

TFont SubHeaderFont(int index, const TFont &graphFont)
{
    TFont font = graphFont;
    if (index % 2 != 0)
        font.Color = ShadowColor(graphFont.Color);
    return font;
}

void ApplySubHeaderFonts(QWidget *window, const TFont &graphFont)
{
    if (!window)
        return;
    for (int i = 1; i <= SubHeaderLabelCount; ++i) {
        auto *label = window->findChild<QWidget *>(TitleLabelName(i));
        if (label)
            AssignFont(label, SubHeaderFont(i, graphFont));
    }
}

} // namespace vx
