#include "windows/window_button.h"

#include "core/widgets/design_units.h"
#include "util/widgets/vc_color.h"

#include <QPainter>

#include <algorithm>

namespace {
// The caption buttons of the desktop: 46 x 32 design units, a lighter cell on hover, red for close.
constexpr double buttonWidth = 46;
constexpr double buttonHeight = 32;

QSize buttonSize() {
    return {DesignUnits::w(buttonWidth), DesignUnits::h(buttonHeight)};
}
const QColor hoverFill(0xFF2E2E2E);
const QColor closeHoverFill(0xFFE81123);
} // namespace

WindowButton::WindowButton(Kind kind, QWidget *parent) : QAbstractButton(parent), m_kind(kind) {
    DesignUnits::follow(this, [this] { setFixedSize(buttonSize()); });
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover); // repaints on entering and leaving: the hover shade
    setToolTip(kind == Kind::Minimize ? QStringLiteral("최소화") : QStringLiteral("닫기"));
}

QSize WindowButton::sizeHint() const {
    return buttonSize();
}

void WindowButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    QColor fill = VCColor::darkModeBg();
    if (underMouse() || isDown())
        fill = m_kind == Kind::Close ? closeHoverFill : hoverFill;
    painter.fillRect(rect(), fill);
    // Whole pixels without smoothing: a smoothed one-pixel diagonal shows at half the colour.
    painter.setPen(
        QPen(VCColor::lightModeBg(), std::max(1, DesignUnits::w(1)), Qt::SolidLine, Qt::SquareCap));
    const QPoint c = rect().center();
    const int arm = DesignUnits::w(5);
    if (m_kind == Kind::Minimize) {
        painter.drawLine(QPoint(c.x() - arm, c.y()), QPoint(c.x() + arm, c.y()));
    } else {
        painter.drawLine(QPoint(c.x() - arm, c.y() - arm), QPoint(c.x() + arm, c.y() + arm));
        painter.drawLine(QPoint(c.x() - arm, c.y() + arm), QPoint(c.x() + arm, c.y() - arm));
    }
}
