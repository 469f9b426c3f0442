/*
 * Shows an image as a button whose box comes from the options or, where they are absent, from the
 * image and its padding. The size hint and the painting both take the icon's size from
 * iconPixels(), so the box and the drawing agree. Design units are converted on each call and not
 * stored.
 */
#include "ui/custom/custom_icon_button.h"

#include "core/widgets/design_units.h"
#include "ui/custom/asset_image.h"
#include "ui/custom/focus_ring.h"

#include <QPainter>

CustomIconButton::CustomIconButton(const QString &assetPath, std::function<void()> onPressed,
                                   const Options &options, QWidget *parent)
    : QAbstractButton(parent), m_options(options) {
    setObjectName(QStringLiteral("customIconButton"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setImage(assetPath);
    // An empty callback is not connected at all, so the lambda can call it without a test.
    if (onPressed)
        connect(this, &QAbstractButton::clicked, this, [cb = std::move(onPressed)] { cb(); });
}

void CustomIconButton::setImage(const QString &assetPath) {
    m_path = assetPath;
    m_image = assetImage(assetPath);
    // Without a fixed box or icon size the hint depends on the image, so the layout has to ask
    // again.
    updateGeometry();
    update();
}

QSize CustomIconButton::iconPixels() const {
    // A size counts as empty when either side is zero or less, so giving only one side falls back
    // to the image.
    if (!m_options.iconSize.isEmpty())
        return {DesignUnits::w(m_options.iconSize.width()), DesignUnits::w(m_options.iconSize.height())};
    return m_image.deviceIndependentSize().toSize();
}

QSize CustomIconButton::sizeHint() const {
    const QSize icon = iconPixels();
    const QMarginsF &p = m_options.padding;
    // A given width is the whole box; the padding is added only to the icon's own width.
    const int w = m_options.width ? DesignUnits::w(*m_options.width)
                                  : icon.width() + DesignUnits::w(p.left()) + DesignUnits::w(p.right());
    const int h = m_options.height ? DesignUnits::h(*m_options.height)
                                   : icon.height() + DesignUnits::h(p.top()) + DesignUnits::h(p.bottom());
    return {w, h};
}

void CustomIconButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // Only a button given a focus policy (the eye of a password field) ever has the focus.
    if (hasFocus())
        paintFocusRing(painter, rect());
    if (m_image.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QMarginsF &p = m_options.padding;
    const QRect inner = rect().adjusted(DesignUnits::w(p.left()), DesignUnits::h(p.top()),
                                        -DesignUnits::w(p.right()), -DesignUnits::h(p.bottom()));
    QSize icon = iconPixels();
    // Only ever shrinks: a 40×20 icon in a 24×24 space is bounded to 24×20, then scaled to 24×12.
    icon = icon.scaled(icon.boundedTo(inner.size()), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), icon);
    target.moveCenter(inner.center());
    painter.drawPixmap(target, m_image);
}
