#pragma once

#include <QCache>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Pictures fetched from https addresses, the most recently used kept up to maxCachedBytes of
// decoded pixels. Other schemes are never fetched; a picture over maxPictureBytes is refused while
// it arrives, and one whose header announces more than maxPicturePixels is read smaller when it is a
// JPEG, else refused, before it is decoded. TLS is verified; the settings file may add one
// trusted CA.
class NetworkImageCache : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const QPixmap &picture)>;

    static constexpr qint64 maxPictureBytes = 8 * 1024 * 1024;
    static constexpr qint64 maxCachedBytes = 64 * 1024 * 1024;
    // A small file can announce a huge picture, and decoding runs on the UI thread.
    static constexpr int maxPictureSide = 4096;
    static constexpr qint64 maxPicturePixels = qint64(maxPictureSide) * maxPictureSide;

    static NetworkImageCache &instance();

    // done runs (later, or at once for a kept picture) only while context lives; a failed fetch
    // gives a null picture.
    void load(const QUrl &url, QObject *context, Done done);
    void clear();
    // Decoded bytes of the pictures kept.
    qint64 cachedBytes() const { return m_pictures.totalCost(); }

private:
    explicit NetworkImageCache(QObject *parent = nullptr);
    void finished(const QUrl &url, QNetworkReply *reply);

    struct Waiter {
        QPointer<QObject> context;
        Done done;
    };
    QNetworkAccessManager *m_network;
    QCache<QUrl, QPixmap> m_pictures{maxCachedBytes};
    QHash<QUrl, QList<Waiter>> m_waiting;
};
