#pragma once

#include "recorded_request.h"
#include "sandbox_reply.h"
#include "seed_options.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QUrl>

#include <functional>
#include <memory>

class QHttpServerRequest;
class QSslServer;
class QTcpSocket;

namespace marvik::sandbox {

class HttpEngine;
class SeededService;

// The HTTPS stand-in of the service on 127.0.0.1. A request is answered by, in this order: the
// next queued reply of its method and path, the standing reply or handler of its method and
// path, the same for any method (method ""), the seeded service when it is on, the fallback
// (404 with an envelope). Every request is recorded before it is answered.
class SandboxServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<Reply(const RecordedRequest &)>;

    explicit SandboxServer(QObject *parent = nullptr);
    ~SandboxServer() override;

    bool start(const QString &certPath, const QString &keyPath, quint16 port = 0);
    bool start(const QSslCertificate &certificate, const QSslKey &key, quint16 port = 0);
    void stop();
    bool isListening() const;
    QString errorString() const { return m_error; }
    quint16 port() const { return m_port; }
    // "https://127.0.0.1:<port>"; host "localhost" names the same server by another host.
    QUrl baseUrl(const QString &host = QStringLiteral("127.0.0.1")) const;

    void script(const QByteArray &method, const QString &path, const Reply &reply);
    void scriptOnce(const QByteArray &method, const QString &path, const Reply &reply);
    void scriptHandler(const QByteArray &method, const QString &path, Handler handler);
    void clearScripts();
    void setFallback(const Reply &reply) { m_fallback = reply; }

    // Serves the seeded teacher, lines, contacts, calls and messages for every unscripted request.
    void enableSeededData(const SeedOptions &options = {});
    SeededService *seededService() const { return m_seed.get(); }

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString &path) const;
    RecordedRequest lastRequest() const;
    void clearRequests() { m_requests.clear(); }
    // Runs the event loop until count requests in all have been recorded or the time is up.
    bool waitForRequests(int count, int timeoutMs = 5000);

Q_SIGNALS:
    void requestReceived(const marvik::sandbox::RecordedRequest &request);

private:
    struct Route {
        QList<Reply> queue;
        std::optional<Reply> standing;
        Handler handler;
    };
    using RouteKey = QPair<QByteArray, QString>;

    void onRequest(const QHttpServerRequest &request, QTcpSocket *socket);
    Reply resolve(const RecordedRequest &request);
    void deliver(QTcpSocket *socket, const Reply &reply);

    QSslServer *m_tls = nullptr;
    HttpEngine *m_engine = nullptr;
    quint16 m_port = 0;
    QString m_error;
    QHash<RouteKey, Route> m_routes;
    Reply m_fallback;
    std::unique_ptr<SeededService> m_seed;
    QList<RecordedRequest> m_requests;
    QList<QPointer<QTcpSocket>> m_sockets;
};

} // namespace marvik::sandbox
