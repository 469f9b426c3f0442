/*
 * Carries SIP messages over a WebSocket, one per text message, and keeps the connection up between
 * start() and stop(). Incoming data is parsed and signalled as a message or as malformed, with
 * keep-alives handled here. A close while running schedules a reconnect whose delay grows until a
 * connection opens.
 */
#include "sip/transport/sip_transport.h"

#include <QRandomGenerator>

namespace marvik::sip {

namespace {
QString randomToken(int len) {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString out;
    // bounded(36) yields 0 to 35, which covers the 36 characters and never the terminating null.
    for (int i = 0; i < len; ++i)
        out += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(36)]);
    return out;
}
} // namespace

SipTransport::SipTransport(QObject *parent) : QObject(parent), m_socket(this) {
    // Chosen once and kept across reconnects, so the layer still recognises its own Via.
    m_viaHost = randomToken(12) + QStringLiteral(".invalid");
    m_reconnect.setSingleShot(true);
    connect(&m_reconnect, &QTimer::timeout, this, [this] {
        if (m_running)
            m_socket.open(m_ws);
    });
    connect(&m_socket, &WebSocketClient::opened, this, [this] {
        m_backoffMs = 0;
        Q_EMIT connected();
    });
    connect(&m_socket, &WebSocketClient::messageReceived, this, &SipTransport::onMessage);
    connect(&m_socket, &WebSocketClient::closed, this, &SipTransport::onClosed);
}

void SipTransport::start(const WebSocketSettings &ws, const Options &options) {
    m_ws = ws;
    m_options = options;
    m_running = true;
    m_backoffMs = 0;
    m_reconnect.stop();
    m_socket.open(ws);
}

void SipTransport::stop() {
    // Cleared before closing so that onClosed() does not schedule a reconnect. It still emits
    // disconnected, which SipStack waits for before deleting itself.
    m_running = false;
    m_reconnect.stop();
    m_socket.close(1000, QStringLiteral("bye"));
}

bool SipTransport::send(const SipMessage &message) {
    const QByteArray data = message.serialize();
    if (!m_socket.sendText(data))
        return false;
    // Only messages the socket accepted are traced.
    trace("send", data);
    return true;
}

void SipTransport::trace(const char *direction, const QByteArray &data) {
    if (!m_options.trace)
        return;
    const QByteArray redacted = text::redactCredentials(data);
    Q_EMIT traced(QString::fromLatin1(direction), redacted);
}

void SipTransport::onMessage(const QByteArray &data) {
    // RFC 5626 keep-alive: a double CRLF ping gets a single CRLF pong.
    if (!data.isEmpty() && data.trimmed().isEmpty()) {
        // A lone CRLF is the peer's pong and gets no reply.
        if (data.contains("\r\n\r\n"))
            m_socket.sendText("\r\n");
        return;
    }
    trace("recv", data);
    QString error;
    const auto message = SipMessage::parse(data, &error);
    if (!message) {
        Q_EMIT malformedReceived(data, error);
        return;
    }
    Q_EMIT messageReceived(*message);
}

void SipTransport::onClosed(int code, const QString &reason) {
    if (m_running) {
        // With a minimum of 1000 and a maximum of 30000, closes in a row wait 1000, 2000, 4000,
        // 8000, 16000 and then 30000 ms.
        m_backoffMs =
            m_backoffMs == 0 ? m_options.reconnectMinMs : std::min(m_backoffMs * 2, m_options.reconnectMaxMs);
        m_reconnect.start(m_backoffMs);
    }
    Q_EMIT disconnected(reason.isEmpty() ? QStringLiteral("closed (%1)").arg(code) : reason);
}

} // namespace marvik::sip
