/*
 * Runs a SIP user agent against a scripted peer and a fake media engine, and follows calls from
 * the first INVITE to the last event. A test places a call or lets the peer send a request, then
 * compares the messages the peer saw with the ordered event names from kinds(). Peer replies are
 * built from captured requests, so that branch, tags and CSeq match what the agent sent. Since
 * traffic passes through the event loop, the QTRY macros wait for what arrives later, while plain
 * compares demand a result that must already be there. init() gives each test its own agent and
 * media engine, so switches set on the engine last for one test.
 */
#include "doubles/fake_media.h"
#include "sip/message/digest.h"
#include "sip/user_agent.h"
#include "sip_call_harness.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace marvik::sip;
using Kind = CallEvent::Kind;

class TestSipCall : public SipCallHarness {
    Q_OBJECT

private:
    // Borrowed: init() hands the engine itself to startAgent(), so this pointer must not be
    // deleted here and is of use only while the agent runs.
    FakeMediaEngine *m_media = nullptr;

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so rows of one
    // test share no calls, sessions or engine switches.
    void init() {
        auto media = std::make_unique<FakeMediaEngine>();
        // The address has to be taken before the move, which leaves media null.
        m_media = media.get();
        // A failed check here makes Qt Test skip the test function, so no test runs on an agent
        // that did not start.
        QVERIFY(startAgent(std::move(media)));
    }

    // Qt Test runs this even after a failed check. That matters because QVERIFY and QCOMPARE
    // return from the test at once and would skip a teardown written at its end.
    void cleanup() { stopAgent(); }

    void outgoingAnsweredThenRemoteBye() {
        const SipMessage invite = placeCall();
        // Checked first because a failure returns from the test, before from() and cseq() are
        // dereferenced on a message that is not a request.
        QVERIFY(invite.isRequest());
        QCOMPARE(invite.requestUri(), QStringLiteral("sip:01012345678@d.example"));
        QCOMPARE(invite.from()->displayName(), QStringLiteral("0212345678!0212345678"));
        QCOMPARE(invite.body(), FakeMediaSession::kOffer.toUtf8());
        QCOMPARE(invite.header(QStringLiteral("Session-Expires")), QStringLiteral("120"));
        QVERIFY(invite.header(QStringLiteral("Contact")).contains(QStringLiteral("transport=ws")));
        // The ICE servers of the agent's settings must reach the media engine unchanged.
        QCOMPARE(m_media->lastConfig.iceServers, settings().iceServers);
        // The whole list is compared, so an extra, missing or reordered event fails the test, not
        // just a wrong last one.
        QCOMPARE(kinds(), QStringList({QStringLiteral("initiated"), QStringLiteral("stream:local"),
                                       QStringLiteral("connecting")}));
        Call *call = lastCall();
        QCOMPARE(call->direction(), Call::Direction::Outgoing);
        QCOMPARE(call->remoteUser(), QStringLiteral("01012345678"));
        QVERIFY(call->inviteText().startsWith(QStringLiteral("INVITE sip:01012345678@d.example SIP/2.0")));

        // The 100 carries no To tag and must leave no trace in the events: the list below goes
        // from connecting straight to progress:180.
        m_peer->send(ScriptedPeer::reply(invite, 100, QStringLiteral("Trying"), {}));
        m_peer->send(ScriptedPeer::reply(invite, 180, QStringLiteral("Ringing"), QStringLiteral("callee1")));
        // With refresher=uas the callee takes on the session refreshes, so our side has none to
        // send in this test.
        m_peer->send(answered(invite, 200, QStringLiteral("Session-Expires: 120;refresher=uas")));
        QTRY_COMPARE(kinds(), QStringList({QStringLiteral("initiated"), QStringLiteral("stream:local"),
                                           QStringLiteral("connecting"), QStringLiteral("progress:180"),
                                           QStringLiteral("accepted"), QStringLiteral("confirmed"),
                                           QStringLiteral("stream:remote")}));
        // The ACK is what byeFromCallee() needs further down, so the test waits for it apart from
        // the events.
        QTRY_COMPARE(m_peer->requests(QStringLiteral("ACK")).size(), 1);
        const SipMessage ack = lastRequest(QStringLiteral("ACK"));
        // The ACK of a 2xx is sent within the new dialog: it is addressed to the callee's Contact
        // instead of the dialled URI, and the recorded proxy moves into Route.
        QCOMPARE(ack.requestUri(), QStringLiteral("sip:01012345678@callee.invalid;transport=ws"));
        QCOMPARE(ack.header(QStringLiteral("Route")), QStringLiteral("<sip:proxy.example;transport=ws;lr>"));
        QCOMPARE(ack.to()->tag(), QStringLiteral("callee1"));
        // An ACK repeats the CSeq number of its INVITE and does not use up a new one, which the
        // BYE count in outgoingHangupAfterConfirmSendsBye relies on.
        QCOMPARE(ack.cseq()->number, invite.cseq()->number);
        QCOMPARE(m_media->sessions.first()->remote, QStringLiteral("v=0\r\ns=answer\r\n"));
        QVERIFY(call->isEstablished());

        m_peer->send(byeFromCallee(invite, ack));
        QTRY_COMPARE(kinds().last(), QStringLiteral("ended"));
        QCOMPARE(m_events.last().second.originator, CallEvent::Originator::Remote);
        QTRY_COMPARE(responseCodes(QStringLiteral("BYE")), QList<int>{200});
        // The session may already be destroyed when this runs. The null test has to come first,
        // and either outcome counts as released.
        QVERIFY(m_media->sessions.first().isNull() || m_media->sessions.first()->closed);
    }

    // Separates the start of a call from its INVITE: the initiated event must not wait for media,
    // while stream:local and connecting must wait for the offer.
    void outgoingIsInitiatedBeforeItsOffer() {
        m_media->holdOffers = true;
        // Uses call() directly because placeCall() hands back an INVITE, and none leaves while the
        // offer is held.
        QVERIFY(m_ua->call(QStringLiteral("01012345678"), std::make_shared<FakeStream>()));
        QVERIFY(m_events.isEmpty()); // never from inside the call
        QTRY_COMPARE(kinds(), QStringList{QStringLiteral("initiated")});
        QVERIFY(m_peer->requests(QStringLiteral("INVITE")).isEmpty());
        m_media->sessions.first()->releaseOffer();
        QTRY_COMPARE(m_peer->requests(QStringLiteral("INVITE")).size(), 1);
        // Releasing the offer adds the two remaining events without a second initiated.
        QCOMPARE(kinds(), QStringList({QStringLiteral("initiated"), QStringLiteral("stream:local"),
                                       QStringLiteral("connecting")}));
        QCOMPARE(lastRequest(QStringLiteral("INVITE")).body(), FakeMediaSession::kOffer.toUtf8());
    }

    void hangupWhileTheOfferGathersSendsNothing_data() {
        QTest::addColumn<bool>("initiatedFirst");
        QTest::newRow("after the initiated event") << true;
        // In this row the hang-up comes before the event loop has run, so the initiated event is
        // still undelivered when the call ends.
        QTest::newRow("in the placing turn") << false;
    }

    void hangupWhileTheOfferGathersSendsNothing() {
        QFETCH(bool, initiatedFirst);
        m_media->holdOffers = true;
        QVERIFY(m_ua->call(QStringLiteral("01012345678"), std::make_shared<FakeStream>()));
        Call *call = nullptr;
        if (initiatedFirst) {
            QTRY_COMPARE(kinds(), QStringList{QStringLiteral("initiated")});
            call = lastCall();
        } else {
            // No event has named the call yet, as they are delivered on a later turn, so it is
            // looked up among the agent's child objects.
            QList<Call *> calls = m_ua->findChildren<Call *>();
            QCOMPARE(calls.size(), 1);
            call = calls.first();
        }
        // A QPointer turns null if the hang-up destroys the session, where a plain pointer would
        // dangle at the checks below.
        const QPointer<FakeMediaSession> session = m_media->sessions.first();
        call->hangup(200);
        // A plain compare: both events must be recorded by the time hangup() returns. In the
        // second row this means the pending initiated event still comes out, and before the
        // failure. The 0 shows that no SIP status ended the call.
        QCOMPARE(kinds(), QStringList({QStringLiteral("initiated"), QStringLiteral("failed:0")}));
        QVERIFY(!session || session->closed);
        // An offer that ends its gathering after the hang-up sends nothing either.
        if (session)
            session->releaseOffer();
        m_media->holdOffers = false;
        // The second call also serves as a marker. Its INVITE uses the same connection, so once it
        // has arrived, an earlier INVITE from the abandoned call would have been counted too and
        // made the total 2.
        const SipMessage next = placeCall(QStringLiteral("01055556666"));
        QVERIFY(next.isRequest());
        QCOMPARE(m_peer->requests(QStringLiteral("INVITE")).size(), 1);
        QCOMPARE(next.requestUri(), QStringLiteral("sip:01055556666@d.example"));
        QCOMPARE(m_peer->requests(QStringLiteral("CANCEL")).size(), 0);
        // Two calls, two initiated events: the abandoned call is reported once, in either row.
        QCOMPARE(kinds().count(QStringLiteral("initiated")), 2);
    }

    // A hang-up takes the peer's media down before its BYE arrives: the lost connection waits for
    // that BYE, and ends the call with a BYE of ours only when none comes.
    void lostMediaWaitsForThePeersBye_data() {
        QTest::addColumn<bool>("peerHangsUp");
        QTest::newRow("the peer's BYE follows") << true;
        QTest::newRow("no BYE comes") << false;
    }
    void lostMediaWaitsForThePeersBye() {
        QFETCH(bool, peerHangsUp);
        const SipMessage invite = placeCall();
        m_peer->send(answered(invite));
        QTRY_VERIFY(kinds().contains(QStringLiteral("confirmed")));
        // The ACK must have arrived before the media is lost, because the peer's BYE below is
        // built from it.
        QTRY_COMPARE(m_peer->requests(QStringLiteral("ACK")).size(), 1);
        m_media->sessions.first()->loseConnection();
        if (peerHangsUp) {
            // Gives a failure reported too early the time to show up before the peer's BYE is
            // sent.
            QTest::qWait(100);
            QVERIFY(kinds().filter(QStringLiteral("failed")).isEmpty());
            m_peer->send(byeFromCallee(invite, lastRequest(QStringLiteral("ACK"))));
            QTRY_COMPARE(kinds().last(), QStringLiteral("ended"));
            QCOMPARE(m_events.last().second.originator, CallEvent::Originator::Remote);
            // Waits past the grace period, so a timer that the peer's BYE had not stopped would be
            // seen sending a BYE of ours.
            QTest::qWait(Call::mediaLossGraceMs + 200);
            QCOMPARE(m_peer->requests(QStringLiteral("BYE")).size(), 0);
            QVERIFY(kinds().filter(QStringLiteral("failed")).isEmpty());
        } else {
            // The limit is tied to the grace period, so that raising the constant does not make
            // the test give up before the BYE is due.
            QTRY_COMPARE_WITH_TIMEOUT(m_peer->requests(QStringLiteral("BYE")).size(), 1,
                                      Call::mediaLossGraceMs + 3000);
            // Here the call ends as failed instead of ended, although a BYE was sent, and the
            // reason text tells lost media from a normal hang-up.
            QCOMPARE(kinds().last(), QStringLiteral("failed:0"));
            QVERIFY(m_events.last().second.reason.startsWith(QLatin1String("Media Error: ")));
            // Leaves room for a second BYE, which would mean that the call was ended twice.
            QTest::qWait(300);
            QCOMPARE(m_peer->requests(QStringLiteral("BYE")).size(), 1);
        }
    }

    void outgoingHangupAfterConfirmSendsBye() {
        const SipMessage invite = placeCall();
        m_peer->send(answered(invite));
        QTRY_VERIFY(kinds().contains(QStringLiteral("confirmed")));
        lastCall()->hangup(200); // a confirmed call ends with BYE, whatever the code
        QTRY_COMPARE(m_peer->requests(QStringLiteral("BYE")).size(), 1);
        QCOMPARE(m_peer->requests(QStringLiteral("CANCEL")).size(), 0);
        const SipMessage bye = lastRequest(QStringLiteral("BYE"));
        // The tag comes from the callee's 200; without it the peer could not match the BYE to the
        // dialog.
        QCOMPARE(bye.to()->tag(), QStringLiteral("callee1"));
        // With an INVITE numbered n, the ACK also carries n and the BYE, as the next new request,
        // n + 1.
        QCOMPARE(bye.cseq()->number, invite.cseq()->number + 1);
        QCOMPARE(kinds().last(), QStringLiteral("ended"));
    }

    void cancelWaitsForProvisional_data() {
        QTest::addColumn<bool>("provisionalFirst");
        QTest::newRow("after 180") << true;
        QTest::newRow("before any provisional") << false;
    }

    // Both rows end in the same exchange; they differ in what lets the CANCEL go, a 180 that came
    // before the hang-up or a 100 that comes after it.
    void cancelWaitsForProvisional() {
        QFETCH(bool, provisionalFirst);
        const SipMessage invite = placeCall();
        if (provisionalFirst) {
            m_peer->send(
                ScriptedPeer::reply(invite, 180, QStringLiteral("Ringing"), QStringLiteral("callee1")));
            QTRY_VERIFY(kinds().contains(QStringLiteral("progress:180")));
        }
        lastCall()->hangup(200);
        // The failure is reported inside hangup(), even when the CANCEL is still held back, so the
        // user does not wait for the network.
        QCOMPARE(kinds().last(), QStringLiteral("failed:0"));
        if (!provisionalFirst) {
            // Nothing to wait for: no CANCEL may leave before a provisional response.
            QTest::qWait(100);
            QCOMPARE(m_peer->requests(QStringLiteral("CANCEL")).size(), 0);
            // This 100 is the first provisional response in the second row and releases the
            // waiting CANCEL.
            m_peer->send(ScriptedPeer::reply(invite, 100, QStringLiteral("Trying"), {}));
        }
        QTRY_COMPARE(m_peer->requests(QStringLiteral("CANCEL")).size(), 1);
        const SipMessage cancel = lastRequest(QStringLiteral("CANCEL"));
        // The code given to hangup() does not become a status here; it travels as the cause in the
        // Reason header.
        QCOMPARE(cancel.header(QStringLiteral("Reason")), QStringLiteral("SIP ;cause=200"));
        // A CANCEL finds its INVITE by the top Via branch, and must repeat its CSeq number and
        // request URI. A fresh branch would match nothing at the peer.
        QCOMPARE(cancel.vias().first().branch(), invite.vias().first().branch());
        QCOMPARE(cancel.cseq()->number, invite.cseq()->number);
        QCOMPARE(cancel.requestUri(), invite.requestUri());
        // Two answers are due: the 200 closes the CANCEL itself, and the 487 closes the INVITE and
        // has to be acknowledged.
        m_peer->send(ScriptedPeer::reply(cancel, 200, QStringLiteral("OK")));
        m_peer->send(ScriptedPeer::reply(invite, 487, QStringLiteral("Request Terminated")));
        QTRY_COMPARE(m_peer->requests(QStringLiteral("ACK")).size(), 1);
        // The 487 must not be reported on top of the local failure. The first count finds one
        // failed:0, the second shows that there is no failed:487 beside it.
        QCOMPARE(kinds().count(QStringLiteral("failed:0")), 1);
        QCOMPARE(kinds().filter(QStringLiteral("failed")).size(), 1);
    }

    // The peer may answer before it sees the CANCEL. That leaves an established dialog which the
    // user has already given up, so it must be confirmed and then closed.
    void answerRacingCancelIsAckedThenByed() {
        const SipMessage invite = placeCall();
        m_peer->send(ScriptedPeer::reply(invite, 180, QStringLiteral("Ringing"), QStringLiteral("callee1")));
        QTRY_VERIFY(kinds().contains(QStringLiteral("progress:180")));
        lastCall()->hangup(200);
        QTRY_COMPARE(m_peer->requests(QStringLiteral("CANCEL")).size(), 1);
        m_peer->send(answered(invite)); // the 200 crossed our CANCEL
        QTRY_COMPARE(m_peer->requests(QStringLiteral("BYE")).size(), 1);
        // No wait is needed, since the ACK has to precede the BYE that has just been seen.
        QCOMPARE(m_peer->requests(QStringLiteral("ACK")).size(), 1);
        QVERIFY(position(QStringLiteral("ACK")) < position(QStringLiteral("BYE")));
        // The call has already been reported as failed, so the late answer must not bring it back
        // to life in the events.
        QVERIFY(!kinds().contains(QStringLiteral("accepted")));
    }

    void outgoingRejected() {
        const SipMessage invite = placeCall();
        m_peer->send(ScriptedPeer::reply(invite, 603, QStringLiteral("Decline")));
        QTRY_COMPARE(kinds().last(), QStringLiteral("failed:603"));
        QCOMPARE(m_events.last().second.originator, CallEvent::Originator::Remote);
        QTRY_COMPARE(m_peer->requests(QStringLiteral("ACK")).size(), 1);
        // The ACK of a rejection belongs to the INVITE's own transaction and reuses its branch,
        // unlike the ACK of a 2xx, which goes out within the dialog.
        QCOMPARE(lastRequest(QStringLiteral("ACK")).vias().first().branch(), invite.vias().first().branch());
    }

    void proxyChallengeOnInvite() {
        const SipMessage first = placeCall();
        SipMessage challenge =
            ScriptedPeer::reply(first, 407, QStringLiteral("Proxy Authentication Required"));
        challenge.addHeader(QStringLiteral("Proxy-Authenticate"),
                            QStringLiteral("Digest realm=\"d.example\", nonce=\"inv1\", qop=\"auth\""));
        m_peer->send(challenge);
        // The count includes the challenged INVITE, so 2 means one repeat with credentials.
        QTRY_COMPARE(m_peer->requests(QStringLiteral("INVITE")).size(), 2);
        QCOMPARE(m_peer->requests(QStringLiteral("ACK")).size(), 1); // the 407 is acknowledged
        QCOMPARE(lastRequest(QStringLiteral("ACK")).vias().first().branch(), first.vias().first().branch());
        const SipMessage second = lastRequest(QStringLiteral("INVITE"));
        // The repeat is a new transaction of the same call: CSeq goes up by one and the branch
        // changes, while Call-ID and From tag stay.
        QCOMPARE(second.cseq()->number, first.cseq()->number + 1);
        QCOMPARE(second.callId(), first.callId());
        QCOMPARE(second.from()->tag(), first.from()->tag());
        QVERIFY(second.vias().first().branch() != first.vias().first().branch());
        const QString auth = second.header(QStringLiteral("Proxy-Authorization"));
        QVERIFY(auth.contains(QStringLiteral("nonce=\"inv1\"")));
        // The digest covers the URI, so it has to name the same one as the request line.
        QVERIFY(auth.contains(QStringLiteral("uri=\"sip:01012345678@d.example\"")));
        QCOMPARE(kinds(), QStringList({QStringLiteral("initiated"), QStringLiteral("stream:local"),
                                       QStringLiteral("connecting")})); // no failure shown

        // A later CANCEL belongs to the re-sent INVITE.
        m_peer->send(ScriptedPeer::reply(second, 180, QStringLiteral("Ringing"), QStringLiteral("callee1")));
        QTRY_VERIFY(kinds().contains(QStringLiteral("progress:180")));
        lastCall()->hangup(200);
        QTRY_COMPARE(m_peer->requests(QStringLiteral("CANCEL")).size(), 1);
        const SipMessage cancel = lastRequest(QStringLiteral("CANCEL"));
        QCOMPARE(cancel.vias().first().branch(), second.vias().first().branch());
        QCOMPARE(cancel.cseq()->number, second.cseq()->number);

        // A second challenge after our answer fails the call instead of looping.
        const SipMessage again = placeCall(QStringLiteral("01055556666"));
        // The first pass challenges the plain INVITE with nonce n0, which is answered by a repeat.
        // The second challenges that repeat with n1, and now the 407 ends the call.
        for (int i = 0; i < 2; ++i) {
            const SipMessage inv = lastRequest(QStringLiteral("INVITE"));
            SipMessage c = ScriptedPeer::reply(inv, 407, QStringLiteral("Proxy Authentication Required"));
            c.addHeader(QStringLiteral("Proxy-Authenticate"),
                        QStringLiteral("Digest realm=\"d.example\", nonce=\"n%1\", qop=\"auth\"").arg(i));
            m_peer->send(c);
            // Lets the repeated INVITE arrive, because the next pass takes the latest INVITE from
            // the peer's record.
            QTest::qWait(100);
        }
        QTRY_COMPARE(kinds().last(), QStringLiteral("failed:407"));
        Q_UNUSED(again);
    }

    // The first INVITE offers the 120 seconds of the settings. The peer's minimum of 1800 is
    // higher, so the repeat offers 1800 under the next CSeq number.
    void sessionIntervalTooSmallIsRetried() {
        const SipMessage first = placeCall();
        SipMessage r = ScriptedPeer::reply(first, 422, QStringLiteral("Session Interval Too Small"));
        r.addHeader(QStringLiteral("Min-SE"), QStringLiteral("1800"));
        m_peer->send(r);
        QTRY_COMPARE(m_peer->requests(QStringLiteral("INVITE")).size(), 2);
        const SipMessage second = lastRequest(QStringLiteral("INVITE"));
        QCOMPARE(second.header(QStringLiteral("Session-Expires")), QStringLiteral("1800"));
        QCOMPARE(second.cseq()->number, first.cseq()->number + 1);
    }

    void targetsAreCheckedBeforeCalling() {
        // A line break in the target would begin a header line of its own in the INVITE, so call()
        // must refuse it, as it does an empty target.
        QVERIFY(!m_ua->call(QStringLiteral("123\r\nVia: x"), std::make_shared<FakeStream>()));
        QVERIFY(!m_ua->call(QString(), std::make_shared<FakeStream>()));
        // Characters with a meaning in a SIP URI are escaped instead of refused: the semicolon
        // becomes %3B, the at sign %40 and the angle bracket %3E. Unescaped, they would end the
        // user part too early.
        const SipMessage invite = placeCall(QStringLiteral("12;3@x>"));
        QCOMPARE(invite.requestUri(), QStringLiteral("sip:12%3B3%40x%3E@d.example"));
        UserAgent idle(m_media);
        // An agent that was never started has to turn the call down.
        QVERIFY(!idle.call(QStringLiteral("01012345678"), std::make_shared<FakeStream>()));
    }

    void incomingAnsweredAndInDialogRequests() {
        const SipMessage ok = incomingConfirmed();
        QVERIFY(ok.statusCode() == 200);
        QCOMPARE(responseCodes(QStringLiteral("INVITE")), QList<int>({100, 180, 200}));
        QCOMPARE(kinds(), QStringList({QStringLiteral("initiated"), QStringLiteral("progress:180"),
                                       QStringLiteral("accepted"), QStringLiteral("stream:local"),
                                       QStringLiteral("stream:remote"), QStringLiteral("confirmed")}));
        Call *call = lastCall();
        QCOMPARE(call->direction(), Call::Direction::Incoming);
        QCOMPARE(call->remoteUser(), QStringLiteral("01099998888"));
        QCOMPARE(call->remoteDisplayName(), QStringLiteral("Caller"));
        QVERIFY(call->inviteText().startsWith(QStringLiteral("INVITE sip:1001@")));
        QCOMPARE(ok.body(), FakeMediaSession::kAnswer.toUtf8());
        // The 200 returns the proxy's Record-Route, so that the caller's later requests take the
        // same path.
        QCOMPARE(ok.header(QStringLiteral("Record-Route")),
                 QStringLiteral("<sip:proxy.example;transport=ws;lr>"));
        QVERIFY(ok.header(QStringLiteral("Contact")).contains(QStringLiteral("transport=ws")));
        // Our side of the dialog is identified by this tag. The requests below carry it in To,
        // which is what marks them as belonging to this call.
        const QString tag = ok.to()->tag();
        QVERIFY(!tag.isEmpty());

        // Sends one request inside the dialog. The opening INVITE had CSeq 10, so the callers
        // count on from 11.
        auto inDialog = [&](const QString &method, int cseq, const QString &extra = {}) {
            PeerRequest r;
            r.method = method;
            r.cseq = cseq;
            r.toTag = tag;
            r.extraHeaders = extra;
            m_peer->sendRaw(r.build(viaHost()));
        };
        inDialog(QStringLiteral("INVITE"), 11);
        // Three responses existed already, 100, 180 and 200. A repeated INVITE in a running call
        // adds just its 200, without ringing again.
        QTRY_COMPARE(responseCodes(QStringLiteral("INVITE")).size(), 4);
        QCOMPARE(lastResponse().statusCode(), 200);
        QCOMPARE(lastResponse().body(), FakeMediaSession::kAnswer.toUtf8()); // the current SDP
        inDialog(QStringLiteral("UPDATE"), 12, QStringLiteral("Session-Expires: 120;refresher=uac\r\n"));
        inDialog(QStringLiteral("OPTIONS"), 13);
        inDialog(QStringLiteral("INFO"), 14);
        inDialog(QStringLiteral("REFER"), 15, QStringLiteral("Refer-To: <sip:evil@d.example>\r\n"));
        inDialog(QStringLiteral("INFO"), 5); // CSeq went backwards
        // The out-of-order INFO is sent last, so its response shows that the requests before it
        // have been handled.
        QTRY_COMPARE(responseCodes(QStringLiteral("INFO")).size(), 2);
        QCOMPARE(responseCodes(QStringLiteral("UPDATE")), QList<int>{200});
        // Picks the UPDATE answer out of the responses; it must confirm the caller's interval and
        // keep the caller as refresher.
        for (const SipMessage &r : responses())
            if (r.cseq()->method == u"UPDATE")
                QCOMPARE(r.header(QStringLiteral("Session-Expires")), QStringLiteral("120;refresher=uac"));
        QCOMPARE(responseCodes(QStringLiteral("OPTIONS")), QList<int>{200});
        // A transfer is declined and not followed.
        QCOMPARE(responseCodes(QStringLiteral("REFER")), QList<int>{603});
        // The INFO with CSeq 14 gets 200; the one with 5 comes after 15 and gets 500.
        QCOMPARE(responseCodes(QStringLiteral("INFO")), QList<int>({200, 500}));
        // The refused requests must leave the call standing.
        QVERIFY(call->isEstablished());

        // our BYE goes to the caller's Contact through the recorded route
        call->hangup(603);
        QTRY_COMPARE(m_peer->requests(QStringLiteral("BYE")).size(), 1);
        const SipMessage bye = lastRequest(QStringLiteral("BYE"));
        QCOMPARE(bye.requestUri(), QStringLiteral("sip:01099998888@caller.invalid;transport=ws"));
        QCOMPARE(bye.header(QStringLiteral("Route")), QStringLiteral("<sip:proxy.example;transport=ws;lr>"));
        // The tags swap sides in our own request: the one we put in To of the 200 is now in From,
        // and the caller's is in To.
        QCOMPARE(bye.from()->tag(), tag);
        QCOMPARE(bye.to()->tag(), QStringLiteral("caller1"));
        QCOMPARE(kinds().last(), QStringLiteral("ended"));
    }

    void incomingRejected_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("expected");
        QTest::newRow("603 by the hang-up rule") << 603 << 603;
        QTest::newRow("no code: 480") << 0 << 480;
        // Passing on a 200 would accept the call, so a success code is replaced by 480 in both the
        // response and the event.
        QTest::newRow("a 2xx is no rejection: 480") << 200 << 480;
    }

    void incomingRejected() {
        QFETCH(int, code);
        QFETCH(int, expected);
        m_peer->sendRaw(PeerRequest().build(viaHost()));
        QTRY_VERIFY(kinds().contains(QStringLiteral("progress:180")));
        // The 0 of the data row stands for hangup() without an argument, which also has to lead to
        // 480.
        if (code)
            lastCall()->hangup(code);
        else
            lastCall()->hangup();
        // The wire response and the event must agree: for the 200 row, the peer gets 480 and the
        // event reads failed:480.
        QTRY_COMPARE(lastResponseCode(QStringLiteral("INVITE")), expected);
        QCOMPARE(kinds().last(), QStringLiteral("failed:%1").arg(expected));
        QCOMPARE(lastResponse().to()->tag().isEmpty(), false);
    }

    void rejectInsideTheProgressHandler() {
        // The engine rejects a silent call as soon as its progress event arrives.
        connect(m_ua.get(), &UserAgent::callEvent, this, [](Call *c, const CallEvent &e) {
            if (e.kind == Kind::Progress && c->control() == Call::Control::SoftphoneNoRing)
                c->hangup();
        });
        PeerRequest r;
        r.extraHeaders = QStringLiteral("X-RuzovErov: SoftphoneNoRing\r\n");
        m_peer->sendRaw(r.build(viaHost()));
        // The 180 still goes out before the 480, although the call is ended from within the
        // progress handler.
        QTRY_COMPARE(responseCodes(QStringLiteral("INVITE")), QList<int>({100, 180, 480}));
        QCOMPARE(kinds(), QStringList({QStringLiteral("initiated"), QStringLiteral("progress:180"),
                                       QStringLiteral("failed:480")}));
    }

    void callerCancels() {
        // The bytes are kept because the CANCEL is cut from them and must carry the same headers.
        const QByteArray invite = PeerRequest().build(viaHost());
        m_peer->sendRaw(invite);
        QTRY_VERIFY(kinds().contains(QStringLiteral("progress:180")));
        // the CANCEL repeats the INVITE's Via branch
        QByteArray cancel = invite.left(invite.indexOf("Content-Type")) + "Content-Length: 0\r\n\r\n";
        // The copy stops before Content-Type, which drops the body and its headers. The method
        // then has to change in both the request line and the CSeq, while the CSeq number stays
        // 10.
        cancel.replace("INVITE sip:", "CANCEL sip:");
        cancel.replace("CSeq: 10 INVITE", "CSeq: 10 CANCEL");
        m_peer->sendRaw(cancel);
        QTRY_COMPARE(kinds().last(), QStringLiteral("failed:487"));
        QCOMPARE(m_events.last().second.originator, CallEvent::Originator::Remote);
        // The CANCEL gets a 200 of its own, and the INVITE it withdraws gets the 487.
        QTRY_COMPARE(responseCodes(QStringLiteral("CANCEL")), QList<int>{200});
        QTRY_COMPARE(lastResponseCode(QStringLiteral("INVITE")), 487);
        const QPointer<Call> ended = lastCall(); // released on a later turn of the event loop
        // While the object lingers, a cancelled call must refuse to be answered.
        QVERIFY(!ended || !ended->answer(std::make_shared<FakeStream>()));
    }

    void preparedAnswer_data() {
        QTest::addColumn<QString>("outcome");
        QTest::newRow("answered: the 200 leaves at the click") << "answer";
        QTest::newRow("the caller cancels") << "cancel";
        QTest::newRow("the teacher declines") << "decline";
    }
    // Preparing builds the SDP answer while the call rings, so that answering has nothing left to
    // wait for. The shared first half checks that this stays invisible to the caller; the branches
    // then end the call in three ways.
    void preparedAnswer() {
        QFETCH(QString, outcome);
        const QByteArray invite = PeerRequest().build(viaHost());
        m_peer->sendRaw(invite);
        QTRY_VERIFY(kinds().contains(QStringLiteral("progress:180")));
        Call *call = lastCall();
        QVERIFY(call->prepareAnswer());
        QVERIFY(!call->prepareAnswer()); // once per call
        // The refused second request must not have opened another session.
        QCOMPARE(m_media->sessions.size(), 1);
        const QPointer<FakeMediaSession> session = m_media->sessions.first();
        QVERIFY(session->prepared);
        QCOMPARE(session->remote, QString::fromUtf8(PeerRequest().body));
        // The answer is finished on a later turn, so it is waited for before the checks on the
        // quiet state.
        QTRY_COMPARE(session->local, FakeMediaSession::kAnswer);
        // Ringing: no microphone, nothing to mute, nothing sent beyond the 180.
        QVERIFY(!session->microphone);
        // Mute is asked for while there is no microphone, and must not reach the session.
        call->mute();
        QVERIFY(!session->muted);
        // Gives a response sent too early the time to reach the peer before the lists are
        // compared.
        QTest::qWait(20);
        QCOMPARE(responseCodes(QStringLiteral("INVITE")), QList<int>({100, 180}));
        QCOMPARE(kinds(), QStringList({QStringLiteral("initiated"), QStringLiteral("progress:180")}));

        if (outcome == u"answer") {
            const auto microphone = std::make_shared<FakeStream>();
            QVERIFY(call->answer(microphone));
            // Sent within the click itself: the answer was ready.
            QCOMPARE(kinds().mid(2, 2),
                     QStringList({QStringLiteral("accepted"), QStringLiteral("stream:local")}));
            QVERIFY(session->sent);
            // The prepared session takes over the very stream handed to answer(), which it had to
            // do without until now.
            QCOMPARE(session->microphone, microphone);
            QTRY_COMPARE(responseCodes(QStringLiteral("INVITE")), QList<int>({100, 180, 200}));
            QCOMPARE(lastResponse().body(), FakeMediaSession::kAnswer.toUtf8());
            QCOMPARE(m_media->sessions.size(), 1); // no second session
            QVERIFY(!session->closed);
            // Leaves here because the checks at the end expect closed media, while an answered
            // call keeps its session open.
            return;
        }
        if (outcome == u"cancel") {
            QByteArray cancel = invite.left(invite.indexOf("Content-Type")) + "Content-Length: 0\r\n\r\n";
            cancel.replace("INVITE sip:", "CANCEL sip:");
            cancel.replace("CSeq: 10 INVITE", "CSeq: 10 CANCEL");
            m_peer->sendRaw(cancel);
            QTRY_COMPARE(kinds().last(), QStringLiteral("failed:487"));
        } else {
            // This hang-up comes with a rejection code, so it is sent as given, unlike the 0 and
            // 200 of incomingRejected.
            call->hangup(486);
            QTRY_COMPARE(lastResponseCode(QStringLiteral("INVITE")), 486);
        }
        // The prepared media goes with the call, never sent.
        QVERIFY(!session || session->closed);
        QVERIFY(!session || !session->sent);
    }

    // Preparing is an optional head start: when it fails, the call must neither end nor lose the
    // ability to be answered the normal way.
    void failedPreparationLeavesTheCallRingingAndAnswersAfresh() {
        m_media->failPreparing = true;
        m_peer->sendRaw(PeerRequest().build(viaHost()));
        QTRY_VERIFY(kinds().contains(QStringLiteral("progress:180")));
        Call *call = lastCall();
        // Returns true even though the preparation is going to fail; the failure shows up later as
        // a closed or destroyed session.
        QVERIFY(call->prepareAnswer());
        const QPointer<FakeMediaSession> prepared = m_media->sessions.first();
        QTRY_VERIFY(!prepared || prepared->closed);
        QCOMPARE(kinds(),
                 QStringList({QStringLiteral("initiated"), QStringLiteral("progress:180")})); // still ringing
        // Switched back before answer(), which opens a new session on the same engine.
        m_media->failPreparing = false;
        QVERIFY(call->answer(std::make_shared<FakeStream>()));
        // The failed session stays in the engine's list, so the fresh one makes 2.
        QCOMPARE(m_media->sessions.size(), 2);
        // The caller sends its offer once, so the call must still have it for the second session.
        QCOMPARE(m_media->sessions.last()->remote, QString::fromUtf8(PeerRequest().body));
        QTRY_COMPARE(responseCodes(QStringLiteral("INVITE")), QList<int>({100, 180, 200}));
        QCOMPARE(lastResponse().body(), FakeMediaSession::kAnswer.toUtf8());
    }

    void secondInviteIsBusy() {
        incomingConfirmed();
        PeerRequest second;
        // A new Call-ID makes this a separate call; within the first one it would be a repeated
        // INVITE and get a 200.
        second.callId = QStringLiteral("in-call-2");
        m_peer->sendRaw(second.build(viaHost()));
        QTRY_VERIFY(responseCodes(QStringLiteral("INVITE")).contains(486));
        int initiated = 0;
        for (const QString &k : kinds())
            initiated += k == u"initiated";
        // The busy caller is turned away without an event, so the count stays at the one of the
        // first call.
        QCOMPARE(initiated, 1);
    }

    // Control comes from one header with an exact name and value. The last four rows place similar
    // text elsewhere or alter it slightly, and must all give None.
    void controlHeaders_data() {
        QTest::addColumn<QString>("headers");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QByteArray>("body");
        // Passed as int, so the enum needs no registration as a meta-type for the data table.
        QTest::addColumn<int>("control");
        const QByteArray sdp = PeerRequest().body;
        QTest::newRow("logout header") << "X-RuzovErov: Logout\r\n"
                                       << "Caller" << sdp << int(Call::Control::Logout);
        QTest::newRow("no-ring header") << "X-RuzovErov: SoftphoneNoRing\r\n"
                                        << "Caller" << sdp << int(Call::Control::SoftphoneNoRing);
        QTest::newRow("text in the display name") << ""
                                                  << "X-RuzovErov: Logout" << sdp << int(Call::Control::None);
        QTest::newRow("text in the body") << ""
                                          << "Caller" << sdp + "a=X-RuzovErov: SoftphoneNoRing\r\n"
                                          << int(Call::Control::None);
        QTest::newRow("other header name") << "X-RuzovErov-Copy: Logout\r\n"
                                           << "Caller" << sdp << int(Call::Control::None);
        QTest::newRow("value not exact") << "X-RuzovErov: Logout now\r\n"
                                         << "Caller" << sdp << int(Call::Control::None);
    }

    void controlHeaders() {
        QFETCH(QString, headers);
        QFETCH(QString, display);
        QFETCH(QByteArray, body);
        QFETCH(int, control);
        PeerRequest r;
        r.extraHeaders = headers;
        r.display = display;
        r.body = body;
        m_peer->sendRaw(r.build(viaHost()));
        // The control value has to be known with the first event, since handlers decide by it
        // whether to ring.
        QTRY_VERIFY(!m_events.isEmpty());
        QCOMPARE(int(lastCall()->control()), control);
    }

    void sessionTimer() {
        // The timer values are given to start(), so the agent is restarted with intervals short
        // enough for a test.
        m_ua->stop();
        UserAgentSettings s = settings();
        s.sessionExpires = 2;
        s.minSessionExpires = 1;
        // Created before start(), so that the signal cannot be missed.
        QSignalSpy registered(m_ua.get(), &UserAgent::registered);
        QVERIFY(m_ua->start(s));
        QVERIFY(registered.wait(5000));
        // Outgoing: we refresh at half the interval, by UPDATE since the peer allows it.
        const SipMessage invite = placeCall();
        QCOMPARE(invite.header(QStringLiteral("Session-Expires")), QStringLiteral("2"));
        // Answers the refreshes as they come; the peer has to confirm each one with an interval
        // and a refresher.
        m_script = [this](const SipMessage &m) {
            if (m.isRequest() && m.method() == u"UPDATE") {
                SipMessage r = ScriptedPeer::reply(m, 200, QStringLiteral("OK"), {});
                r.addHeader(QStringLiteral("Session-Expires"), QStringLiteral("2;refresher=uac"));
                m_peer->send(r);
            }
        };
        m_peer->send(answered(invite, 200, QStringLiteral("Session-Expires: 2;refresher=uac")));
        // With an interval of 2 seconds, refreshes are due after about 1 and 2 seconds. Asking for
        // two shows that the timer is set again after the first, and 4 seconds leave room for
        // delays.
        QTRY_VERIFY_WITH_TIMEOUT(m_peer->requests(QStringLiteral("UPDATE")).size() >= 2, 4000);
        QVERIFY(lastRequest(QStringLiteral("UPDATE"))
                    .header(QStringLiteral("Session-Expires"))
                    .contains(QStringLiteral("refresher=uac")));
        QVERIFY(lastCall()->isEstablished());
        // The first call has to end here, or the incoming one below would be refused as busy.
        lastCall()->hangup();
        QTRY_COMPARE(m_peer->requests(QStringLiteral("BYE")).size(), 1);

        // Incoming with the caller as refresher: no refresh comes, we end the call.
        PeerRequest in;
        in.callId = QStringLiteral("st-in");
        in.extraHeaders = QStringLiteral("Session-Expires: 2;refresher=uac\r\n");
        const SipMessage ok = incomingConfirmed(in);
        QCOMPARE(ok.header(QStringLiteral("Session-Expires")), QStringLiteral("2;refresher=uac"));
        QCOMPARE(ok.header(QStringLiteral("Require")), QStringLiteral("timer"));
        // One BYE is left over from the outgoing call, so the expired one makes 2. The caller
        // never refreshes its 2 seconds, and the 4 second limit lies beyond them.
        QTRY_VERIFY_WITH_TIMEOUT(m_peer->requests(QStringLiteral("BYE")).size() == 2, 4000);
        QCOMPARE(m_events.last().second.reason, QStringLiteral("Session Timer Expired"));

        // Below our minimum: 422 with Min-SE.
        PeerRequest small;
        small.callId = QStringLiteral("st-small");
        // An interval of 0 lies below the minimum of 1 set above.
        small.extraHeaders = QStringLiteral("Session-Expires: 0\r\n");
        m_peer->sendRaw(small.build(viaHost()));
        QTRY_VERIFY(responseCodes(QStringLiteral("INVITE")).contains(422));
        QCOMPARE(lastResponse().header(QStringLiteral("Min-SE")), QStringLiteral("1"));
    }

    void muteAndUnmute() {
        const SipMessage invite = placeCall();
        m_peer->send(answered(invite));
        QTRY_VERIFY(kinds().contains(QStringLiteral("confirmed")));
        Call *call = lastCall();
        call->mute();
        // A repeated mute keeps the call muted and does not toggle it back.
        call->mute();
        QVERIFY(call->isMuted());
        QVERIFY(m_media->sessions.first()->muted);
        call->unmute();
        // One unmute undoes both mutes, so they are not counted.
        QVERIFY(!m_media->sessions.first()->muted);
        // Looks at the tail of the list, as the events of the call setup come before it.
        QCOMPARE(kinds().mid(kinds().size() - 2),
                 QStringList({QStringLiteral("muted"), QStringLiteral("unmuted")}));
    }

    void socketDropFailsCalls() {
        incomingConfirmed();
        m_peer->dropClient();
        // No SIP response ended the call, hence the 0; the reason and the System originator tell
        // the cause.
        QTRY_COMPARE(kinds().last(), QStringLiteral("failed:0"));
        QCOMPARE(m_events.last().second.reason, QStringLiteral("Connection Error"));
        QCOMPARE(m_events.last().second.originator, CallEvent::Originator::System);
    }

    void stopEndsCallsUnregistersAndCloses() {
        const SipMessage invite = placeCall();
        // Set before stop(), so that the BYE it sends finds an answer.
        m_script = [this](const SipMessage &m) {
            if (m.isRequest() && m.method() == u"BYE")
                m_peer->send(ScriptedPeer::reply(m, 200, QStringLiteral("OK"), {}));
        };
        m_peer->send(answered(invite));
        QTRY_VERIFY(kinds().contains(QStringLiteral("confirmed")));
        m_ua->stop();
        // A plain compare: the end of the call must be reported before stop() returns, not once
        // the peer has answered.
        QCOMPARE(kinds().last(), QStringLiteral("ended"));
        // A REGISTER with Expires 0 removes the registration. It follows the BYE on the same
        // connection, which may close only after both have left.
        QTRY_COMPARE(m_peer->requests(QStringLiteral("REGISTER")).last().header(QStringLiteral("Expires")),
                     QStringLiteral("0"));
        QCOMPARE(m_peer->requests(QStringLiteral("BYE")).size(), 1);
        QVERIFY(position(QStringLiteral("BYE")) < position(QStringLiteral("REGISTER")));
        QTRY_VERIFY(!m_peer->hasClient());
        QVERIFY(!m_ua->isConnected());
    }

    void messageIsAnsweredAndReportedOnce() {
        // Rewrites an INVITE into a MESSAGE by text. The body is left as it was, so its length
        // still fits, and the report below starts with the SDP's v=0.
        QByteArray msg = PeerRequest().build(viaHost());
        msg.replace("INVITE sip:", "MESSAGE sip:");
        msg.replace("CSeq: 10 INVITE", "CSeq: 10 MESSAGE");
        msg.replace("Content-Type: application/sdp", "Content-Type: text/plain");
        m_peer->sendRaw(msg);
        QTRY_COMPARE(m_messages.size(), 1);
        QTRY_COMPARE(responseCodes(QStringLiteral("MESSAGE")), QList<int>{200});
        QCOMPARE(m_messages.first().fromUser, QStringLiteral("01099998888"));
        QCOMPARE(m_messages.first().contentType, QStringLiteral("text/plain"));
        QVERIFY(m_messages.first().body.startsWith("v=0"));
        // Waits for a second report of the same message, which would make the count 2.
        QTest::qWait(100);
        QCOMPARE(m_messages.size(), 1);
        // A MESSAGE opens no call, so there must be no call event.
        QCOMPARE(m_events.size(), 0);
    }
};

// Runs the tests under a QCoreApplication, which supplies the event loop without needing a
// display. The moc include after it is required because the Q_OBJECT class is defined in a source
// file.
QTEST_GUILESS_MAIN(TestSipCall)
#include "tst_sip_call.moc"
