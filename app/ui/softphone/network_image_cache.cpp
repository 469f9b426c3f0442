#include "ui/softphone/network_image_cache.h"

#include "network/api/reply_guard.h"
#include "util/app_settings.h"
#include "util/service_tls.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {

// Never more than the pixel cap is decoded: a camera's photo (JPEG, whose decoder scales while it
// reads) is read smaller; any other picture over the cap, whose decoder would build it whole
// before scaling, or one whose header tells no size, is refused. The cap also bounds what the
// decoder allocates, for a handler whose header and data disagree.
QImage decodePicture(const QByteArray &bytes) {
    constexpr int side = NetworkImageCache::maxPictureSide;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(int(NetworkImageCache::maxPicturePixels * 4 / (1024 * 1024)));
    const QSize size = reader.size();
    if (!size.isValid())
        return {};
    if (qint64(size.width()) * size.height() > NetworkImageCache::maxPicturePixels) {
        if (reader.format() != "jpeg")
            return {};
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    }
    return reader.read();
}

} // namespace

NetworkImageCache &NetworkImageCache::instance() {
    static auto *cache = new NetworkImageCache(QCoreApplication::instance());
    return *cache;
}

NetworkImageCache::NetworkImageCache(QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)) {
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_network->setTransferTimeout(60000);
}

void NetworkImageCache::clear() {
    m_pictures.clear();
}

void NetworkImageCache::load(const QUrl &url, QObject *context, Done done) {
    const QPointer<QObject> guard(context);
    auto deliver = [guard, done](const QPixmap &picture) {
        if (!guard)
            return;
        QTimer::singleShot(0, guard, [guard, done, picture] {
            if (guard)
                done(picture);
        });
    };
    if (url.scheme() != QStringLiteral("https") || !url.isValid()) {
        deliver(QPixmap());
        return;
    }
    if (const QPixmap *kept = m_pictures.object(url)) {
        deliver(*kept);
        return;
    }
    const bool underWay = m_waiting.contains(url);
    m_waiting[url].append({guard, done});
    if (underWay)
        return;
    QNetworkRequest request(url);
    request.setSslConfiguration(serviceTls());
    // As the REST client does: the cap counts the bytes as they are, never inflated ones.
    request.setRawHeader("accept-encoding", "identity");
    QNetworkReply *reply = m_network->get(request);
    ReplyGuard::watch(reply, maxPictureBytes, AppSettings::current().requestDeadlineMs);
    connect(reply, &QNetworkReply::finished, this, [this, url, reply] { finished(url, reply); });
}

void NetworkImageCache::finished(const QUrl &url, QNetworkReply *reply) {
    reply->deleteLater();
    QPixmap picture;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status == 200)
        picture = QPixmap::fromImage(decodePicture(reply->readAll()));
    if (!picture.isNull()) {
        const qint64 bytes =
            qMax<qint64>(1, qint64(picture.width()) * picture.height() * picture.depth() / 8);
        // One larger than the whole cache is shown but not kept.
        m_pictures.insert(url, new QPixmap(picture), bytes);
    }
    const QList<Waiter> waiters = m_waiting.take(url);
    for (const Waiter &waiter : waiters) {
        if (waiter.context)
            waiter.done(picture);
    }
}
