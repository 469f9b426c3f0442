/*
 * Paints a white rounded box behind whatever the card holds, with the radius scaled anew at each
 * paint.
 */
#include "ui/custom/rounded_card.h"

#include "core/widgets/design_units.h"

#include <QPainter>
#include <QVBoxLayout>

RoundedCard::RoundedCard(QWidget *content, const RoundedCardLook &look, QWidget *parent)
    : QWidget(parent), m_look(look) {
    // No layout is installed for an empty card, leaving room for the user's own, since a widget
    // accepts only one.
    if (!content)
        return;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content);
}

void RoundedCard::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = DesignUnits::r(m_look.radius);
    painter.setBrush(Qt::white);
    if (!m_look.border.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        return;
    }
    // The pen's middle on the pixel centres keeps the 1-pixel line sharp.
    painter.setPen(QPen(m_look.border, 1));
    // On a card 100 pixels wide the line runs from 0.5 to 99.5, filling pixel columns 0 and 99.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}
