/*
 * Fetches pictures over https, decodes them to the size wanted and shares both the results and the
 * requests under way. load answers from m_pictures or queues the caller in m_waiting, where just
 * the first caller for a URL and bound starts a request. finished decodes once, keeps the picture
 * and answers everyone queued. The same URL with another bound is fetched and kept separately.
 */
#include "ui/softphone/network_image_cache.h"

#include "network/api/reply_guard.h"
#include "util/app_settings.h"
#include "util/service_tls.h"
#include "util/widgets/picture_reading.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {

// A bound of 5000 by 300 becomes 4096 by 300; an invalid one becomes 4096 by 4096.
QImage decodePicture(const QByteArray &bytes, const QSize &bound) {
    constexpr int side = NetworkImageCache::maxPictureSide;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return PictureReading::read(reader,
                                bound.isValid() ? bound.boundedTo(QSize(side, side)) : QSize(side, side));
}

} // namespace

NetworkImageCache &NetworkImageCache::instance() {
    static auto *cache = new NetworkImageCache(QCoreApplication::instance());
    return *cache;
}

NetworkImageCache::NetworkImageCache(QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)) {
    // A redirect is not followed: it ends as a reply whose status is not 200, which finished turns
    // into a null picture.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_network->setTransferTimeout(60000);
}

void NetworkImageCache::clear() {
    m_pictures.clear();
}

void NetworkImageCache::load(const QUrl &url, QObject *context, Done done, const QSize &bound) {
    const QPointer<QObject> guard(context);
    auto deliver = [guard, done](const QPixmap &picture) {
        if (!guard)
            return;
        // Even a kept picture goes through the event loop, so done does not run inside load.
        QTimer::singleShot(0, guard, [guard, done, picture] {
            if (guard)
                done(picture);
        });
    };
    if (url.scheme() != QStringLiteral("https") || !url.isValid()) {
        deliver(QPixmap());
        return;
    }
    const Wanted wanted{url, bound};
    if (const QPixmap *kept = m_pictures.object(wanted)) {
        deliver(*kept);
        return;
    }
    // Looked up before the next line, because operator[] creates the entry.
    const bool underWay = m_waiting.contains(wanted);
    m_waiting[wanted].append({guard, done});
    if (underWay)
        return;
    QNetworkRequest request(url);
    request.setSslConfiguration(serviceTls());
    // As the REST client does: the cap counts the bytes as they are, never inflated ones.
    request.setRawHeader("accept-encoding", "identity");
    QNetworkReply *reply = m_network->get(request);
    ReplyGuard::watch(reply, maxPictureBytes, AppSettings::current().requestDeadlineMs);
    connect(reply, &QNetworkReply::finished, this, [this, wanted, reply] { finished(wanted, reply); });
}

void NetworkImageCache::finished(const Wanted &wanted, QNetworkReply *reply) {
    reply->deleteLater();
    QPixmap picture;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status == 200)
        picture = QPixmap::fromImage(decodePicture(reply->readAll(), wanted.bound));
    if (!picture.isNull()) {
        // The cost is in decoded bytes: 100 by 50 pixels at 32 bits cost 20000.
        const qint64 bytes =
            qMax<qint64>(1, qint64(picture.width()) * picture.height() * picture.depth() / 8);
        // One larger than the whole cache is shown but not kept.
        m_pictures.insert(wanted, new QPixmap(picture), bytes);
    }
    // Taken out before the callbacks run, so a callback may call load for the same picture without
    // changing the list being walked.
    const QList<Waiter> waiters = m_waiting.take(wanted);
    for (const Waiter &waiter : waiters) {
        if (waiter.context)
            waiter.done(picture);
    }
}
