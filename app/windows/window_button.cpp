#include "windows/window_button.h"

#include "util/vc_color.h"

#include <QPainter>

namespace {
// The caption buttons of the desktop: 46 x 32, a lighter cell on hover, red for close.
constexpr QSize buttonSize(46, 32);
const QColor hoverFill(0xFF2E2E2E);
const QColor closeHoverFill(0xFFE81123);
} // namespace

WindowButton::WindowButton(Kind kind, QWidget *parent) : QAbstractButton(parent), m_kind(kind) {
    setFixedSize(buttonSize);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(kind == Kind::Minimize ? QStringLiteral("최소화") : QStringLiteral("닫기"));
}

QSize WindowButton::sizeHint() const {
    return buttonSize;
}

void WindowButton::enterEvent(QEnterEvent *) {
    m_hovered = true;
    update();
}

void WindowButton::leaveEvent(QEvent *) {
    m_hovered = false;
    update();
}

void WindowButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    QColor fill = VCColor::darkModeBg();
    if (m_hovered || isDown())
        fill = m_kind == Kind::Close ? closeHoverFill : hoverFill;
    painter.fillRect(rect(), fill);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(VCColor::lightModeBg(), 1.0));
    const QPointF c = QRectF(rect()).center();
    if (m_kind == Kind::Minimize) {
        painter.drawLine(QPointF(c.x() - 5, c.y() + 0.5), QPointF(c.x() + 5, c.y() + 0.5));
    } else {
        painter.drawLine(QPointF(c.x() - 5, c.y() - 5), QPointF(c.x() + 5, c.y() + 5));
        painter.drawLine(QPointF(c.x() - 5, c.y() + 5), QPointF(c.x() + 5, c.y() - 5));
    }
}
