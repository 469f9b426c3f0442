/*
 * Plays a SIP server on a secure WebSocket with one client at a time. Each text frame is kept in
 * raw and, if it parses, in received, before the signal and the onMessage hook hand it to the
 * test, which answers through send or sendRaw. listen has to succeed before url and trustedCas are
 * of use.
 */
#include "scripted_peer.h"

#include "sip/transaction/transaction_layer.h"

#include <QSslConfiguration>

ScriptedPeer::ScriptedPeer()
    : m_ca(TestCa::create()), m_server(QStringLiteral("peer"), QWebSocketServer::SecureMode) {
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    // Without a test CA the constructor still completes; listen then returns false.
    if (m_ca) {
        conf.setLocalCertificate(m_ca->serverCertificate());
        conf.setPrivateKey(m_ca->serverKey());
    }
    conf.setPeerVerifyMode(QSslSocket::VerifyNone); // the client presents no certificate
    m_server.setSslConfiguration(conf);
    m_server.setSupportedSubprotocols({QStringLiteral("sip")});
    connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
        QWebSocket *ws = m_server.nextPendingConnection();
        // A new connection replaces the old one, as when a client reconnects before its former
        // socket has closed.
        if (m_client)
            m_client->abort();
        m_client = ws;
        origins << ws->origin();
        connect(ws, &QWebSocket::disconnected, this, [this, ws] {
            // A replaced socket may report its end late, and must not clear the pointer to its
            // successor.
            if (m_client == ws)
                m_client = nullptr;
        });
        connect(ws, &QWebSocket::textMessageReceived, this, [this](const QString &text) {
            const QByteArray data = text.toUtf8();
            raw << data;
            QString error;
            const auto m = marvik::sip::SipMessage::parse(data, &error);
            if (!m)
                return;
            // Stored before anyone is told, so that a handler already finds the message through
            // requests().
            received << *m;
            Q_EMIT messageReceived(*m);
            if (onMessage)
                onMessage(*m);
        });
        Q_EMIT clientConnected();
    });
}

bool ScriptedPeer::listen() {
    // Port 0 lets the system choose a free one, which url() reads back.
    return m_ca && m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl ScriptedPeer::url() const {
    return QUrl(QStringLiteral("wss://127.0.0.1:%1/ws").arg(m_server.serverPort()));
}

QList<QSslCertificate> ScriptedPeer::trustedCas() const {
    // Dereferences m_ca, so it needs a listen that succeeded.
    return {m_ca->caCertificate()};
}

void ScriptedPeer::send(const marvik::sip::SipMessage &message) {
    sendRaw(message.serialize());
}

void ScriptedPeer::sendRaw(const QByteArray &data) {
    // Without a client the data is dropped silently. It goes out as a text frame, so bytes that
    // are not valid UTF-8 do not arrive unchanged.
    if (m_client)
        m_client->sendTextMessage(QString::fromUtf8(data));
}

void ScriptedPeer::dropClient() {
    // Cuts the connection without a closing handshake, as a network failure would.
    if (m_client)
        m_client->abort();
}

QList<marvik::sip::SipMessage> ScriptedPeer::requests(const QString &method) const {
    QList<marvik::sip::SipMessage> out;
    // Keeps the order of arrival and includes repeated requests; the method has to match in case.
    for (const marvik::sip::SipMessage &m : received)
        if (m.isRequest() && m.method() == method)
            out << m;
    return out;
}

marvik::sip::SipMessage ScriptedPeer::reply(const marvik::sip::SipMessage &request, int code,
                                            const QString &reason, const QString &toTag) {
    return marvik::sip::makeResponse(request, code, reason, toTag);
}
