/*
 * Carries one WebSocket connection from the TCP or TLS connect through the HTTP upgrade to frames
 * and the close handshake. open() makes the socket, onConnected() sends the request, and
 * onReadyRead() passes input to readHandshake() while connecting and to the frame decoder
 * afterwards; handleEvents() acts on what was decoded. m_state decides what a call may do, and
 * three timers bound the handshake, a silent peer and the close. Apart from destruction, a
 * connection ends in finish(), which drops the socket and emits closed(). Slots may delete or
 * close the client, so the reading code checks for that before going on.
 */
#include "sip/transport/websocket_client.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QSslSocket>

namespace marvik::sip {

namespace {
// Fixed by RFC 6455: both sides append it to the key before hashing, so any other value would fail
// the accept check.
constexpr char kGuid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
// Applies while the blank line that ends the reply has not arrived.
constexpr int kMaxHandshakeBytes = 16384;
} // namespace

WebSocketClient::WebSocketClient(QObject *parent) : QObject(parent) {
    m_handshakeTimer.setSingleShot(true);
    m_closeTimer.setSingleShot(true);
    connect(&m_handshakeTimer, &QTimer::timeout, this,
            [this] { abort(QStringLiteral("handshake timed out")); });
    connect(&m_closeTimer, &QTimer::timeout, this,
            [this] { abort(QStringLiteral("close handshake timed out")); });
    connect(&m_pingTimer, &QTimer::timeout, this, [this] {
        // onReadyRead() resets the count on any input, not just pongs. With a 10 s interval and
        // silence, pings go out at 10 s and 20 s, and the drop comes at 30 s.
        if (++m_silentPings > 2) {
            abort(QStringLiteral("peer stopped answering pings"));
            return;
        }
        sendPing();
    });
}

WebSocketClient::~WebSocketClient() {
    if (m_socket) {
        // Disconnected first, so that abort() cannot call back into a half-destroyed client;
        // closed() is not emitted here.
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void WebSocketClient::open(const WebSocketSettings &settings) {
    // The old connection reports its closed() before the new settings replace the old ones.
    if (m_state != State::Closed)
        abort(QStringLiteral("reopened"));
    m_settings = settings;
    m_error.clear();
    m_closeCode = 1006;
    m_handshakeBuffer.clear();
    // A new decoder for each connection, so half a frame left from the last one cannot run into
    // the new stream.
    m_decoder = std::make_unique<ws::FrameDecoder>(settings.maxFrameBytes, settings.maxMessageBytes);
    const QString scheme = settings.url.scheme().toLower();
    const bool secure = scheme == u"wss";
    // Set before the address checks because finish() does nothing in Closed. Those checks queue
    // finish(), so closed() arrives after open() has returned.
    m_state = State::Connecting;
    if (!secure && !(scheme == u"ws" && settings.allowInsecure)) {
        QMetaObject::invokeMethod(
            this, [this] { finish(1006, QStringLiteral("only wss:// addresses are allowed")); },
            Qt::QueuedConnection);
        return;
    }
    if (settings.url.host().isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this] { finish(1006, QStringLiteral("no host in the WebSocket address")); },
            Qt::QueuedConnection);
        return;
    }
    const int port = settings.url.port(secure ? 443 : 80);
    if (secure) {
        auto *ssl = new QSslSocket(this);
        // The socket's own configuration is Qt's default; the application names its CAs.
        QSslConfiguration conf = ssl->sslConfiguration();
        if (!settings.trustedCas.isEmpty())
            conf.setCaCertificates(settings.trustedCas);
        conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
        ssl->setSslConfiguration(conf);
        // The certificate is checked against the URL's host, even when hostHeader sends another
        // name.
        ssl->setPeerVerifyName(settings.url.host());
        connect(ssl, &QSslSocket::encrypted, this, &WebSocketClient::onConnected);
        connect(ssl, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
            QStringList texts;
            for (const QSslError &e : errors)
                texts << e.errorString();
            // Stored before the socket reports its own error; the handler below keeps a text that
            // is already set, so closed() names the certificate problem.
            m_error = QStringLiteral("certificate refused: ") + texts.join(QStringLiteral("; "));
        });
        m_socket = ssl;
        ssl->connectToHostEncrypted(settings.url.host(), quint16(port));
    } else {
        m_socket = new QTcpSocket(this);
        connect(m_socket, &QTcpSocket::connected, this, &WebSocketClient::onConnected);
        m_socket->connectToHost(settings.url.host(), quint16(port));
    }
    connect(m_socket, &QTcpSocket::readyRead, this, &WebSocketClient::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &WebSocketClient::onSocketGone);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (m_error.isEmpty() && m_socket)
            m_error = m_socket->errorString();
        onSocketGone();
    });
    // One limit for TCP, TLS and the HTTP reply together; readHandshake() stops it once the
    // upgrade is accepted.
    m_handshakeTimer.start(settings.handshakeTimeoutMs);
}

void WebSocketClient::onConnected() {
    QByteArray nonce(16, Qt::Uninitialized);
    for (char &c : nonce)
        c = char(QRandomGenerator::system()->bounded(256));
    m_key = nonce.toBase64();
    const QUrl &url = m_settings.url;
    QByteArray path = url.path(QUrl::FullyEncoded).toUtf8();
    if (path.isEmpty())
        path = "/";
    if (url.hasQuery())
        path += '?' + url.query(QUrl::FullyEncoded).toUtf8();
    QString host = m_settings.hostHeader;
    if (host.isEmpty())
        host = url.port() > 0 ? url.host() + u':' + QString::number(url.port()) : url.host();
    QByteArray req = "GET " + path + " HTTP/1.1\r\n";
    // CR and LF are removed so that a value from the settings cannot end its line and begin
    // another header.
    auto line = [&req](const char *name, const QString &value) {
        QString v = value;
        v.remove(u'\r');
        v.remove(u'\n');
        req += name + QByteArray(": ") + v.toUtf8() + "\r\n";
    };
    line("Host", host);
    line("Upgrade", QStringLiteral("websocket"));
    line("Connection", QStringLiteral("Upgrade"));
    line("Sec-WebSocket-Key", QString::fromLatin1(m_key));
    line("Sec-WebSocket-Version", QStringLiteral("13"));
    line("Sec-WebSocket-Protocol", m_settings.subprotocol);
    if (!m_settings.originHeader.isEmpty())
        line("Origin", m_settings.originHeader);
    if (!m_settings.userAgent.isEmpty())
        line("User-Agent", m_settings.userAgent);
    req += "\r\n";
    m_socket->write(req);
}

// Collects input until the blank line, then checks status, accept key and subprotocol. False means
// either that more bytes are needed or that abort() has already ended the connection.
bool WebSocketClient::readHandshake() {
    m_handshakeBuffer += m_socket->readAll();
    const int end = int(m_handshakeBuffer.indexOf("\r\n\r\n"));
    if (end < 0) {
        if (m_handshakeBuffer.size() > kMaxHandshakeBytes)
            abort(QStringLiteral("handshake reply too long"));
        return false;
    }
    const QList<QByteArray> lines = m_handshakeBuffer.left(end).split('\n');
    // Bytes after the blank line are already frames: a server may send its 101 and a first message
    // together. They are kept and decoded once the state is Open.
    const QByteArray rest = m_handshakeBuffer.mid(end + 4);
    m_handshakeBuffer.clear();
    const QList<QByteArray> status = lines.first().trimmed().split(' ');
    if (status.size() < 2 || !status[0].startsWith("HTTP/1.1") || status[1] != "101") {
        abort(QStringLiteral("server refused the WebSocket upgrade: ") +
              QString::fromUtf8(lines.first().trimmed()));
        return false;
    }
    QByteArray accept, protocol, upgrade, connection;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray l = lines[i].trimmed();
        const int colon = int(l.indexOf(':'));
        if (colon <= 0)
            continue;
        const QByteArray name = l.left(colon).trimmed().toLower();
        const QByteArray value = l.mid(colon + 1).trimmed();
        if (name == "sec-websocket-accept")
            accept = value;
        else if (name == "sec-websocket-protocol")
            protocol = value;
        else if (name == "upgrade")
            upgrade = value.toLower();
        else if (name == "connection")
            connection = value.toLower();
    }
    // The hash covers the base64 text of the key as sent, not the 16 raw bytes.
    const QByteArray expected = QCryptographicHash::hash(m_key + kGuid, QCryptographicHash::Sha1).toBase64();
    // Connection may be a list such as "keep-alive, Upgrade", so it is searched; the accept value
    // must match exactly, case included.
    if (upgrade != "websocket" || !connection.contains("upgrade") || accept != expected) {
        abort(QStringLiteral("bad WebSocket handshake reply"));
        return false;
    }
    // A reply without the header leaves protocol empty, which fails against a subprotocol such as
    // "sip".
    if (QString::fromLatin1(protocol).compare(m_settings.subprotocol, Qt::CaseInsensitive) != 0) {
        abort(QStringLiteral("server did not agree on the subprotocol ") + m_settings.subprotocol);
        return false;
    }
    m_handshakeTimer.stop();
    // Must come before opened(), or a slot that sends at once would be refused by sendText().
    m_state = State::Open;
    if (m_settings.pingIntervalMs > 0) {
        m_silentPings = 0;
        m_pingTimer.start(m_settings.pingIntervalMs);
    }
    // A slot of opened() may delete or close this client, so both are checked before the remaining
    // bytes are used.
    QPointer<WebSocketClient> self(this);
    Q_EMIT opened();
    if (self && !rest.isEmpty() && m_state == State::Open) {
        QList<ws::Event> events;
        const bool ok = m_decoder->feed(rest, events);
        handleEvents(events);
        if (self && !ok)
            close(m_decoder->closeCode(), m_decoder->error());
    }
    return true;
}

void WebSocketClient::onReadyRead() {
    if (!m_socket)
        return;
    if (m_state == State::Connecting) {
        readHandshake();
        return;
    }
    if (m_state == State::Closed)
        return;
    m_silentPings = 0;
    QList<ws::Event> events;
    // Events decoded ahead of a violation are still delivered, and the close follows.
    const bool ok = m_decoder->feed(m_socket->readAll(), events);
    QPointer<WebSocketClient> self(this);
    handleEvents(events);
    if (self && !ok) {
        m_error = m_decoder->error();
        close(m_decoder->closeCode(), m_decoder->error());
    }
}

void WebSocketClient::handleEvents(const QList<ws::Event> &events) {
    QPointer<WebSocketClient> self(this);
    for (const ws::Event &e : events) {
        // Tested for each event, since the slot that took the previous one may have deleted or
        // aborted the client.
        if (!self || m_state == State::Closed)
            return;
        switch (e.kind) {
        case ws::Event::Message:
            // Messages that arrive after our own Close frame are dropped; pings and pongs are
            // still handled.
            if (m_state == State::Open)
                Q_EMIT messageReceived(e.payload, e.text);
            break;
        case ws::Event::Ping:
            writeFrame(ws::Pong, e.payload);
            break;
        case ws::Event::Pong:
            Q_EMIT pongReceived(e.payload);
            break;
        case ws::Event::Close:
            m_closeCode = e.closeCode;
            m_error = QString::fromUtf8(e.payload);
            // In Closing our Close frame has already gone out, so the peer's is not answered with
            // a second one.
            if (m_state == State::Open) {
                QByteArray payload;
                // 1005 stands for "no code" and may not be sent, so the answer is then empty. Code
                // 1000 goes out as the bytes 0x03 0xE8.
                if (e.closeCode != 1005) {
                    payload += char(e.closeCode >> 8);
                    payload += char(e.closeCode & 0xff);
                }
                writeFrame(ws::Close, payload);
            }
            m_state = State::Closing;
            // Unlike abort(), this lets the pending Close frame be written first; the timer covers
            // a disconnect that never completes.
            m_socket->disconnectFromHost();
            m_closeTimer.start(2000);
            return;
        }
    }
}

void WebSocketClient::writeFrame(ws::Opcode op, const QByteArray &payload) {
    if (m_socket)
        m_socket->write(ws::encodeFrame(op, payload));
}

// True means the frame was handed to the socket, not that the peer received it.
bool WebSocketClient::sendText(const QByteArray &utf8) {
    if (m_state != State::Open)
        return false;
    writeFrame(ws::Text, utf8);
    return true;
}

bool WebSocketClient::sendPing(const QByteArray &payload) {
    if (m_state != State::Open)
        return false;
    // A control frame carries at most 125 bytes.
    writeFrame(ws::Ping, payload.left(125));
    return true;
}

// While Open, sends our Close frame and waits up to two seconds for the peer's; while Connecting
// there is nobody to shake hands with, so it aborts.
void WebSocketClient::close(int code, const QString &reason) {
    if (m_state == State::Closed || m_state == State::Closing)
        return;
    if (m_state == State::Connecting) {
        abort(reason.isEmpty() ? QStringLiteral("closed before it opened") : reason);
        return;
    }
    QByteArray payload;
    payload += char(code >> 8);
    payload += char(code & 0xff);
    // Two code bytes and at most 120 of reason make 122, within the 125 of a control frame.
    payload += reason.toUtf8().left(120);
    writeFrame(ws::Close, payload);
    m_closeCode = code;
    if (m_error.isEmpty())
        m_error = reason;
    m_state = State::Closing;
    m_pingTimer.stop();
    m_closeTimer.start(2000);
}

void WebSocketClient::abort(const QString &reason) {
    if (m_state == State::Closed)
        return;
    // The first error recorded wins, as it is nearer the cause than a later timeout or drop.
    if (m_error.isEmpty())
        m_error = reason;
    finish(1006, m_error);
}

void WebSocketClient::onSocketGone() {
    if (m_state == State::Closed)
        return;
    // After close(1000) a drop reports 1000; a drop while Open or Connecting reports 1006.
    const bool clean = m_state == State::Closing && m_closeCode != 1006;
    finish(clean ? m_closeCode : 1006, m_error.isEmpty() ? QStringLiteral("connection dropped") : m_error);
}

void WebSocketClient::finish(int code, const QString &reason) {
    if (m_state == State::Closed)
        return;
    // Set first, so that calls arriving during the teardown return early and closed() is emitted
    // once.
    m_state = State::Closed;
    m_handshakeTimer.stop();
    m_pingTimer.stop();
    m_closeTimer.stop();
    if (m_socket) {
        QTcpSocket *s = m_socket;
        // Cleared and disconnected before abort(), whose signals would otherwise come back here.
        // deleteLater() is needed because this may be running inside one of the socket's own
        // signals.
        m_socket = nullptr;
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
    // Last, with everything already reset, so a slot may call open() again.
    Q_EMIT closed(code, reason);
}

} // namespace marvik::sip
