#pragma once

#include "sip/transport/websocket_frame.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QTimer>
#include <QUrl>

#include <memory>

class QTcpSocket;

namespace marvik::sip {

struct WebSocketSettings {
    QUrl url;             // wss://host:port/path
    QString hostHeader;   // sent as the one Host line; empty: the URL's host[:port]
    QString originHeader; // sent as the one Origin line; empty: no Origin
    QString subprotocol = QStringLiteral("sip");
    QString userAgent;                 // empty: no User-Agent line
    QList<QSslCertificate> trustedCas; // empty: the system's CAs
    bool allowInsecure = false;        // ws:// for tests only
    qint64 maxFrameBytes = 1 << 20;
    qint64 maxMessageBytes = 1 << 20;
    int handshakeTimeoutMs = 15000;
    int pingIntervalMs = 0; // 0: no pings; otherwise a silent peer is dropped after two
};

// RFC 6455 client on QSslSocket. Certificates are always verified; a handshake
// that does not agree on the subprotocol fails.
class WebSocketClient : public QObject {
    Q_OBJECT
public:
    enum class State { Closed, Connecting, Open, Closing };

    explicit WebSocketClient(QObject *parent = nullptr);
    ~WebSocketClient() override;

    // Starts connecting; ends in opened() or closed().
    void open(const WebSocketSettings &settings);
    // Close handshake (1000); closed() follows.
    void close(int code = 1000, const QString &reason = {});
    // Drops the connection at once; closed() follows.
    void abort(const QString &reason);
    bool sendText(const QByteArray &utf8);
    bool sendPing(const QByteArray &payload = {});
    State state() const { return m_state; }

Q_SIGNALS:
    void opened();
    void messageReceived(const QByteArray &data, bool text);
    void pongReceived(const QByteArray &payload);
    // Once per open(), also when the connection never opened; code 1006 for a drop.
    void closed(int code, const QString &reason);

private:
    void onConnected();
    void onReadyRead();
    void onSocketGone();
    bool readHandshake();
    void handleEvents(const QList<ws::Event> &events);
    void finish(int code, const QString &reason);
    void writeFrame(ws::Opcode op, const QByteArray &payload);

    WebSocketSettings m_settings;
    QPointer<QTcpSocket> m_socket;
    State m_state = State::Closed;
    QByteArray m_key;
    QByteArray m_handshakeBuffer;
    std::unique_ptr<ws::FrameDecoder> m_decoder;
    QTimer m_handshakeTimer;
    QTimer m_pingTimer;
    QTimer m_closeTimer;
    int m_silentPings = 0;
    QString m_error;
    int m_closeCode = 1006;
};

} // namespace marvik::sip
