#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Pictures fetched from https addresses, kept for the life of the process. Other schemes are
// never fetched. TLS is verified; the settings file may add one trusted CA.
class NetworkImageCache : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const QPixmap &picture)>;

    static NetworkImageCache &instance();

    // done runs (later, or at once for a kept picture) only while context lives; a failed fetch
    // gives a null picture.
    void load(const QUrl &url, QObject *context, Done done);
    void clear();

private:
    explicit NetworkImageCache(QObject *parent = nullptr);
    void finished(const QUrl &url, QNetworkReply *reply);

    struct Waiter {
        QPointer<QObject> context;
        Done done;
    };
    QNetworkAccessManager *m_network;
    QHash<QUrl, QPixmap> m_pictures;
    QHash<QUrl, QList<Waiter>> m_waiting;
};
