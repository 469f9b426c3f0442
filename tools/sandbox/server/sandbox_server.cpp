/*
 * Answers HTTPS requests on the loopback interface from scripted replies or seeded data, writing
 * the raw HTTP response to the socket itself. A request enters at onRequest, is turned into a
 * record, matched by resolve, announced through requestReceived and written by deliver, at once or
 * after the reply's delay. Routes, the seeded service and the recorded requests survive stop, so
 * they can be set up before start or kept across a restart. Sockets are held as guarded pointers,
 * because stop and the timers may come to them after they have been deleted.
 */
#include "sandbox_server.h"

#include "http_engine.h"
#include "request_parsing.h"
#include "seeded_service.h"

#include <QEventLoop>
#include <QFile>
#include <QHttpServerRequest>
#include <QMetaEnum>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace marvik::sandbox {

namespace {

// An unreadable file gives the same empty array as an empty one; start then sees a null
// certificate or key.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        // A status outside the list still gets a word, so 418 goes out as "418 Status".
        return "Status";
    }
}

// Upper-cases the enum key (Get becomes GET) so that it equals the upper-cased method in the route
// keys. A value without a key is recorded as UNKNOWN.
QByteArray methodName(QHttpServerRequest::Method method) {
    const char *key = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method));
    return key ? QByteArray(key).toUpper() : QByteArray("UNKNOWN");
}

void closeAfterFlush(QTcpSocket *socket) {
    // disconnectFromHost writes what is pending before it closes (for TLS, then close_notify).
    socket->disconnectFromHost();
}

// Writes count bytes of filler a slice at a time, the next slice only once the socket (and its
// TLS layer) has passed the last one on; it stops when the peer goes.
void writeFiller(QTcpSocket *socket, qint64 count, bool closeAtEnd) {
    static constexpr qint64 slice = 64 * 1024;
    auto *tls = qobject_cast<QSslSocket *>(socket);
    // Shared, because each signal connection holds its own copy of the lambda and all of them must
    // count down the same number.
    auto left = std::make_shared<qint64>(count);
    auto more = [socket, tls, left, closeAtEnd] {
        // Under TLS, data moves from the plain buffer to the encrypted one, so both are counted;
        // looking at one alone would let the other grow.
        const qint64 queued = socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
        if (*left <= 0 || queued > slice)
            return;
        // A count of 150000 goes out as 65536, 65536 and 18928 bytes. Once nothing is left, later
        // signals return early, so the close happens once.
        const qint64 n = qMin(slice, *left);
        *left -= n;
        socket->write(QByteArray(qsizetype(n), 'x'));
        if (*left <= 0 && closeAtEnd)
            closeAfterFlush(socket);
    };
    QObject::connect(socket, &QIODevice::bytesWritten, socket, more);
    if (tls)
        QObject::connect(tls, &QSslSocket::encryptedBytesWritten, tls, more);
    more();
}

} // namespace

SandboxServer::SandboxServer(QObject *parent)
    : QObject(parent),
      m_fallback(Reply::envelope(QStringLiteral("404"), QStringLiteral("Not Found"), "null", 404)) {}

SandboxServer::~SandboxServer() {
    stop();
}

bool SandboxServer::start(const QString &certPath, const QString &keyPath, quint16 port) {
    const QSslCertificate cert(readAll(certPath), QSsl::Pem);
    QSslKey key(readAll(keyPath), QSsl::Rsa, QSsl::Pem);
    // The key type is not known beforehand: a file that does not parse as RSA is tried as EC.
    if (key.isNull())
        key = QSslKey(readAll(keyPath), QSsl::Ec, QSsl::Pem);
    // Returns before the other overload calls stop, so a server that is already running keeps
    // running.
    if (cert.isNull() || key.isNull()) {
        m_error = QStringLiteral("cannot read the certificate %1 or the key %2").arg(certPath, keyPath);
        return false;
    }
    return start(cert, key, port);
}

bool SandboxServer::start(const QSslCertificate &certificate, const QSslKey &key, quint16 port) {
    // Makes a second start a restart: old connections are aborted and the old port is given up
    // first.
    stop();
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(certificate);
    config.setPrivateKey(key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone); // no client certificates
    m_tls = new QSslServer(this);
    m_tls->setSslConfiguration(config);
    if (!m_tls->listen(QHostAddress::LocalHost, port)) {
        m_error = m_tls->errorString();
        delete m_tls;
        m_tls = nullptr;
        return false;
    }
    // With port 0 the system picks a free port, so the real number has to be read back after
    // listen.
    m_port = m_tls->serverPort();
    m_engine = new HttpEngine([this](const QHttpServerRequest &r, QTcpSocket *s) { onRequest(r, s); }, this);
    m_engine->bind(m_tls);
    if (m_seed)
        m_seed->setBaseUrl(baseUrl());
    return true;
}

void SandboxServer::stop() {
    // abort drops unsent data instead of flushing it, so a stalled or half-sent reply cannot hold
    // up the shutdown.
    for (const auto &s : std::as_const(m_sockets))
        if (s)
            s->abort();
    m_sockets.clear();
    // bind() made the engine the TLS server's parent: the server goes first, then the engine.
    delete m_tls;
    m_tls = nullptr;
    delete m_engine;
    m_engine = nullptr;
    m_port = 0;
}

bool SandboxServer::isListening() const {
    return m_tls && m_tls->isListening();
}

QUrl SandboxServer::baseUrl(const QString &host) const {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    url.setPort(m_port);
    return url;
}

// Replaces a handler on the same route but leaves queued replies in place; these are still used up
// first.
void SandboxServer::script(const QByteArray &method, const QString &path, const Reply &reply) {
    Route &route = m_routes[{method.toUpper(), path}];
    route.standing = reply;
    route.handler = nullptr;
}

void SandboxServer::scriptOnce(const QByteArray &method, const QString &path, const Reply &reply) {
    m_routes[{method.toUpper(), path}].queue.append(reply);
}

// The reverse of script: the standing reply goes, so a route holds one or the other.
void SandboxServer::scriptHandler(const QByteArray &method, const QString &path, Handler handler) {
    Route &route = m_routes[{method.toUpper(), path}];
    route.handler = std::move(handler);
    route.standing.reset();
}

void SandboxServer::clearScripts() {
    m_routes.clear();
}

void SandboxServer::enableSeededData(const SeedOptions &options) {
    m_seed = std::make_unique<SeededService>(options);
    // Before start there is no port to put into the URL; start passes it on in that case.
    if (m_port)
        m_seed->setBaseUrl(baseUrl());
}

QList<RecordedRequest> SandboxServer::requestsTo(const QString &path) const {
    QList<RecordedRequest> found;
    for (const auto &r : m_requests)
        if (r.path == path)
            found.append(r);
    return found;
}

RecordedRequest SandboxServer::lastRequest() const {
    return m_requests.isEmpty() ? RecordedRequest() : m_requests.last();
}

// Counts from the last clearRequests, not from the call, so requests that came earlier can satisfy
// it at once.
bool SandboxServer::waitForRequests(int count, int timeoutMs) {
    if (m_requests.size() >= count)
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The loop is the connection's context, so the lambda and its references to locals are
    // disconnected when the loop is destroyed.
    connect(this, &SandboxServer::requestReceived, &loop, [&] {
        if (m_requests.size() >= count)
            loop.quit();
    });
    timer.start(timeoutMs);
    loop.exec();
    return m_requests.size() >= count;
}

void SandboxServer::onRequest(const QHttpServerRequest &request, QTcpSocket *socket) {
    RecordedRequest rec;
    const QUrl url = request.url();
    rec.method = methodName(request.method());
    // Routes are matched on this decoded path, so scripts must give "/a b" and not "/a%20b".
    rec.path = url.path(QUrl::FullyDecoded);
    rec.rawPath = url.path(QUrl::FullyEncoded).toUtf8();
    rec.rawQuery = url.query(QUrl::FullyEncoded).toUtf8();
    rec.query = decodeFormQuery(rec.rawQuery);
    rec.headers = request.headers();
    rec.body = request.body();
    rec.serverPort = m_port;
    const QByteArray contentType = rec.header("Content-Type");
    if (contentType.trimmed().toLower().startsWith("multipart/")) {
        rec.isMultipart = true;
        parseMultipart(contentType, rec.body, rec.parts, rec.multipartError);
    }
    m_requests.append(rec);
    m_sockets.removeAll(nullptr);
    // A keep-alive connection brings several requests on one socket, which is listed once.
    if (!m_sockets.contains(socket))
        m_sockets.append(socket);
    // The reply is chosen before the signal, so a slot that scripts a new reply affects the next
    // request and not this one.
    const Reply reply = resolve(rec);
    Q_EMIT requestReceived(rec);
    if (reply.delay.count() > 0) {
        QPointer<QTcpSocket> s(socket);
        QTimer::singleShot(reply.delay, socket, [this, s, reply] {
            if (s)
                deliver(s, reply);
        });
    } else {
        deliver(socket, reply);
    }
}

Reply SandboxServer::resolve(const RecordedRequest &request) {
    for (const QByteArray &method : {request.method, QByteArray()}) {
        // The exact method is tried before the empty one. A route whose queue has run out and that
        // has no handler or standing reply falls through to the next source.
        auto it = m_routes.find({method, request.path});
        if (it == m_routes.end())
            continue;
        Route &route = it.value();
        if (!route.queue.isEmpty())
            return route.queue.takeFirst();
        if (route.handler)
            return route.handler(request);
        if (route.standing)
            return *route.standing;
    }
    if (m_seed)
        return m_seed->handle(request);
    return m_fallback;
}

void SandboxServer::deliver(QTcpSocket *socket, const Reply &reply) {
    if (reply.delivery == Reply::Delivery::NoAnswer)
        return;
    if (reply.delivery == Reply::Delivery::Hangup) {
        closeAfterFlush(socket);
        return;
    }
    const bool cut = reply.delivery == Reply::Delivery::CutMidBody;
    // Without a Content-Length the client can find the end of the body only by the connection
    // closing.
    const bool closeAtEnd = reply.closeAfter || !reply.sendContentLength;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                      (reply.reason.isEmpty() ? reasonPhrase(reply.status) : reply.reason) + "\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    // Uses the whole body, before any cut: a 10-byte body cut at the default half announces 10 and
    // sends 5.
    if (reply.sendContentLength)
        head += "Content-Length: " +
                QByteArray::number(reply.contentLength.value_or(reply.body.size() + reply.fillerBytes)) +
                "\r\n";
    for (const auto &h : reply.headers)
        head += h.first + ": " + h.second + "\r\n";
    if (closeAtEnd)
        head += "Connection: close\r\n";
    head += "\r\n";

    QByteArray body = reply.body;
    if (cut)
        body = body.left(reply.cutAfter < 0 ? body.size() / 2 : qMin(reply.cutAfter, body.size()));
    socket->write(head);
    const int pieces = qMax(1, reply.pieces);
    if (reply.fillerBytes > 0 && !cut) {
        socket->write(body);
        writeFiller(socket, reply.fillerBytes, closeAtEnd);
        return;
    }
    if (pieces == 1 || body.isEmpty()) {
        socket->write(body);
        if (cut || closeAtEnd)
            closeAfterFlush(socket);
        return;
    }
    // Rounds up so that no byte is left over: 10 bytes in 3 pieces give 4, 4 and 2. With 5 bytes
    // in 4 pieces the last is empty, but its timer still does the closing.
    const qsizetype step = (body.size() + pieces - 1) / pieces;
    QPointer<QTcpSocket> s(socket);
    for (int i = 0; i < pieces; ++i) {
        const QByteArray piece = body.mid(i * step, step);
        const bool lastPiece = i == pieces - 1;
        QTimer::singleShot(reply.pieceInterval * i, socket, [s, piece, lastPiece, close = cut || closeAtEnd] {
            if (!s)
                return;
            s->write(piece);
            if (lastPiece && close)
                closeAfterFlush(s);
        });
    }
}

} // namespace marvik::sandbox
