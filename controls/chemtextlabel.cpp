/*
 * Shows one line of chemical text in a frame; the size hint and the painting both measure with the
 * label's own font, so text or font changes must also refresh the layout.
 */
#include "controls/chemtextlabel.h"

#include "controls/chemtext.h"

#include <QEvent>
#include <QPainter>
#include <QtMath>

namespace vx {

ChemTextLabel::ChemTextLabel(QWidget *parent) : QFrame(parent)
{
    // Fixed makes the layout keep the height that sizeHint() gives.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

ChemTextLabel::ChemTextLabel(const QString &text, QWidget *parent) : ChemTextLabel(parent)
{
    setText(text);
}

void ChemTextLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

QSize ChemTextLabel::sizeHint() const
{
    // The frame takes room on both sides: a width of 1 adds 2 pixels.
    const int frame = 2 * frameWidth();
    return QSize(ChemTextWidth(font(), this, m_text) + frame, qCeil(ChemTextHeight(font(), this)) + frame);
}

QSize ChemTextLabel::minimumSizeHint() const
{
    return sizeHint();
}

void ChemTextLabel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::WindowText));
    const QRect r = contentsRect();
    const qreal height = ChemTextHeight(font(), this);
    // Centres the text: 30 pixels for a height of 20 leave 5 above. When space is short, qMax
    // keeps the top from rising above the contents.
    const qreal top = r.top() + qMax<qreal>(0, (r.height() - height) / 2);
    DrawChemText(painter, QRectF(r.left(), top, r.width(), height), m_text, true);
}

void ChemTextLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QFrame::changeEvent(event);
}

} // namespace vx
