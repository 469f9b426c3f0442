#include "doubles/fake_media.h"
#include "real_media_harness.h"
#include "sdp_edits.h"

#include "media/gst_media_session.h"

#include <QTest>

using namespace marvik::sip;

// A call whose other side is gone ends by itself with one BYE: a session refresh that times out
// or finds no dialog (RFC 4028 §10), an interval that passes without a refresh going through, and
// the peer's audio and RTCP stopping while it should send. A held call is left alone.
class TstCallEnd : public RealMediaHarness {
    Q_OBJECT

    int byes() const { return int(m_peer->requests(QStringLiteral("BYE")).size()); }
    QString endReason() const {
        for (const auto &e : m_events)
            if (e.second.kind == CallEvent::Kind::Ended || e.second.kind == CallEvent::Kind::Failed)
                return e.second.reason;
        return {};
    }
    bool ended() const { return !endReason().isEmpty(); }

private Q_SLOTS:
    void cleanup() { stopRealAgent(); }

    void failedRefreshEndsTheCall_data() {
        QTest::addColumn<int>("answer"); // to our refresh; 0: none, the transaction times out
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("481") << 481 << QStringLiteral("Session Refresh Failed") << 1;
        QTest::newRow("408") << 408 << QStringLiteral("Session Refresh Failed") << 1;
        QTest::newRow("timeout") << 0 << QStringLiteral("Session Refresh Failed") << 1;
        // Other failures are tried again until the interval runs out.
        QTest::newRow("500") << 500 << QStringLiteral("Session Timer Expired") << 2;
    }
    void failedRefreshEndsTheCall() {
        QFETCH(int, answer);
        QFETCH(QString, reason);
        QFETCH(int, refreshes);
        QVERIFY(startAgent(std::make_unique<FakeMediaEngine>()));
        UserAgentSettings s = settings();
        s.sessionExpires = 4;
        s.minSessionExpires = 1;
        s.t1Ms = 20; // an unanswered refresh times out after 64·T1, inside the interval
        QVERIFY(restartAgent(s));
        const SipMessage invite = placeCall();
        m_script = [this, answer](const SipMessage &m) {
            if (m.isRequest() && m.method() == u"UPDATE" && answer > 0)
                m_peer->send(ScriptedPeer::reply(m, answer, QStringLiteral("X"), {}));
            if (m.isRequest() && m.method() == u"BYE")
                m_peer->send(ScriptedPeer::reply(m, 200, QStringLiteral("OK"), {}));
        };
        m_peer->send(answered(invite, 200, QStringLiteral("Session-Expires: 4;refresher=uac")));
        QTRY_VERIFY_WITH_TIMEOUT(kinds().contains(QStringLiteral("confirmed")), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(ended(), 8000);
        QCOMPARE(endReason(), reason);
        QVERIFY(m_peer->requests(QStringLiteral("UPDATE")).size() >= refreshes);
        QCOMPARE(byes(), 1);
        QVERIFY(position(QStringLiteral("BYE")) > position(QStringLiteral("UPDATE")));
        // Nothing follows: no second BYE, no more refreshes.
        const int requests = int(m_peer->received.size());
        QTest::qWait(1500);
        QCOMPARE(byes(), 1);
        QCOMPARE(int(m_peer->received.size()), requests);
    }

    void stoppedAudioEndsTheCall() {
        QVERIFY(startRealAgent(1500));
        const SipMessage ok = callFromFar();
        QCOMPARE(ok.statusCode(), 200);
        QTRY_VERIFY_WITH_TIMEOUT(m_far->session()->receivedBuffers() > 20, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(ours()->receivedBuffers() > 20, 10000);
        // The far end's media goes away; its SIP stays.
        m_far->close();
        QTRY_VERIFY_WITH_TIMEOUT(ended(), 1500 + Call::mediaLossGraceMs + 4000);
        QCOMPARE(endReason(), QStringLiteral("Media Error: no audio from the peer"));
        QVERIFY(kinds().last().startsWith(QStringLiteral("failed")));
        QTRY_COMPARE(byes(), 1);
    }

    void heldCallIsNotEndedByTheWatch_data() {
        QTest::addColumn<QString>("hold");
        QTest::addColumn<QString>("answered");
        QTest::newRow("sendonly") << QStringLiteral("sendonly") << QStringLiteral("a=recvonly");
        QTest::newRow("inactive") << QStringLiteral("inactive") << QStringLiteral("a=inactive");
    }
    void heldCallIsNotEndedByTheWatch() {
        QFETCH(QString, hold);
        QFETCH(QString, answered);
        QVERIFY(startRealAgent(1000));
        const SipMessage ok = callFromFar();
        QCOMPARE(ok.statusCode(), 200);
        QTRY_VERIFY_WITH_TIMEOUT(ours()->receivedBuffers() > 20, 10000);
        const SipMessage held = reoffer(ok, sdp_edits::withDirection(farOffer(), hold));
        QCOMPARE(held.statusCode(), 200);
        QVERIFY2(QString::fromUtf8(held.body()).contains(answered), held.body().constData());
        // On hold the far end sends nothing at all, for several times the watch's limit.
        m_far->close();
        QTest::qWait(3 * 1000 + Call::mediaLossGraceMs);
        QVERIFY(!ended());
        QVERIFY(lastCall()->isEstablished());
        QCOMPARE(byes(), 0);
        // Taken off hold, the watch is back: the silent far end now ends the call.
        const SipMessage resumed =
            reoffer(ok, sdp_edits::withDirection(farOffer(), QStringLiteral("sendrecv")));
        QCOMPARE(resumed.statusCode(), 200);
        QTRY_VERIFY_WITH_TIMEOUT(ended(), 1000 + Call::mediaLossGraceMs + 4000);
        QTRY_COMPARE(byes(), 1);
    }
};

QTEST_GUILESS_MAIN(TstCallEnd)
#include "tst_call_end.moc"
