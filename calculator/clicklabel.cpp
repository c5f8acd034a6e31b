/*
 * Emits clicked only when the left button is released inside the label's own rectangle.
 */
#include "calculator/clicklabel.h"

#include <QMouseEvent>

namespace vx {

void TClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

} // namespace vx
