/*
 * Paints a clamped progress value as a bar whose filled height is Fraction() of the widget.
 */
#include "setup/gauge.h"

#include <QPainter>

#include <algorithm>

namespace setupvx {

TGauge::TGauge(QWidget *parent) : QWidget(parent) {}

void TGauge::SetProgress(qint64 value)
{
    // The inner max keeps the upper bound from falling below the lower, which std::clamp does not
    // allow.
    m_progress = std::clamp(value, MinValue, std::max(MinValue, MaxValue));
    update();
}

double TGauge::Fraction() const
{
    const qint64 range = MaxValue - MinValue;
    if (range <= 0)
        return m_progress >= MaxValue ? 1.0 : 0.0;
    return double(m_progress - MinValue) / double(range);
}

void TGauge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, Qt::blue);
    // Rounds to the nearest pixel: half of 135 is 67.5, giving 68.
    const int filled = int(r.height() * Fraction() + 0.5);
    p.fillRect(QRect(r.left(), r.bottom() - filled + 1, r.width(), filled), QColor(0, 255, 0));
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace setupvx
