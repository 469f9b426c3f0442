/*
 * Draws a clickable picture with a centred label under it and takes its clicks from
 * QAbstractButton. The picture's side is fixed at construction, sizeHint() derives the whole size
 * from it and the label, and paintEvent() splits the area by the same side and gap, so those two
 * must change together.
 */
#include "ui/softphone/softphone_call_button.h"

#include "core/widgets/design_units.h"
#include "ui/custom/asset_image.h"

#include <QPainter>

namespace {
constexpr double kLabelUnits = 14;
constexpr double kGapUnits = 8;
} // namespace

SoftphoneCallButton::SoftphoneCallButton(const QString &assetPath, const QString &label, int side,
                                         QWidget *parent)
    : QAbstractButton(parent), m_side(side) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was, which lets a call page keep the keys to
    // itself.
    setFocusPolicy(Qt::NoFocus);
    setImage(assetPath);
    // Comes after setText(), since sizeHint() measures the label. A later setImage() only
    // repaints, as the picture's square stays the same.
    setFixedSize(sizeHint());
}

void SoftphoneCallButton::setImage(const QString &assetPath) {
    m_path = assetPath;
    m_image = assetImage(assetPath);
    update();
}

QSize SoftphoneCallButton::sizeHint() const {
    const QFontMetrics metrics(DesignUnits::font(QStringLiteral("Medium"), kLabelUnits));
    // A label wider than the picture widens the button: with side 72, a text of 90 and a margin of
    // 8 the width is 98, and the picture is then painted from x = 13.
    const int width = std::max(m_side, metrics.horizontalAdvance(text()) + DesignUnits::w(8));
    return {width, m_side + DesignUnits::h(kGapUnits) + metrics.height()};
}

void SoftphoneCallButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect picture((width() - m_side) / 2, 0, m_side, m_side);
    // The pixmap is scaled to the square whatever its own size; without one the label is still
    // drawn in its place.
    if (!m_image.isNull())
        painter.drawPixmap(picture, m_image);
    painter.setPen(Qt::white);
    painter.setFont(DesignUnits::font(QStringLiteral("Medium"), kLabelUnits));
    const QRect label(0, m_side + DesignUnits::h(kGapUnits), width(),
                      height() - m_side - DesignUnits::h(kGapUnits));
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, text());
}
