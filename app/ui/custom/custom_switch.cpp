/*
 * Keeps one on/off value and paints the track and knob from it. A mouse release flips the value
 * through setOn() and then emits toggled(), so a listener that reads isOn() already sees the new
 * state.
 */
#include "ui/custom/custom_switch.h"

#include "core/widgets/design_units.h"
#include "util/widgets/vc_color.h"

#include <QMouseEvent>
#include <QPainter>

CustomSwitch::CustomSwitch(bool on, QWidget *parent) : QWidget(parent), m_on(on) {
    setObjectName(QStringLiteral("customSwitch"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CustomSwitch::setOn(bool on) {
    if (m_on == on)
        return;
    m_on = on;
    update();
}

QSize CustomSwitch::sizeHint() const {
    return {DesignUnits::w(44), DesignUnits::w(24)};
}

void CustomSwitch::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_on ? VCColor::sigNormal() : VCColor::lightGrey_3());
    painter.drawRoundedRect(track, radius, radius);
    // At 44×24 pixels the track is 43×23, the inset 2.3 and the knob 18.4 wide; its left edge is
    // at 2.8 when off and 22.8 when on.
    const double inset = track.height() * 0.1;
    const double knob = track.height() - 2 * inset;
    const double x = m_on ? track.right() - inset - knob : track.left() + inset;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + inset, knob, knob));
}

void CustomSwitch::mouseReleaseEvent(QMouseEvent *event) {
    // The release arrives here even after the pointer has left, so dragging off the switch cancels
    // the click.
    if (!rect().contains(event->position().toPoint()))
        return;
    setOn(!m_on);
    Q_EMIT toggled(m_on);
}
