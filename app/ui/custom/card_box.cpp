/*
 * Fills a widget white and paints the border sides that its position marker calls for. The border
 * painting is static and needs no CardBox, so other rows of a card can draw the same edges.
 */
#include "ui/custom/card_box.h"

#include "core/widgets/design_units.h"
#include "network/data/list_position.h"

#include <QPainter>

using namespace marvik::data;

CardBox::CardBox(const QString &viewType, QWidget *parent) : QWidget(parent), m_viewType(viewType) {}

void CardBox::paintBorder(QPainter &painter, const QRect &r, const QString &viewType) {
    const CardBorder border = getBorder(viewType);
    // Keeps the line visible where the scaled width rounds down to 0.
    const int side = qMax(1, DesignUnits::r(cardBorderWidth));
    const QColor color = QColor::fromRgba(cardBorderColor);
    if (border.top)
        painter.fillRect(QRect(r.left(), r.top(), r.width(), side), color);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: at top 0, height 50 and
    // side 2 the strip starts at 49 - 2 + 1 = 48 and fills rows 48 and 49.
    if (border.bottom)
        painter.fillRect(QRect(r.left(), r.bottom() - side + 1, r.width(), side), color);
    if (border.left)
        painter.fillRect(QRect(r.left(), r.top(), side, r.height()), color);
    if (border.right)
        painter.fillRect(QRect(r.right() - side + 1, r.top(), side, r.height()), color);
}

void CardBox::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paintBorder(painter, rect(), m_viewType);
}
