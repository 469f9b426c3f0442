/*
 * Paints a picture as a circle, taking it from the assets for an empty address and from the shared
 * image cache otherwise. Each new address gets a request number, by which a late answer is told
 * from the current one.
 */
#include "ui/softphone/avatar.h"

#include "core/widgets/design_units.h"
#include "ui/custom/asset_image.h"
#include "ui/softphone/network_image_cache.h"

#include <QPainter>
#include <QPainterPath>

namespace {
const QColor placeholderFill(0xFF4A4A4F);
} // namespace

Avatar::Avatar(const QString &url, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("avatar"));
    DesignUnits::follow(this, [this] { setFixedSize(sizeHint()); });
    setUrl(url);
}

QSize Avatar::sizeHint() const {
    return {DesignUnits::w(96), DesignUnits::w(96)};
}

void Avatar::setUrl(const QString &url) {
    // The check of m_request lets the constructor's call through: m_url starts empty, so an empty
    // first address would otherwise look unchanged and leave the default picture unloaded.
    if (m_request > 0 && url == m_url)
        return;
    m_url = url;
    // Counted before the empty address is handled, so an answer still on its way cannot replace
    // the default picture.
    const quint64 request = ++m_request;
    if (url.isEmpty()) {
        m_picture = assetImage(QStringLiteral("assets/icons/avatar.png"));
        update();
        return;
    }
    // The old picture goes at once, so it is not shown for the new address while that loads.
    m_picture = QPixmap();
    update();
    NetworkImageCache::instance().load(QUrl(url), this, [this, request](const QPixmap &picture) {
        if (request != m_request)
            return; // an older address answered late
        m_picture = picture;
        update();
    });
}

void Avatar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle = QRectF(rect());
    QPainterPath clip;
    clip.addEllipse(circle);
    // While the picture is missing or on its way the circle itself shows.
    painter.fillPath(clip, placeholderFill);
    painter.setClipPath(clip);
    if (m_picture.isNull())
        return;
    // The picture is enlarged or reduced until it covers the circle, then centred. One of 200 x
    // 100 becomes 192 x 96 in a 96 x 96 widget and is drawn from x = -48, the clip cutting off
    // both sides.
    const QPixmap cover = m_picture.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    painter.drawPixmap(QPointF((width() - cover.width()) / 2.0, (height() - cover.height()) / 2.0), cover);
}
