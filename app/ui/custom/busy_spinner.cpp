/*
 * Draws an open arc that a timer turns a step at each tick. Showing the widget starts the timer
 * and hiding it stops it, so a hidden spinner asks for no repaints.
 */
#include "ui/custom/busy_spinner.h"

#include "core/widgets/design_units.h"

#include <QPainter>

BusySpinner::BusySpinner(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("busySpinner"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_turn.setInterval(16);
    connect(&m_turn, &QTimer::timeout, this, [this] {
        // 30 steps of 12 degrees make a turn, about 480 ms at 16 ms a tick.
        m_angle = (m_angle + 12) % 360;
        update();
    });
}

QSize BusySpinner::sizeHint() const {
    return {DesignUnits::w(48), DesignUnits::w(48)};
}

void BusySpinner::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = DesignUnits::w(36);
    const int stroke = DesignUnits::w(4);
    QRect circle(0, 0, side, side);
    circle.moveCenter(rect().center());
    QPen pen(QColor(0xFF47B49E), stroke, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    // Qt counts sixteenths of a degree, counter-clockwise, so the negative start turns the arc
    // clockwise.
    painter.drawArc(circle, -m_angle * 16, 270 * 16);
}

void BusySpinner::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    m_turn.start();
}

void BusySpinner::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    m_turn.stop();
}
