/*
 * Tests the WebSocket client from the handshake to the close, mostly against a small hand-written
 * server that records raw bytes and can send malformed frames. Tests set up that server, open the
 * client with settings from one helper, wait on the client's signals and then inspect the recorded
 * handshake and unmasked frames. The frame decoder is also fed directly for the message size
 * limit. The TLS cases use Qt's own WebSocket server with certificates made for the test, which
 * also checks the client against an independent implementation.
 */
#include "sip/transport/websocket_client.h"
#include "sip/transport/websocket_frame.h"
#include "test_ca.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

using namespace marvik::sip;

namespace {

// A hand-made WebSocket server on plain TCP (the client's test-only ws:// mode),
// so a test can see the handshake bytes and send any frame it likes.
class RawServer : public QObject {
public:
    RawServer() {
        // Port 0 lets the system pick a free port, and url() reads it back, so parallel runs do
        // not collide.
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, this, [this] { onRead(); });
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1/sip?x=1").arg(server.serverPort())); }

    void onRead() {
        // TCP may split or join what the client sent, so bytes are collected here and taken out
        // only once a whole header block or frame is present.
        buffer += socket->readAll();
        // An empty handshake doubles as the state flag: until it is filled, incoming bytes are
        // HTTP; afterwards they are frames.
        if (handshake.isEmpty()) {
            const int end = int(buffer.indexOf("\r\n\r\n"));
            if (end < 0)
                return;
            handshake = buffer.left(end + 4);
            // Anything past the blank line stays in the buffer and is parsed as frames below in
            // the same call.
            buffer.remove(0, end + 4);
            QByteArray key;
            // Splitting at the line feed leaves a carriage return on every line, which trimmed()
            // removes from the key. The 18 is the length of "sec-websocket-key:".
            for (const QByteArray &line : handshake.split('\n'))
                if (line.toLower().startsWith("sec-websocket-key:"))
                    key = line.mid(18).trimmed();
            // The client can check this value against its own key: SHA-1 over the key plus the
            // fixed protocol GUID, in Base64. A wrong value would make a conforming client give up
            // the handshake.
            const QByteArray accept = QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                                               QCryptographicHash::Sha1)
                                          .toBase64();
            socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                          "Sec-WebSocket-Accept: " +
                          accept + "\r\n" + (agreeProtocol ? "Sec-WebSocket-Protocol: sip\r\n" : "") +
                          "\r\n");
        }
        // Client frames: always masked, short ones only in these tests.
        while (buffer.size() >= 6) {
            // Only the low four bits are kept, so the final-fragment bit is lost: 0x81 is recorded
            // as opcode 1. The loop needs 6 bytes because a short masked frame has 2 header bytes
            // and 4 mask bytes.
            const quint8 op = quint8(buffer[0]) & 0x0f;
            const bool masked = quint8(buffer[1]) & 0x80;
            const int len = quint8(buffer[1]) & 0x7f;
            // Lengths 126 and 127 announce an extended length field, which is not parsed here. For
            // a partial frame, the buffer is left untouched and the next read tries again.
            if (len > 125 || buffer.size() < 6 + len)
                return;
            QByteArray payload = buffer.mid(6, len);
            // The mask sits in bytes 2 to 5 and repeats every four bytes, so payload byte 5 is
            // combined with buffer[3]. The frame may be removed from the buffer only after this
            // loop.
            for (int i = 0; i < len; ++i)
                payload[i] = char(payload[i] ^ buffer[2 + i % 4]);
            buffer.remove(0, 6 + len);
            frames.append({op, payload});
            // Once false, it stays false, so one check at the end of a test covers all frames so
            // far.
            allMasked &= masked;
        }
    }
    // The caller gives the whole first byte, final bit and opcode together: 0x89 is a complete
    // ping, 0x01 a text frame with more to follow. The payload must be at most 125 bytes, as its
    // size goes straight into the 7-bit length.
    void sendFrame(quint8 first, const QByteArray &payload, bool mask = false) {
        QByteArray f;
        f += char(first);
        f += char((mask ? 0x80 : 0) | payload.size());
        if (mask)
            f += QByteArray(4, '\0');
        socket->write(f + payload);
    }

    QTcpServer server;
    QTcpSocket *socket = nullptr;
    QByteArray buffer;
    QByteArray handshake;
    QList<QPair<quint8, QByteArray>> frames;
    bool allMasked = true;
    // Has to be set before the client's handshake is read, since the reply is written at that
    // moment.
    bool agreeProtocol = true;
};

WebSocketSettings plain(const QUrl &url) {
    WebSocketSettings s;
    s.url = url;
    s.hostHeader = QStringLiteral("softphone.example:15568");
    s.originHeader = QStringLiteral("softphone.example");
    s.userAgent = QStringLiteral("marvik");
    s.allowInsecure = true;
    return s;
}

} // namespace

class TestWebSocket : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void handshakeCarriesOneHostAndOneOrigin() {
        RawServer server;
        WebSocketClient client;
        QSignalSpy opened(&client, &WebSocketClient::opened);
        client.open(plain(server.url()));
        QVERIFY(opened.wait(3000));
        const QByteArray h = server.handshake;
        QVERIFY(h.startsWith("GET /sip?x=1 HTTP/1.1\r\n"));
        // The leading line break makes the count cover header lines only. A second Host or Origin,
        // for example a default one added beside the configured one, would give 2.
        QCOMPARE(h.count("\r\nHost:"), 1);
        QCOMPARE(h.count("\r\nOrigin:"), 1);
        QVERIFY(h.contains("\r\nHost: softphone.example:15568\r\n"));
        QVERIFY(h.contains("\r\nOrigin: softphone.example\r\n"));
        QVERIFY(h.contains("\r\nSec-WebSocket-Protocol: sip\r\n"));
        QVERIFY(h.contains("\r\nSec-WebSocket-Version: 13\r\n"));

        // a value with a line break cannot add a header line
        RawServer second;
        WebSocketClient other;
        QSignalSpy otherOpened(&other, &WebSocketClient::opened);
        WebSocketSettings s = plain(second.url());
        s.originHeader = QStringLiteral("o.example\r\nX-Injected: 1");
        other.open(s);
        QVERIFY(otherOpened.wait(3000));
        QCOMPARE(second.handshake.count("\r\nOrigin:"), 1);
        // The connection still opens, so the value is not refused outright. The check bars the
        // text from starting a line of its own, not from appearing within the Origin value.
        QVERIFY(!second.handshake.contains("\r\nX-Injected"));
    }

    void framesBothWays() {
        RawServer server;
        WebSocketClient client;
        QSignalSpy opened(&client, &WebSocketClient::opened);
        QSignalSpy messages(&client, &WebSocketClient::messageReceived);
        client.open(plain(server.url()));
        QVERIFY(opened.wait(3000));
        QVERIFY(client.sendText("OPTIONS"));
        // a fragmented message with a ping between its fragments
        server.sendFrame(0x01, "hel");
        server.sendFrame(0x89, "p1");
        server.sendFrame(0x00, "lo ");
        server.sendFrame(0x80, "world");
        // Only the frame 0x80 has the final bit, so "hel", "lo " and "world" must come out as one
        // message, with the ping payload kept out of it.
        QVERIFY(messages.wait(3000));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().at(0).toByteArray(), QByteArray("hello world"));
        QTRY_COMPARE(server.frames.size(), 2);
        QCOMPARE(server.frames[0].first, quint8(ws::Text));
        QCOMPARE(server.frames[0].second, QByteArray("OPTIONS"));
        // The pong has to repeat the ping's payload. Control frames may come between fragments,
        // and answering one must not disturb the message being put together.
        QCOMPARE(server.frames[1].first, quint8(ws::Pong));
        QCOMPARE(server.frames[1].second, QByteArray("p1"));
        QVERIFY(server.allMasked);

        // close handshake started by the client
        QSignalSpy closed(&client, &WebSocketClient::closed);
        client.close();
        QTRY_COMPARE(server.frames.size(), 3);
        QCOMPARE(server.frames[2].first, quint8(ws::Close));
        // The close code is sent high byte first: 0x03 * 256 + 0xe8 = 1000, the normal closure
        // that the closed signal must report.
        server.sendFrame(0x88, QByteArray("\x03\xe8", 2));
        server.socket->disconnectFromHost();
        QVERIFY(closed.wait(3000));
        QCOMPARE(closed.first().at(0).toInt(), 1000);
    }

    void protocolViolationsClose_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("code");
        // The explicit lengths matter: without them QByteArray would stop at the first zero byte,
        // and this frame would lose its mask and payload.
        QTest::newRow("masked server frame") << QByteArray("\x81\x82\0\0\0\0hi", 8) << 1002;
        QTest::newRow("reserved bit") << QByteArray("\xc1\x02hi", 4) << 1002;
        QTest::newRow("fragmented ping") << QByteArray("\x09\x02hi", 4) << 1002;
        QTest::newRow("continuation first") << QByteArray("\x80\x02hi", 4) << 1002;
        // 0x7e is 126, which means that a 16-bit length follows: 0x0100, or 256 bytes, above the
        // limit of 200 set in the test. The other rows carry 2 bytes, so the limit plays no part
        // in them.
        QTest::newRow("frame over the limit")
            << QByteArray("\x81\x7e\x01\x00", 4) + QByteArray(256, 'a') << 1009;
        // 0xc3 starts a two-byte character, but 0x28 is not a continuation byte.
        QTest::newRow("bad utf-8") << QByteArray("\x81\x02\xc3\x28", 4) << 1007;
    }

    void protocolViolationsClose() {
        QFETCH(QByteArray, frame);
        QFETCH(int, code);
        RawServer server;
        WebSocketClient client;
        QSignalSpy opened(&client, &WebSocketClient::opened);
        QSignalSpy messages(&client, &WebSocketClient::messageReceived);
        WebSocketSettings s = plain(server.url());
        s.maxFrameBytes = 200;
        client.open(s);
        QVERIFY(opened.wait(3000));
        // Written straight to the socket, so that no helper stands between the row's bytes and the
        // client.
        server.socket->write(frame);
        QTRY_VERIFY(!server.frames.isEmpty());
        QCOMPARE(server.frames.first().first, quint8(ws::Close));
        const QByteArray p = server.frames.first().second;
        // The first two payload bytes of a close frame hold the code: 0x03 and 0xea give 3 * 256 +
        // 234 = 1002.
        QCOMPARE((quint8(p[0]) << 8) | quint8(p[1]), code);
        QCOMPARE(messages.size(), 0);
    }

    void messageSizeLimit() {
        // At most 100 bytes a frame and 150 a message. Both frames below carry 0x64, or 100 bytes,
        // so each passes the first limit, but together they make 200 and the second feed must
        // fail.
        ws::FrameDecoder decoder(100, 150);
        QList<ws::Event> events;
        QVERIFY(decoder.feed(QByteArray("\x01\x64", 2) + QByteArray(100, 'a'), events));
        QVERIFY(!decoder.feed(QByteArray("\x80\x64", 2) + QByteArray(100, 'a'), events));
        QCOMPARE(decoder.closeCode(), 1009);
        // The first fragment must not have been handed out as a message of its own.
        QVERIFY(events.isEmpty());
    }

    void refusals_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowInsecure");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<QString>("reason");
        QTest::newRow("ws without the test flag") << "ws" << false << true << "wss://";
        QTest::newRow("no subprotocol in the reply") << "ws" << true << false << "subprotocol";
    }

    void refusals() {
        QFETCH(QString, url);
        QFETCH(bool, allowInsecure);
        QFETCH(bool, agree);
        QFETCH(QString, reason);
        RawServer server;
        server.agreeProtocol = agree;
        WebSocketClient client;
        QSignalSpy opened(&client, &WebSocketClient::opened);
        QSignalSpy closed(&client, &WebSocketClient::closed);
        WebSocketSettings s = plain(server.url());
        s.allowInsecure = allowInsecure;
        client.open(s);
        // The closed signal also reports attempts that never opened. Its second argument is the
        // reason text, which has to contain the row's fragment.
        QVERIFY(closed.wait(3000));
        QVERIFY2(closed.first().at(1).toString().contains(reason),
                 qPrintable(closed.first().at(1).toString()));
        QCOMPARE(opened.size(), 0);
    }

    void tlsAgainstQWebSocketServer_data() {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("trusted CA") << true;
        QTest::newRow("untrusted CA") << false;
    }

    void tlsAgainstQWebSocketServer() {
        QFETCH(bool, trusted);
        auto ca = TestCa::create();
        // A second CA that did not sign the server's certificate; trusting only this one makes the
        // untrusted row fail.
        auto other = TestCa::create(QStringLiteral("Other CA"));
        QVERIFY(ca && other);
        QWebSocketServer server(QStringLiteral("t"), QWebSocketServer::SecureMode);
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(ca->serverCertificate());
        conf.setPrivateKey(ca->serverKey());
        // Concerns the server's view of the client, which presents no certificate. The client's
        // check of the server is not affected.
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        server.setSslConfiguration(conf);
        // Needed because the client refuses a reply that does not agree to a subprotocol, as the
        // refusals test shows.
        server.setSupportedSubprotocols({QStringLiteral("sip")});
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QString origin;
        connect(&server, &QWebSocketServer::newConnection, this, [&] {
            QWebSocket *ws = server.nextPendingConnection();
            origin = ws->origin();
            connect(ws, &QWebSocket::textMessageReceived, ws,
                    [ws](const QString &t) { ws->sendTextMessage(t); });
        });
        WebSocketClient client;
        QSignalSpy opened(&client, &WebSocketClient::opened);
        QSignalSpy closed(&client, &WebSocketClient::closed);
        QSignalSpy messages(&client, &WebSocketClient::messageReceived);
        // Built without plain(), so allowInsecure is not switched on for the TLS cases.
        WebSocketSettings s;
        s.url = QUrl(QStringLiteral("wss://127.0.0.1:%1/").arg(server.serverPort()));
        s.originHeader = QStringLiteral("softphone.example");
        s.trustedCas = {trusted ? ca->caCertificate() : other->caCertificate()};
        client.open(s);
        if (!trusted) {
            QVERIFY(closed.wait(5000));
            QVERIFY(closed.first().at(1).toString().contains(QStringLiteral("certificate")));
            QCOMPARE(opened.size(), 0);
            return;
        }
        QVERIFY(opened.wait(5000));
        QCOMPARE(origin, QStringLiteral("softphone.example"));
        // Above 65535, the most that the 16-bit length can hold. The echo sends it through both
        // the client's encoder and its decoder.
        const QByteArray big(70000, 'x'); // 64-bit length form
        QVERIFY(client.sendText(big));
        QVERIFY(messages.wait(5000));
        QCOMPARE(messages.first().at(0).toByteArray(), big);
    }
};

QTEST_GUILESS_MAIN(TestWebSocket)
#include "tst_websocket.moc"
