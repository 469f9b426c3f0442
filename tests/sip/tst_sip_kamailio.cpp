/*
 * Runs user agents against a Kamailio server on loopback and checks what both ends and the server
 * saw. One server is started in initTestCase and serves the whole run, so bindings and log lines
 * can carry over from one test to the next. Call tests put two Party objects in one process,
 * register them one after the other, and then drive the call from either side while the Qt waits
 * run the event loop. Outcomes are read from the recorded events, the SIP trace and the server's
 * log.
 */
#include "doubles/fake_media.h"
#include "kamailio_fixture.h"
#include "sip/transaction/transaction_layer.h"
#include "sip/transport/sip_transport.h"
#include "sip/user_agent.h"

#include <QSignalSpy>
#include <QTest>

using namespace marvik::sip;

namespace {

// One registered user agent with the media double and a record of its call events.
struct Party {
    // ua is built with the address of this member. Members are constructed in order and destroyed
    // in reverse, so the engine exists before the agent and outlives it.
    FakeMediaEngine media;
    UserAgent ua{&media};
    // QPointer turns null when its Call is destroyed, so old entries never dangle. The CallEvent
    // beside it is a copy and stays readable.
    QList<QPair<QPointer<Call>, CallEvent>> events;
    QList<IncomingMessage> messages;
    // Stays empty unless trace is switched on, which startParty() does.
    QList<QByteArray> received; // SIP trace of what reached this agent

    Party() {
        // ua is also the context object, so these connections end with it. The lambdas capture
        // this, so a Party has to stay at its address.
        QObject::connect(&ua, &UserAgent::callEvent, &ua, [this](Call *c, const CallEvent &e) {
            events.append({c, e});
        });
        QObject::connect(&ua, &UserAgent::newMessage, &ua,
                         [this](const IncomingMessage &m) { messages << m; });
        QObject::connect(&ua, &UserAgent::traced, &ua, [this](const QString &dir, const QByteArray &m) {
            if (dir == u"recv")
                received << m;
        });
    }
    // Looks through the whole record, so a Progress still counts after Confirmed has arrived. Use
    // last() for final states, where the newest event matters.
    bool saw(CallEvent::Kind kind) const {
        for (const auto &e : events)
            if (e.second.kind == kind)
                return true;
        return false;
    }
    // Null when nothing has been recorded or when the Call of the newest event is gone. The tests
    // wait on saw() before they use the pointer.
    Call *call() const { return events.isEmpty() ? nullptr : events.last().first.data(); }
    // Needs at least one recorded event, because QList::last() must not be called on an empty
    // list.
    const CallEvent &last() const { return events.last().second; }
};

} // namespace

// Registration and calls through a real Kamailio on loopback.
class TestSipKamailio : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object. reconnectsAndRegistersAfterRestart restarts it in place,
    // and the tests after it carry on with the restarted server.
    KamailioFixture m_kamailio;

    // Callers change single fields afterwards, such as registerExpires or trustedCas. The Host and
    // Origin values are fixed text that the handshake test looks for in the server log.
    UserAgentSettings settingsFor(const QString &user, const QString &password) {
        UserAgentSettings s;
        s.webSocketUrl = m_kamailio.wssUrl();
        s.hostHeader = QStringLiteral("softphone.marvik.test:15568");
        s.originHeader = QStringLiteral("softphone.marvik.test");
        s.sipUri = QStringLiteral("sip:%1@%2").arg(user, m_kamailio.domain());
        s.password = password;
        s.displayName = QStringLiteral("0212345678!0212345678");
        s.trustedCas = {m_kamailio.caCertificate()};
        // Delays between 0.2 and 1 second let several reconnect attempts fit into the 10 second
        // wait after a restart.
        s.reconnectMinMs = 200;
        s.reconnectMaxMs = 1000;
        return s;
    }

    bool startParty(Party &p, const QString &user, const QString &password) {
        UserAgentSettings s = settingsFor(user, password);
        s.trace = true;
        // The spy exists before start(), so the signal cannot be missed. The result is false at
        // once if start() refuses, or after 10 seconds without a registration.
        QSignalSpy registered(&p.ua, &UserAgent::registered);
        return p.ua.start(s) && registered.wait(10000);
    }

private Q_SLOTS:
    void initTestCase() {
        // When initTestCase fails, Qt Test does not run the test functions. A machine without
        // Kamailio therefore gets a failed run with the reason, not a skipped one.
        QVERIFY2(KamailioFixture::available(), KamailioFixture::missing);
        QVERIFY(m_kamailio.addUser(QStringLiteral("1001"), QStringLiteral("pw1001")));
        QVERIFY(m_kamailio.addUser(QStringLiteral("1002"), QStringLiteral("pw1002")));
        QVERIFY2(m_kamailio.start(), qPrintable(m_kamailio.error()));
    }

    void registersWithOneHostAndOneOrigin() {
        UserAgent ua(nullptr);
        QSignalSpy registered(&ua, &UserAgent::registered);
        QVERIFY(ua.start(settingsFor(QStringLiteral("1001"), QStringLiteral("pw1001"))));
        QVERIFY(registered.wait(10000));
        QVERIFY(ua.isRegistered());
        // The server writes these lines, so they show what arrived and not what the agent meant to
        // send. The counts reveal a doubled Host or Origin header, which would be logged as 2.
        const QStringList handshakes = m_kamailio.logLines(QStringLiteral("MARVIK handshake"));
        QVERIFY(!handshakes.isEmpty());
        QVERIFY2(handshakes.last().contains(
                     QStringLiteral("host_count=1 host=[softphone.marvik.test:15568] origin_count=1 "
                                    "origin=[softphone.marvik.test] protocol=[sip]")),
                 qPrintable(handshakes.last()));
        // 401 first, then the authorised REGISTER
        QTRY_COMPARE(m_kamailio.contacts(QStringLiteral("1001")).size(), 1);
        // Names under .invalid never resolve, so requests for this contact can only reach the
        // agent over the WebSocket it registered on.
        QVERIFY(m_kamailio.contacts(QStringLiteral("1001")).first().contains(QStringLiteral(".invalid")));

        QSignalSpy unregistered(&ua, &UserAgent::unregistered);
        ua.unregisterAccount();
        QVERIFY(unregistered.wait(5000));
        // The agent's signal is not enough: the server must have dropped the binding too. Later
        // tests for 1001 expect exactly one contact of their own.
        QTRY_VERIFY(m_kamailio.contacts(QStringLiteral("1001")).isEmpty());
    }

    void wrongPasswordFailsAfterOneRetry() {
        UserAgent ua(nullptr);
        QSignalSpy failed(&ua, &UserAgent::registrationFailed);
        QSignalSpy traced(&ua, &UserAgent::traced);
        UserAgentSettings s = settingsFor(QStringLiteral("1002"), QStringLiteral("wrong"));
        s.trace = true;
        QVERIFY(ua.start(s));
        QVERIFY(failed.wait(10000));
        QCOMPARE(failed.first().at(0).toInt(), 401);
        // Keeps the event loop running a little longer, so that a second failure or another
        // REGISTER would show in the counts below.
        QTest::qWait(300);
        QCOMPARE(failed.size(), 1);
        int registers = 0;
        for (const auto &t : traced) {
            const QByteArray m = t.at(1).toByteArray();
            if (t.at(0).toString() == u"send" && m.startsWith("REGISTER"))
                ++registers;
            QVERIFY(!m.contains("response="));
        }
        // One REGISTER goes out without credentials and one with the wrong digest; both get 401. A
        // third would mean that the agent keeps trying a password the server has already refused.
        QCOMPARE(registers, 2);
        QVERIFY(!ua.isRegistered());
    }

    void refreshKeepsTheBinding() {
        UserAgent ua(nullptr);
        QSignalSpy registered(&ua, &UserAgent::registered);
        UserAgentSettings s = settingsFor(QStringLiteral("1001"), QStringLiteral("pw1001"));
        s.registerExpires = 2;
        QVERIFY(ua.start(s));
        QVERIFY(registered.wait(10000));
        // With a lifetime of 2 seconds, the first registration and two refreshes fit into the 8
        // seconds allowed.
        QTRY_VERIFY_WITH_TIMEOUT(registered.size() >= 3, 8000);
        // A refresh that came with a different contact would leave a second binding here.
        QCOMPARE(m_kamailio.contacts(QStringLiteral("1001")).size(), 1);
        ua.stop();
        QTRY_VERIFY(m_kamailio.contacts(QStringLiteral("1001")).isEmpty());
    }

    void reconnectsAndRegistersAfterRestart() {
        UserAgent ua(nullptr);
        QSignalSpy registered(&ua, &UserAgent::registered);
        QSignalSpy disconnected(&ua, &UserAgent::disconnected);
        QVERIFY(ua.start(settingsFor(QStringLiteral("1001"), QStringLiteral("pw1001"))));
        QVERIFY(registered.wait(10000));
        QVERIFY2(m_kamailio.restart(), qPrintable(m_kamailio.error()));
        // The counts are polled because the signals may already have come while restart() was
        // running. QSignalSpy::wait() would then look for one more.
        QTRY_VERIFY_WITH_TIMEOUT(!disconnected.isEmpty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(registered.size() >= 2, 10000);
        QTRY_COMPARE(m_kamailio.contacts(QStringLiteral("1001")).size(), 1);
        ua.stop();
    }

    void untrustedCertificateIsRefused() {
        UserAgent ua(nullptr);
        QSignalSpy disconnected(&ua, &UserAgent::disconnected);
        QSignalSpy registered(&ua, &UserAgent::registered);
        UserAgentSettings s = settingsFor(QStringLiteral("1001"), QStringLiteral("pw1001"));
        auto other = TestCa::create(QStringLiteral("Somebody Else"));
        QVERIFY(other);
        s.trustedCas = {other->caCertificate()};
        // start() still succeeds, since the TLS handshake happens later. The refusal arrives
        // through disconnected, with the reason as its first argument.
        QVERIFY(ua.start(s));
        QVERIFY(disconnected.wait(10000));
        QVERIFY2(disconnected.first().at(0).toString().contains(QStringLiteral("certificate")),
                 qPrintable(disconnected.first().at(0).toString()));
        QVERIFY(!ua.isConnected());
        QCOMPARE(registered.size(), 0);
    }

    void callAnsweredThenHungUp() {
        Party a, b;
        QVERIFY(startParty(a, QStringLiteral("1001"), QStringLiteral("pw1001")));
        QVERIFY(startParty(b, QStringLiteral("1002"), QStringLiteral("pw1002")));
        QVERIFY(a.ua.call(QStringLiteral("1002"), std::make_shared<FakeStream>()));
        QTRY_VERIFY_WITH_TIMEOUT(b.saw(CallEvent::Kind::Progress), 10000);
        QCOMPARE(b.call()->remoteUser(), QStringLiteral("1001"));
        QTRY_VERIFY(a.saw(CallEvent::Kind::Progress)); // 180 relayed back
        QVERIFY(b.call()->answer(std::make_shared<FakeStream>()));
        QTRY_VERIFY_WITH_TIMEOUT(a.saw(CallEvent::Kind::Confirmed), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(b.saw(CallEvent::Kind::Confirmed), 10000);
        // The descriptions must have crossed over: B's session holds A's offer, and A's session
        // holds B's answer.
        QCOMPARE(b.media.sessions.first()->remote, FakeMediaSession::kOffer);
        QCOMPARE(a.media.sessions.first()->remote, FakeMediaSession::kAnswer);
        a.call()->hangup();
        QTRY_COMPARE_WITH_TIMEOUT(b.last().kind, CallEvent::Kind::Ended, 10000);
        QCOMPARE(b.last().reason, QStringLiteral("BYE"));
        QCOMPARE(a.last().kind, CallEvent::Kind::Ended);
        // The server's own log line proves that the BYE travelled through the proxy and not around
        // it.
        QVERIFY(!m_kamailio.logLines(QStringLiteral("MARVIK request BYE from sip:1001")).isEmpty());
    }

    void cancelCarriesCause200() {
        Party a, b;
        QVERIFY(startParty(a, QStringLiteral("1001"), QStringLiteral("pw1001")));
        QVERIFY(startParty(b, QStringLiteral("1002"), QStringLiteral("pw1002")));
        QVERIFY(a.ua.call(QStringLiteral("1002"), std::make_shared<FakeStream>()));
        QTRY_VERIFY_WITH_TIMEOUT(a.saw(CallEvent::Kind::Progress), 10000);
        // B has not answered, so this hangup goes out as CANCEL, where an established call would
        // end with BYE. The argument becomes the cause in the Reason header.
        a.call()->hangup(200);
        // For B a cancelled call counts as Failed with 487, not as Ended.
        QTRY_COMPARE_WITH_TIMEOUT(b.last().kind, CallEvent::Kind::Failed, 10000);
        QCOMPARE(b.last().statusCode, 487);
        QVERIFY(!m_kamailio.logLines(QStringLiteral("MARVIK cancel reason [SIP ;cause=200]")).isEmpty());
        bool relayed = false;
        // Reads the raw text that reached B, so a proxy that dropped or rewrote the Reason header
        // would be noticed. The line break in the pattern ties the match to the start of a header
        // line.
        for (const QByteArray &m : b.received)
            relayed |= m.startsWith("CANCEL ") && m.contains("\r\nReason: SIP ;cause=200");
        QVERIFY2(relayed, "B never got a CANCEL with cause=200");
    }

    void rejectedWith603() {
        Party a, b;
        QVERIFY(startParty(a, QStringLiteral("1001"), QStringLiteral("pw1001")));
        QVERIFY(startParty(b, QStringLiteral("1002"), QStringLiteral("pw1002")));
        QVERIFY(a.ua.call(QStringLiteral("1002"), std::make_shared<FakeStream>()));
        QTRY_VERIFY_WITH_TIMEOUT(b.saw(CallEvent::Kind::Progress), 10000);
        // On an incoming call that is still ringing, the argument is the final response code, and
        // A must see the same number.
        b.call()->hangup(603);
        QTRY_COMPARE_WITH_TIMEOUT(a.last().kind, CallEvent::Kind::Failed, 10000);
        QCOMPARE(a.last().statusCode, 603);
    }

    void messageArrivesOnce() {
        Party b;
        QVERIFY(startParty(b, QStringLiteral("1002"), QStringLiteral("pw1002")));
        // a bare sender on its own socket
        SipTransport transport;
        // The layer works on the transport, so it is declared second and destroyed first.
        TransactionLayer layer(&transport);
        WebSocketSettings ws;
        ws.url = m_kamailio.wssUrl();
        ws.trustedCas = {m_kamailio.caCertificate()};
        QSignalSpy connected(&transport, &SipTransport::connected);
        transport.start(ws, {});
        QVERIFY(connected.wait(5000));
        SipMessage m =
            SipMessage::request(QStringLiteral("MESSAGE"), QStringLiteral("sip:1002@") + m_kamailio.domain());
        m.addHeader(QStringLiteral("Max-Forwards"), QStringLiteral("70"));
        m.addHeader(QStringLiteral("To"), QStringLiteral("<sip:1002@%1>").arg(m_kamailio.domain()));
        m.addHeader(QStringLiteral("From"),
                    QStringLiteral("<sip:notice@%1>;tag=n1").arg(m_kamailio.domain()));
        m.addHeader(QStringLiteral("Call-ID"), QStringLiteral("msg-1"));
        m.addHeader(QStringLiteral("CSeq"), QStringLiteral("1 MESSAGE"));
        m.setBody("new message", QStringLiteral("text/plain"));
        ClientTransaction *t = layer.sendRequest(m);
        // Attaching the spy after sendRequest() is early enough, because the response can only be
        // read from the socket once wait() runs the event loop.
        QSignalSpy response(t, &ClientTransaction::responseReceived);
        QVERIFY(response.wait(5000));
        QCOMPARE(response.last().at(0).value<SipMessage>().statusCode(), 200);
        QTRY_COMPARE(b.messages.size(), 1);
        QCOMPARE(b.messages.first().body, QByteArray("new message"));
        QCOMPARE(b.messages.first().fromUser, QStringLiteral("notice"));
        // Leaves time for a second copy of the message, which would raise the count to 2.
        QTest::qWait(300);
        QCOMPARE(b.messages.size(), 1);
    }
};

// Runs under a QCoreApplication, which gives sockets and timers their event loop without needing a
// display.
QTEST_GUILESS_MAIN(TestSipKamailio)
#include "tst_sip_kamailio.moc"
