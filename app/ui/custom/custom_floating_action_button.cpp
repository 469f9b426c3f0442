/*
 * Draws a coloured disc with an SVG icon on it, and pairs such a disc with a text label in one
 * row. A click passes from the disc's clicked signal to the callback given to the row. The disc
 * keeps its fixed diameter, while the gap and the label's font go through the design units.
 */
#include "ui/custom/custom_floating_action_button.h"

#include "core/widgets/design_units.h"
#include "ui/custom/asset_image.h"
#include "ui/custom/custom_text.h"
#include "util/widgets/vc_color.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSvgRenderer>

namespace {
constexpr int iconPixels = 24;
const QColor labelColor(0xFF141414);
} // namespace

FloatingCircleButton::FloatingCircleButton(const QString &iconPath, const QString &tooltip,
                                           const QColor &color, QWidget *parent)
    : QAbstractButton(parent), m_icon(iconPath), m_color(color) {
    setToolTip(tooltip);
    setFixedSize(diameter, diameter);
    setCursor(Qt::PointingHandCursor);
}

void FloatingCircleButton::setColor(const QColor &color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void FloatingCircleButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    // The half-pixel inset keeps the antialiased edge inside the widget, where it would otherwise
    // be cut flat at the four sides.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    QSvgRenderer icon(assetResourcePath(m_icon));
    // (56 − 24) / 2 = 16, so the icon covers pixels 16 to 40 both ways.
    const double offset = (diameter - iconPixels) / 2.0;
    icon.render(&painter, QRectF(offset, offset, iconPixels, iconPixels));
}

bool FloatingCircleButton::hitButton(const QPoint &pos) const {
    const QPointF centre = QRectF(rect()).center();
    const QPointF d = QPointF(pos) - centre;
    // Squared distances avoid a root: the limit is 56 × 56 / 4 = 784, the radius 28 squared. The
    // corner (0, 0) gives 1568 and is refused.
    return d.x() * d.x() + d.y() * d.y() <= diameter * diameter / 4.0;
}

CustomFloatingActionButton::CustomFloatingActionButton(const QString &iconPath,
                                                       std::function<void()> onPressed, const QString &label,
                                                       QWidget *parent)
    : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(DesignUnits::w(5));
    // Takes the spare width, so label and disc stay at the right edge.
    row->addStretch(1);
    CustomTextStyle style;
    style.fontSize = 13;
    style.fontColor = labelColor;
    m_label = new CustomText(label, style);
    m_label->setObjectName(QStringLiteral("floatingActionLabel"));
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    m_button = new FloatingCircleButton(iconPath, label, VCColor::primary());
    m_button->setObjectName(QStringLiteral("floatingActionButton"));
    // Calling an empty std::function throws, hence the test.
    connect(m_button, &QAbstractButton::clicked, this, [onPressed = std::move(onPressed)] {
        if (onPressed)
            onPressed();
    });
    row->addWidget(m_button);
    setFixedHeight(FloatingCircleButton::diameter);
}
