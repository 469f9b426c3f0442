#pragma once

#include <QCache>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Pictures fetched from https addresses, the most recently used kept up to maxCachedBytes of
// decoded pixels. Other schemes are never fetched; a picture over maxPictureBytes is refused while
// it arrives. It is decoded at the size it is shown (PictureReading): no larger than the bound its
// caller gives, nor than maxPictureSide on either side. TLS is verified; the settings file may add
// one trusted CA.
class NetworkImageCache : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const QPixmap &picture)>;

    static constexpr qint64 maxPictureBytes = 8 * 1024 * 1024;
    static constexpr qint64 maxCachedBytes = 64 * 1024 * 1024;
    // The most a decoded picture keeps, whatever its caller shows: decoding runs on the UI thread.
    static constexpr int maxPictureSide = 4096;

    static NetworkImageCache &instance();

    // done runs (later, or at once for a kept picture) only while context lives; a failed fetch
    // gives a null picture. bound: the largest the caller shows it, in device pixels (invalid: no
    // bound but the cache's own).
    void load(const QUrl &url, QObject *context, Done done, const QSize &bound = {});
    void clear();
    // Decoded bytes of the pictures kept.
    qint64 cachedBytes() const { return m_pictures.totalCost(); }

private:
    // A picture as one caller shows it.
    struct Wanted {
        QUrl url;
        QSize bound;
        bool operator==(const Wanted &) const = default;
        friend size_t qHash(const Wanted &wanted, size_t seed = 0) {
            return qHashMulti(seed, wanted.url, wanted.bound.width(), wanted.bound.height());
        }
    };

    explicit NetworkImageCache(QObject *parent = nullptr);
    void finished(const Wanted &wanted, QNetworkReply *reply);

    struct Waiter {
        QPointer<QObject> context;
        Done done;
    };
    QNetworkAccessManager *m_network;
    QCache<Wanted, QPixmap> m_pictures{maxCachedBytes};
    QHash<Wanted, QList<Waiter>> m_waiting;
};
