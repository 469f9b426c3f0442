#pragma once

#include "sip/message/sip_message.h"
#include "sip/transport/websocket_client.h"

#include <QObject>
#include <QTimer>

namespace marvik::sip {

// SIP over WebSocket (RFC 7118): one SIP message per WebSocket message, CRLF
// keep-alives answered, and reconnection with back-off until stop().
class SipTransport : public QObject {
    Q_OBJECT
public:
    struct Options {
        int reconnectMinMs = 1000;
        int reconnectMaxMs = 30000;
        bool trace = false; // every message to traced(), credentials redacted; the user prints it
    };

    explicit SipTransport(QObject *parent = nullptr);

    void start(const WebSocketSettings &ws, const Options &options);
    void stop(); // closes the socket and stops reconnecting
    bool isConnected() const { return m_socket.state() == WebSocketClient::State::Open; }
    bool send(const SipMessage &message);

    // The random "<x>.invalid" host that names us in Via and Contact (RFC 7118 §5).
    QString viaHost() const { return m_viaHost; }

Q_SIGNALS:
    void connected();
    void disconnected(const QString &reason); // each drop; a reconnect follows unless stopped
    void messageReceived(const SipMessage &message);
    // Unparseable input; the raw bytes let the caller answer 400 where it can.
    void malformedReceived(const QByteArray &raw, const QString &reason);
    void traced(const QString &direction, const QByteArray &redacted);

private:
    void onMessage(const QByteArray &data);
    void onClosed(int code, const QString &reason);
    void trace(const char *direction, const QByteArray &data);

    WebSocketClient m_socket;
    WebSocketSettings m_ws;
    Options m_options;
    QTimer m_reconnect;
    int m_backoffMs = 0;
    bool m_running = false;
    QString m_viaHost;
};

} // namespace marvik::sip
