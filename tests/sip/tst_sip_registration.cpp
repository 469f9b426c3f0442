/*
 * Tests registration against a ScriptedPeer, a local server whose onMessage callback decides how
 * to answer. init() makes a new peer, the test installs its script, and only then is a UserAgent
 * started, while the waits run the event loop for both sides. registrar() is the common script and
 * is built from challenge(), digestOk() and ok(); some tests write their own to force a stale
 * nonce or a 423. The messages and raw text kept by the peer show afterwards what was really sent.
 */
#include "scripted_peer.h"
#include "sip/user_agent.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace marvik::sip;

namespace {

// Reads one parameter, quoted or not, and returns an empty string if it is absent: in qop=auth,
// nc=00000001 the name nc gives 00000001. A value ends at the next quote or comma. The first match
// counts and the name may also match the end of a longer one, so nonce has to stand before cnonce
// in the header.
QString param(const QString &header, const QString &name) {
    const QRegularExpression re(name + QStringLiteral("=\"?([^\",]*)\"?"));
    return re.match(header).captured(1);
}

QByteArray md5(const QByteArray &b) {
    return QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex();
}

// Checks an Authorization value the way a registrar would.
bool digestOk(const SipMessage &req, const QString &password) {
    const QString a = req.header(QStringLiteral("Authorization"));
    if (a.isEmpty())
        return false;
    // User name and realm come from the header itself, and the password is the one value supplied
    // by the test.
    const QByteArray ha1 = md5(
        (param(a, QStringLiteral("username")) + u':' + param(a, QStringLiteral("realm")) + u':' + password)
            .toUtf8());
    const QByteArray ha2 = md5((req.method() + u':' + param(a, QStringLiteral("uri"))).toUtf8());
    // This is the qop form of the hash, which includes the nonce count and the client nonce; an
    // answer without qop therefore fails. The nonce is read from the header and not compared with
    // the one issued, so a refresh may reuse an earlier nonce.
    const QByteArray expect = md5(ha1 + ':' + param(a, QStringLiteral("nonce")).toUtf8() + ':' +
                                  param(a, QStringLiteral("nc")).toUtf8() + ':' +
                                  param(a, QStringLiteral("cnonce")).toUtf8() + ":auth:" + ha2);
    return param(a, QStringLiteral("qop")) == u"auth" &&
           param(a, QStringLiteral("response")).toUtf8() == expect;
}

// stale tells the client that only its nonce is out of date, so it may answer again with the same
// password. A second 401 without it means that the credentials were refused.
SipMessage challenge(const SipMessage &req, const QString &nonce, bool stale = false) {
    SipMessage r = ScriptedPeer::reply(req, 401, QStringLiteral("Unauthorized"));
    r.addHeader(QStringLiteral("WWW-Authenticate"),
                QStringLiteral("Digest realm=\"d.example\", nonce=\"%1\", qop=\"auth\"%2")
                    .arg(nonce, stale ? QStringLiteral(", stale=true") : QString()));
    return r;
}

SipMessage ok(const SipMessage &req, int expires) {
    SipMessage r = ScriptedPeer::reply(req, 200, QStringLiteral("OK"));
    // Keeps the text up to the second semicolon and so drops the expires the client asked for.
    // From <sip:u@h;transport=ws>;expires=600 it leaves <sip:u@h;transport=ws>. This relies on the
    // URI having exactly one parameter.
    const QString contact = req.header(QStringLiteral("Contact")).section(u';', 0, 1);
    r.addHeader(QStringLiteral("Contact"), contact + QStringLiteral(";expires=%1").arg(expires));
    return r;
}

} // namespace

// Registration against a scripted registrar on a local secure WebSocket.
class TestSipRegistration : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScriptedPeer> m_peer;

    // Reads the URL and the CA from m_peer, so it can only be called after init() has set the peer
    // up.
    UserAgentSettings settings(const QString &password = QStringLiteral("pw")) {
        UserAgentSettings s;
        s.webSocketUrl = m_peer->url();
        s.hostHeader = QStringLiteral("softphone.example:15568");
        s.originHeader = QStringLiteral("softphone.example");
        // Given without the sip: scheme. The From check in the first test expects the agent to add
        // it.
        s.sipUri = QStringLiteral("1001@d.example");
        s.password = password;
        s.displayName = QStringLiteral("0212345678!0212345678");
        s.trustedCas = m_peer->trustedCas();
        // A first delay of 100 ms keeps the reconnect in keepAliveAndReconnect well within its 5
        // second limit.
        s.reconnectMinMs = 100;
        s.t1Ms = 50;
        return s;
    }

    // A registrar: 401 once per nonce, then 200 when the digest is right.
    void registrar(const QString &password, int expires) {
        m_peer->onMessage = [this, password, expires](const SipMessage &m) {
            if (m.method() != u"REGISTER")
                return;
            if (!digestOk(m, password)) {
                // The nonce comes from the CSeq number, so a REGISTER with CSeq 1 is given n1 and
                // a later challenge gets a different one.
                m_peer->send(challenge(m, QStringLiteral("n%1").arg(m.cseq()->number)));
                return;
            }
            // Expires 0 asks for removal and is confirmed with 0. Otherwise the granted time is
            // the one set by the test, whatever the client asked for, which is how a refresh can
            // be forced after 2 seconds. A missing header also reads as 0.
            const int asked = m.header(QStringLiteral("Expires")).toInt();
            m_peer->send(ok(m, asked == 0 ? 0 : expires));
        };
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so the recorded messages
    // start out empty.
    void init() {
        m_peer = std::make_unique<ScriptedPeer>();
        QVERIFY(m_peer->listen());
    }

    void registerWithDigestThenRefreshAndUnregister() {
        registrar(QStringLiteral("pw"), 2);
        UserAgent ua(nullptr);
        QSignalSpy registered(&ua, &UserAgent::registered);
        QVERIFY(ua.start(settings()));
        QVERIFY(registered.wait(5000));
        QVERIFY(ua.isRegistered());
        // A list with one entry means a single connection that carried a single Origin.
        QCOMPARE(m_peer->origins, QStringList{QStringLiteral("softphone.example")});

        const QList<SipMessage> regs = m_peer->requests(QStringLiteral("REGISTER"));
        QCOMPARE(regs.size(), 2); // unauthenticated, then with the digest
        const SipMessage &first = regs[0];
        const Via via = first.vias().first();
        QCOMPARE(via.transport, QStringLiteral("WSS"));
        QVERIFY(via.host.endsWith(QStringLiteral(".invalid")));
        QVERIFY(via.branch().startsWith(QStringLiteral("z9hG4bK")));
        QCOMPARE(first.requestUri(), QStringLiteral("sip:d.example"));
        const NameAddr contact = first.nameAddrs(QStringLiteral("Contact")).first();
        QCOMPARE(contact.uri().params().value(QStringLiteral("transport")), QStringLiteral("ws"));
        // Via and Contact have to name the same .invalid host, since both stand for this one
        // connection.
        QCOMPARE(contact.uri().host(), via.host);
        QCOMPARE(first.header(QStringLiteral("User-Agent")), QStringLiteral("marvik SIP Client v1.0.1"));
        QCOMPARE(first.from()->displayName(), QStringLiteral("0212345678!0212345678"));
        QCOMPARE(first.from()->uri().toString(), QStringLiteral("sip:1001@d.example"));
        QVERIFY(!first.hasHeader(QStringLiteral("Authorization")));
        QVERIFY(digestOk(regs[1], QStringLiteral("pw")));

        // refresh before the 2 s run out: same Call-ID, higher CSeq
        QVERIFY(registered.wait(3000));
        const QList<SipMessage> after = m_peer->requests(QStringLiteral("REGISTER"));
        QVERIFY(after.size() >= 3);
        QCOMPARE(after.last().callId(), first.callId());
        QVERIFY(after.last().cseq()->number > regs[1].cseq()->number);
        QCOMPARE(after.last().from()->tag(), first.from()->tag());

        QSignalSpy unregistered(&ua, &UserAgent::unregistered);
        ua.unregisterAccount();
        QVERIFY(unregistered.wait(3000));
        // The zero must stand in the Expires header and on the Contact as well.
        const SipMessage last = m_peer->requests(QStringLiteral("REGISTER")).last();
        QCOMPARE(last.header(QStringLiteral("Expires")), QStringLiteral("0"));
        QVERIFY(last.header(QStringLiteral("Contact")).endsWith(QStringLiteral(";expires=0")));
        QVERIFY(!ua.isRegistered());
    }

    void challengeHandling_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("staleOnce");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("registers");
        // The count of 2 is the plain REGISTER, answered with the nonce first, and the one with
        // the bad digest, answered with the nonce third and no stale flag. After that the agent
        // must give up.
        QTest::newRow("wrong password: one retry, then failure") << "bad" << false << false << 2;
        // The count of 3 is the plain REGISTER, the correct digest that is turned away with stale
        // and the nonce second, and the answer to that nonce, which gets 200.
        QTest::newRow("stale nonce: answered again") << "pw" << true << true << 3;
    }

    void challengeHandling() {
        QFETCH(QString, password);
        QFETCH(bool, staleOnce);
        QFETCH(bool, succeeds);
        QFETCH(int, registers);
        bool staleSent = false;
        m_peer->onMessage = [&](const SipMessage &m) {
            if (m.method() != u"REGISTER")
                return;
            if (!m.hasHeader(QStringLiteral("Authorization"))) {
                m_peer->send(challenge(m, QStringLiteral("first")));
            } else if (staleOnce && !staleSent) {
                // This branch comes before the digest check, so even a correct answer is refused
                // once.
                staleSent = true;
                m_peer->send(challenge(m, QStringLiteral("second"), true));
            } else if (digestOk(m, QStringLiteral("pw"))) {
                m_peer->send(ok(m, 600));
            } else {
                m_peer->send(challenge(m, QStringLiteral("third")));
            }
        };
        UserAgent ua(nullptr);
        QSignalSpy registered(&ua, &UserAgent::registered);
        QSignalSpy failed(&ua, &UserAgent::registrationFailed);
        QVERIFY(ua.start(settings(password)));
        // Waits for either outcome, so a wrong one shows up in the counts below and not as a
        // timeout.
        QTRY_VERIFY(!registered.isEmpty() || !failed.isEmpty());
        QTest::qWait(200); // nothing loops
        QCOMPARE(registered.size(), succeeds ? 1 : 0);
        QCOMPARE(failed.size(), succeeds ? 0 : 1);
        if (!succeeds)
            QCOMPARE(failed.first().at(0).toInt(), 401);
        QCOMPARE(m_peer->requests(QStringLiteral("REGISTER")).size(), registers);
    }

    void intervalTooBriefUsesMinExpires() {
        m_peer->onMessage = [&](const SipMessage &m) {
            // This script asks for no digest. The first REGISTER wants less than 3600 seconds and
            // gets 423 with the minimum; the second has to ask for that minimum and is accepted.
            if (m.header(QStringLiteral("Expires")).toInt() < 3600) {
                SipMessage r = ScriptedPeer::reply(m, 423, QStringLiteral("Interval Too Brief"));
                r.addHeader(QStringLiteral("Min-Expires"), QStringLiteral("3600"));
                m_peer->send(r);
                return;
            }
            m_peer->send(ok(m, 3600));
        };
        UserAgent ua(nullptr);
        QSignalSpy registered(&ua, &UserAgent::registered);
        QVERIFY(ua.start(settings()));
        QVERIFY(registered.wait(5000));
        const QList<SipMessage> regs = m_peer->requests(QStringLiteral("REGISTER"));
        QCOMPARE(regs.size(), 2);
        QCOMPARE(regs[1].header(QStringLiteral("Expires")), QStringLiteral("3600"));
    }

    void keepAliveAndReconnect() {
        registrar(QStringLiteral("pw"), 600);
        UserAgent ua(nullptr);
        QSignalSpy registered(&ua, &UserAgent::registered);
        QSignalSpy unregistered(&ua, &UserAgent::unregistered);
        QSignalSpy disconnected(&ua, &UserAgent::disconnected);
        QVERIFY(ua.start(settings()));
        QVERIFY(registered.wait(5000));

        // Taken before the ping, so that the growth of the list shows a reply to it.
        const int before = int(m_peer->raw.size());
        // A double CRLF is the keep-alive ping, and the agent has to answer with a single one.
        m_peer->sendRaw("\r\n\r\n");
        QTRY_VERIFY(m_peer->raw.size() > before);
        QCOMPARE(m_peer->raw.last(), QByteArray("\r\n"));

        m_peer->dropClient();
        QTRY_COMPARE(disconnected.size(), 1);
        // Checked without a further wait, so unregistered has to be out by the time disconnected
        // is seen.
        QCOMPARE(unregistered.size(), 1);
        QVERIFY(!ua.isRegistered());
        // The count of 2 is the registration before the drop and the one after it. The test does
        // not call start() again, so the agent has to reconnect by itself.
        QTRY_COMPARE_WITH_TIMEOUT(registered.size(), 2, 5000);
        QVERIFY(ua.isConnected());
    }

    void badRequestsAreAnswered() {
        registrar(QStringLiteral("pw"), 600);
        UserAgent ua(nullptr);
        QSignalSpy registered(&ua, &UserAgent::registered);
        QVERIFY(ua.start(settings()));
        QVERIFY(registered.wait(5000));
        // Missing From: nothing to answer to. Call-ID twice: 400. Unknown method: 405.
        m_peer->sendRaw(
            "OPTIONS sip:1001@x.invalid SIP/2.0\r\nVia: SIP/2.0/WSS p.example;branch=z9hG4bK0\r\n"
            "To: <sip:1001@d.example>\r\nCall-ID: c0\r\nCSeq: 1 OPTIONS\r\nContent-Length: 0\r\n\r\n");
        m_peer->sendRaw("OPTIONS sip:1001@x.invalid SIP/2.0\r\nVia: SIP/2.0/WSS p.example;branch=z9hG4bKa\r\n"
                        "To: <sip:1001@d.example>\r\nFrom: <sip:p@d.example>;tag=9\r\nCall-ID: c1\r\n"
                        "Call-ID: c1b\r\nCSeq: 1 OPTIONS\r\nContent-Length: 0\r\n\r\n");
        m_peer->sendRaw("PUBLISH sip:1001@x.invalid SIP/2.0\r\nVia: SIP/2.0/WSS p.example;branch=z9hG4bKb\r\n"
                        "To: <sip:1001@d.example>\r\nFrom: <sip:p@d.example>;tag=9\r\nCall-ID: c2\r\n"
                        "CSeq: 1 PUBLISH\r\nContent-Length: 0\r\n\r\n");
        // Content-Length beyond the body: rejected by the parser, still answered 400.
        m_peer->sendRaw("OPTIONS sip:1001@x.invalid SIP/2.0\r\nVia: SIP/2.0/WSS p.example;branch=z9hG4bKc\r\n"
                        "To: <sip:1001@d.example>\r\nFrom: <sip:p@d.example>;tag=9\r\nCall-ID: c3\r\n"
                        "CSeq: 1 OPTIONS\r\nContent-Length: 99\r\n\r\nabc");
        // The two REGISTERs of the login and three answers make 5. The request without From gets
        // no answer, and an answer to it would shift the indexes below.
        QTRY_COMPARE(m_peer->received.size(), 5);
        const QList<SipMessage> &r = m_peer->received;
        QCOMPARE(r[2].statusCode(), 400);
        // Of the two Call-ID headers, the answer repeats the first.
        QCOMPARE(r[2].callId(), QStringLiteral("c1"));
        QCOMPARE(r[3].statusCode(), 405);
        // A 405 has to tell the sender which methods are allowed.
        QVERIFY(r[3].hasHeader(QStringLiteral("Allow")));
        QCOMPARE(r[4].statusCode(), 400);
        // The parser refused this text, yet the answer carries its Call-ID, so the headers needed
        // for a reply must still be recovered from it.
        QCOMPARE(r[4].callId(), QStringLiteral("c3"));
    }

    void traceIsOffByDefaultAndRedacted() {
        registrar(QStringLiteral("pw"), 600);
        // Both rounds use the same peer. The agent is created inside the loop, so the first one is
        // destroyed before the second connects.
        for (const bool on : {false, true}) {
            UserAgent ua(nullptr);
            QSignalSpy registered(&ua, &UserAgent::registered);
            QSignalSpy traced(&ua, &UserAgent::traced);
            UserAgentSettings s = settings();
            s.trace = on;
            QVERIFY(ua.start(s));
            QVERIFY(registered.wait(5000));
            if (!on) {
                QCOMPARE(traced.size(), 0);
                continue;
            }
            // Without this flag the checks in the loop would also pass if no Authorization header
            // had been traced at all.
            bool sawRedacted = false;
            for (const auto &t : traced) {
                const QByteArray m = t.at(1).toByteArray();
                QVERIFY(!m.contains("response="));
                QVERIFY(!m.contains("username="));
                sawRedacted |= m.contains("Authorization: [redacted]");
            }
            QVERIFY(sawRedacted);
        }
    }
};

QTEST_GUILESS_MAIN(TestSipRegistration)
#include "tst_sip_registration.moc"
