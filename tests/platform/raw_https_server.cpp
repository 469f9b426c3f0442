/*
 * Accepts TLS connections on loopback, gathers each one's bytes until a request head is complete,
 * and answers with the reply registered for that path or with a 404. A plain reply is written
 * whole and the connection closed, while a stepped one is parked in m_stepping and m_pending for
 * sendNext(). Those two belong to the server, not to a connection, so one stepped reply runs at a
 * time. listen() must come before url(), because the port is known only then.
 */
#include "raw_https_server.h"

#include "test_ca.h"

#include <QSslConfiguration>
#include <memory>

RawHttpsServer::RawHttpsServer(const TestCa &ca, QObject *parent) : QObject(parent) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(ca.serverCertificate());
    tls.setPrivateKey(ca.serverKey());
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(tls);
    connect(&m_server, &QSslServer::pendingConnectionAvailable, this, &RawHttpsServer::onConnection);
}

bool RawHttpsServer::listen() {
    // Port 0 lets the system choose a free port, so servers in parallel test runs do not collide.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl RawHttpsServer::url(const QString &path) const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void RawHttpsServer::route(const QString &path, const Reply &reply) {
    m_routes.insert(path, reply);
}

RawHttpsServer::Reply RawHttpsServer::ok(const QList<QByteArray> &chunks, bool withLength) {
    qsizetype size = 0;
    for (const QByteArray &c : chunks)
        size += c.size();
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close";
    if (withLength)
        head += "\r\nContent-Length: " + QByteArray::number(size);
    return Reply{head, chunks, false};
}

void RawHttpsServer::onConnection() {
    while (QTcpSocket *tcp = m_server.nextPendingConnection()) {
        auto *socket = qobject_cast<QSslSocket *>(tcp);
        // The lambda shares ownership of the buffer, so a head split over several reads survives
        // between signals.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QSslSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            serve(socket, *buffer);
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void RawHttpsServer::serve(QSslSocket *socket, QByteArray &buffer) {
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QByteArray head = buffer.left(end);
    // The 4 bytes of the blank line go too, leaving only what followed the head.
    buffer.remove(0, end + 4);
    requests << head;
    const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
    const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
    const auto it = m_routes.constFind(path);
    if (it == m_routes.constEnd()) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    const Reply &reply = *it;
    socket->write(reply.head + "\r\n\r\n");
    if (!reply.stepped) {
        for (const QByteArray &c : reply.chunks)
            socket->write(c);
        // Qt sends what is still queued before it closes.
        socket->disconnectFromHost();
        return;
    }
    m_stepping = socket;
    m_pending = reply.chunks;
    // The first piece goes out here, so two chunks need one more sendNext(), which also closes.
    sendNext();
}

void RawHttpsServer::sendNext() {
    // The QPointer is null when no stepped reply runs or its socket has been deleted.
    if (!m_stepping)
        return;
    if (!m_pending.isEmpty())
        m_stepping->write(m_pending.takeFirst());
    if (m_pending.isEmpty()) {
        m_stepping->disconnectFromHost();
        m_stepping.clear();
    }
}
