/*
 * Puts media sessions through complete loopback calls, with tones as microphones, and through the
 * trouble around them: edited or foreign SDP, STUN servers that stay silent, broken microphones
 * and early closes. A typical call starts two MediaTestPeers, passes the SDP across by hand and
 * then judges the audio by received level and buffer count. Results arrive on the event loop, so
 * spies are attached before the step that triggers them and outcomes are polled with a deadline.
 * Where release matters, the tests wait for livePipelines() to come down to 0.
 */
#include "media/audio_devices.h"
#include "media/pipeline_census.h"
#include "media/sdp_text.h"
#include "media_test_peer.h"
#include "stun_stand_in.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace marvik::media;

namespace {

// A SIP gateway's offer as such peers write it: no a=mid, ICE and DTLS at session level.
QString gatewayOffer(const QString &formats, const QString &rtpmaps) {
    // The first argument fills the format list of the m= line, the second adds whole attribute
    // lines, each of which must bring its own CRLF. The candidate names port 40000 on loopback,
    // which these tests never open, so such an offer can be answered but not connected.
    return QStringLiteral(
               "v=0\r\n"
               "o=gateway 4711 1 IN IP4 127.0.0.1\r\n"
               "s=call\r\n"
               "c=IN IP4 127.0.0.1\r\n"
               "t=0 0\r\n"
               "a=ice-ufrag:gw7f\r\n"
               "a=ice-pwd:0123456789abcdefghijklmn\r\n"
               "a=fingerprint:sha-256 "
               "4A:AD:B9:B1:3F:82:18:3B:54:02:12:DF:3E:5D:49:6B:19:E5:7C:AB:4A:AD:B9:B1:3F:82:18:3B:54:02:"
               "12:DF\r\n"
               "a=setup:actpass\r\n"
               "m=audio 40000 UDP/TLS/RTP/SAVPF %1\r\n"
               "%2"
               "a=rtcp-mux\r\n"
               "a=sendrecv\r\n"
               "a=candidate:1 1 udp 2130706431 127.0.0.1 40000 typ host\r\n")
        .arg(formats, rtpmaps);
}

// "m=audio <port> <proto> <formats...>" of the first audio section.
QStringList audioLine(const QString &sdp) {
    // Index 0 is the port, 1 the protocol and 2 the preferred format: "m=audio 40000
    // UDP/TLS/RTP/SAVPF 107 0 101" gives "107" at 2. trimmed() keeps the line's CR off the last
    // format. Without an audio line, value(2) is just empty.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^m=audio (.*)$"), QRegularExpression::MultilineOption).match(sdp);
    return m.captured(1).trimmed().split(QLatin1Char(' '));
}

// The two thresholds leave a gap on purpose wide enough for a fading tone: a level of -45 is
// neither silent nor a tone, so !hearsTone() does not mean silent().
bool silent(const GstMediaSession *s) {
    return s->receivedLevel() < -60.0;
}
bool hearsTone(const GstMediaSession *s) {
    return s->receivedLevel() > -30.0;
}

} // namespace

// Qt Test runs these slots in the order declared; a _data slot only supplies the rows for the test
// of the same name.
class TestMediaSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toneFlowsAndMuteSilencesIt();
    void toneFlowsWhateverTheWireDid_data();
    void toneFlowsWhateverTheWireDid();
    void echoCancellerKeepsAudioFlowing();
    void answersForeignOffer_data();
    void answersForeignOffer();
    void preparedAnswerWaitsForTheMicrophone();
    void refusesUnusableRemoteSdp_data();
    void refusesUnusableRemoteSdp();
    void refusesNegotiationOutOfTurn();
    void peerThatNeverAnswersIceFails();
    void unreachableStunDoesNotStallTheOffer_data();
    void unreachableStunDoesNotStallTheOffer();
    void silentStunHoldsTheSdpOnlyBriefly_data();
    void silentStunHoldsTheSdpOnlyBriefly();
    void answeringStunAddsServerReflexive();
    void closedWhileGatheringLeavesTheNextOffer_data();
    void closedWhileGatheringLeavesTheNextOffer();
    void brokenMicrophoneIsReported_data();
    void brokenMicrophoneIsReported();
    void microphoneAnswerHonoursContext();
    void closeReleasesEverything();
};

void TestMediaSession::toneFlowsAndMuteSilencesIt() {
    // a sends the default 440 tone and b sends 660.
    MediaTestPeer a, b(660.0);
    QVERIFY(a.start(loopbackConfig()));
    QVERIFY(b.start(loopbackConfig()));
    // Attached before the negotiation, since a remote stream may be announced at any point after
    // it starts.
    QSignalSpy failedA(a.session(), &MediaSession::failed);
    QSignalSpy failedB(b.session(), &MediaSession::failed);
    QSignalSpy remoteA(a.session(), &MediaSession::remoteStreamAdded);
    QSignalSpy remoteB(b.session(), &MediaSession::remoteStreamAdded);

    const Negotiated n = negotiate(a.session(), b.session());
    QVERIFY(!n.answer.isEmpty());
    a.session()->setRemoteAnswer(n.answer); // the 200 repeating the 183's answer changes nothing
    QCOMPARE(a.session()->localDescription(), n.offer);
    QCOMPARE(b.session()->localDescription(), n.answer);
    // SIP carries complete SDP: candidates in, a real port, no trickle.
    for (const QString &sdp : {n.offer, n.answer}) {
        QVERIFY2(sdp.contains(QLatin1String("a=candidate:")), qPrintable(sdp));
        QVERIFY(sdp.contains(QLatin1String("c=IN IP4 127.0.0.1\r\n")));
        // Port 9 is the placeholder of an SDP whose candidates are still to follow.
        QVERIFY(audioLine(sdp).value(0) != QLatin1String("9"));
        QVERIFY(!sdp.contains(QLatin1String("trickle")));
        QCOMPARE(sdp::audioDirection(sdp), QStringLiteral("sendrecv"));
    }
    // The offer leaves the DTLS role open and the answer takes the active one, so exactly one side
    // starts the handshake.
    QVERIFY(n.offer.contains(QLatin1String("a=setup:actpass")));
    QVERIFY(n.answer.contains(QLatin1String("a=setup:active")));
    QVERIFY(n.offer.contains(QLatin1String("telephone-event/8000")));

    // Both conditions are needed: buffers alone could carry silence, and the level alone would not
    // show a steady flow.
    QTRY_VERIFY_WITH_TIMEOUT(b.session()->receivedBuffers() > 20 && hearsTone(b.session()), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(a.session()->receivedBuffers() > 20 && hearsTone(a.session()), 20000);
    QCOMPARE(remoteA.count(), 1);
    QCOMPARE(remoteB.count(), 1);
    QVERIFY(b.session()->remoteStream());
    QCOMPARE(b.session()->remoteStream()->audioTracks().size(), 1);
    QVERIFY(b.session()->remoteStream()->audioTracks().first().enabled);

    a.session()->setMuted(true);
    QVERIFY(a.session()->isMuted());
    QVERIFY(!a.session()->localStream()->audioTracks().first().enabled);
    QTRY_VERIFY_WITH_TIMEOUT(silent(b.session()), 10000);
    // Muting one side leaves the other direction alone, and keeps the media flowing.
    const qint64 before = b.session()->receivedBuffers();
    // Muting sends silence rather than stopping the stream: more than 10 further buffers must
    // arrive although the level has dropped.
    QTRY_VERIFY(b.session()->receivedBuffers() > before + 10);
    QVERIFY(hearsTone(a.session()));

    a.session()->setMuted(false);
    QVERIFY(a.session()->localStream()->audioTracks().first().enabled);
    // Unmuting needs no new negotiation; the same session becomes audible again.
    QTRY_VERIFY_WITH_TIMEOUT(hearsTone(b.session()), 10000);

    QCOMPARE(failedA.count(), 0);
    QCOMPARE(failedB.count(), 0);
}

// SIP servers and gateways edit SDP on its way: they strip codecs from an offer and
// answer without a=mid or BUNDLE. Either way both directions must carry the tone.
void TestMediaSession::toneFlowsWhateverTheWireDid_data() {
    QTest::addColumn<QString>("offerFormats"); // empty: the offer as we wrote it
    QTest::addColumn<bool>("stripAnswerMids");
    QTest::addColumn<QString>("expectedPayload");
    // Formats 0 and 8 are the static numbers of PCMU and PCMA. With the list cut to "0 101", the
    // answer has to lead with 0.
    QTest::newRow("PCMU only") << "0 101" << false << "0";
    QTest::newRow("PCMA only") << "8 101" << false << "8";
    QTest::newRow("answer without mids") << "" << true << "111";
}

void TestMediaSession::toneFlowsWhateverTheWireDid() {
    QFETCH(QString, offerFormats);
    QFETCH(bool, stripAnswerMids);
    QFETCH(QString, expectedPayload);

    MediaTestPeer a, b(660.0);
    QVERIFY(a.start(loopbackConfig()));
    QVERIFY(b.start(loopbackConfig()));
    // The exchange is written out here instead of using negotiate(), because the SDP is changed
    // between the two ends.
    QSignalSpy offered(a.session(), &MediaSession::localDescriptionReady);
    QSignalSpy answered(b.session(), &MediaSession::localDescriptionReady);
    QSignalSpy failedA(a.session(), &MediaSession::failed);
    a.session()->createOffer();
    QVERIFY(offered.wait(10000));
    QString offer = offered.first().first().toString();
    // The first group keeps "m=audio <port> <proto>" and only the format list is replaced, up to
    // but not including the CR. The rtpmap lines of the removed codecs stay in the offer, so the
    // answerer must go by the m= line.
    if (!offerFormats.isEmpty())
        offer.replace(QRegularExpression(QStringLiteral("(m=audio \\d+ \\S+) [^\r\n]*")),
                      QStringLiteral("\\1 ") + offerFormats);
    // b answers the edited text while a still holds the offer it wrote, as when a server changes
    // SDP on the way.
    b.session()->createAnswer(offer);
    QVERIFY(answered.wait(10000));
    QString answer = answered.first().first().toString();
    QCOMPARE(audioLine(answer).value(2), expectedPayload);
    // Each match takes its CRLF along, so no blank line is left in the answer. a must then pair
    // the audio section with its own without a mid.
    if (stripAnswerMids)
        answer.remove(QRegularExpression(QStringLiteral("a=(mid|group):[^\r\n]*\r\n")));
    a.session()->setRemoteAnswer(answer);

    QTRY_VERIFY_WITH_TIMEOUT(b.session()->receivedBuffers() > 20 && hearsTone(b.session()), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(a.session()->receivedBuffers() > 20 && hearsTone(a.session()), 20000);
    QCOMPARE(failedA.count(), 0);
}

void TestMediaSession::echoCancellerKeepsAudioFlowing() {
    // The system devices run through webrtcdsp and its echo probe; the tone stands in
    // for the microphone here. Noise suppression may soften a steady tone, so only
    // the flow is checked.
    MediaTestPeer toneA, toneB;
    // A missing plugin fails the test instead of skipping it, since without it the path under test
    // would not run.
    QVERIFY2(devices::hasElement("webrtcdsp"), "webrtcdsp is not installed (gstreamer1.0-plugins-bad)");
    QVERIFY(toneA.start(loopbackConfig()));
    QVERIFY(toneB.start(loopbackConfig()));
    const GstMediaSession::Devices devices{true, true};
    // The peers serve only as sources of microphones here; their own sessions are never
    // negotiated. These sessions are built directly to pass the device flags, which MediaTestPeer
    // does not offer. They are declared after the peers and so are destroyed before them.
    GstMediaSession a(std::dynamic_pointer_cast<AudioStream>(toneA.microphone), loopbackConfig(), devices);
    GstMediaSession b(std::dynamic_pointer_cast<AudioStream>(toneB.microphone), loopbackConfig(), devices);
    QSignalSpy failedA(&a, &MediaSession::failed);
    QSignalSpy failedB(&b, &MediaSession::failed);
    QVERIFY(!negotiate(&a, &b).answer.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(a.receivedBuffers() > 20 && b.receivedBuffers() > 20, 20000);
    QCOMPARE(failedA.count() + failedB.count(), 0);
}

void TestMediaSession::answersForeignOffer_data() {
    QTest::addColumn<QString>("offer");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("telephoneEvent"); // empty: the answer carries none

    // Dynamic numbers belong to the offerer: it calls opus 107, so the answer must say 107 too and
    // not a number of our own.
    QTest::newRow("opus at 107") << gatewayOffer(QStringLiteral("107 0 101"),
                                                 QStringLiteral("a=rtpmap:107 opus/48000/2\r\n"
                                                                "a=fmtp:107 minptime=10;useinbandfec=1\r\n"
                                                                "a=rtpmap:0 PCMU/8000\r\n"
                                                                "a=rtpmap:101 telephone-event/48000\r\n"))
                                 << "107"
                                 << "101";
    // There is no rtpmap for 0, which is legal for a static number, so the codec must be known
    // from the number alone.
    QTest::newRow("PCMU by its static number")
        << gatewayOffer(QStringLiteral("0 96"), QStringLiteral("a=rtpmap:96 telephone-event/8000\r\n")) << "0"
        << "96";
    // 18 leads the list but cannot be used, so the answer has to move on to 8 instead of refusing
    // the call.
    QTest::newRow("unknown codec first, then PCMA")
        << gatewayOffer(QStringLiteral("18 8"), QStringLiteral("a=rtpmap:18 G729/8000\r\n")) << "8"
        << "";
}

void TestMediaSession::answersForeignOffer() {
    QFETCH(QString, offer);
    QFETCH(QString, payload);
    QFETCH(QString, telephoneEvent);

    MediaTestPeer peer;
    QVERIFY(peer.start(loopbackConfig()));
    QSignalSpy answered(peer.session(), &MediaSession::localDescriptionReady);
    QSignalSpy failed(peer.session(), &MediaSession::failed);
    peer.session()->createAnswer(offer);
    // On a timeout the first failure's text becomes the message; value() yields an empty one if
    // the session reported nothing.
    QVERIFY2(answered.wait(10000), qPrintable(failed.value(0).value(0).toString()));

    const QString answer = answered.first().first().toString();
    QCOMPARE(sdp::audioDirection(answer), QStringLiteral("sendrecv"));
    const QStringList m = audioLine(answer);
    QCOMPARE(m.value(2), payload);
    // One comparison covers both kinds of row: a named event number must be in the list, and a row
    // without one passes because the list has no empty entry.
    QCOMPARE(m.contains(telephoneEvent), !telephoneEvent.isEmpty());
    // The offer had no a=mid, yet the answer must supply one.
    QVERIFY(answer.contains(QLatin1String("a=mid:")));
    QVERIFY(answer.contains(QLatin1String("a=setup:active")));
    QVERIFY(answer.contains(QLatin1String("a=candidate:")));
    QCOMPARE(failed.count(), 0);
}

void TestMediaSession::preparedAnswerWaitsForTheMicrophone() {
    MediaTestPeer caller(440.0), callee(880.0);
    QVERIFY(caller.start(loopbackConfig()));
    QVERIFY(callee.start(loopbackConfig())); // for its microphone
    // No microphone yet, as while a call rings. made owns the session and ringing only points at
    // it.
    std::unique_ptr<MediaSession> made = callee.engine.createSession(nullptr, loopbackConfig());
    auto *ringing = static_cast<GstMediaSession *>(made.get());
    QSignalSpy offered(caller.session(), &MediaSession::localDescriptionReady);
    QSignalSpy answered(ringing, &MediaSession::localDescriptionReady);
    QSignalSpy failed(ringing, &MediaSession::failed);
    caller.session()->createOffer();
    QVERIFY(offered.wait(10000));
    const QString offer = offered.first().first().toString();
    QVERIFY(offer.contains(QLatin1String("a=candidate:")));

    // Yields the complete answer with its candidates while no microphone is attached;
    // sendPreparedAnswer() later supplies the stream and lets the media start.
    ringing->prepareAnswer(offer);
    QVERIFY2(answered.wait(10000), qPrintable(failed.value(0).value(0).toString()));
    const QString answer = answered.first().first().toString();
    QCOMPARE(sdp::audioDirection(answer), QStringLiteral("sendrecv"));
    QVERIFY(answer.contains(QLatin1String("a=candidate:")));
    // Ringing, with the caller's candidates held back: nothing flows either way.
    QTest::qWait(500);
    // A pause of 500 ms first, because on loopback a connection made too early would show up as
    // buffers by then.
    QCOMPARE(ringing->receivedBuffers(), 0);
    QCOMPARE(caller.session()->receivedBuffers(), 0);

    // Answered: the microphone goes out and the caller gets the answer, as with the 200.
    ringing->sendPreparedAnswer(callee.microphone);
    QCOMPARE(ringing->localStream(), callee.microphone);
    // The caller learns the answer only now, so until this point it could not have connected
    // either.
    caller.session()->setRemoteAnswer(answer);
    QTRY_VERIFY_WITH_TIMEOUT(hearsTone(ringing) && hearsTone(caller.session()), 20000);
    QCOMPARE(failed.count(), 0);

    // Once only.
    ringing->sendPreparedAnswer(callee.microphone);
    // Compared without waiting: the second call must report its refusal before it returns.
    QCOMPARE(failed.count(), 1);
    // Closed by hand while the objects still exist, so the check below shows that close() itself
    // releases the pipelines, not the destructors.
    ringing->close();
    caller.close();
    callee.close();
    QTRY_COMPARE_WITH_TIMEOUT(livePipelines(), 0, 10000);
}

void TestMediaSession::refusesUnusableRemoteSdp_data() {
    QTest::addColumn<QString>("offer");
    // Each row is unusable for another reason: the text is no SDP, the only codec is unknown, or
    // the audio section is turned down. In the last, PCMU would do; port 0 is what marks the
    // section as rejected.
    QTest::newRow("not SDP") << QStringLiteral("SIP/2.0 200 OK\r\n\r\n");
    QTest::newRow("no codec we speak")
        << gatewayOffer(QStringLiteral("18"), QStringLiteral("a=rtpmap:18 G729/8000\r\n"));
    QTest::newRow("audio rejected") << gatewayOffer(QStringLiteral("0"), QString())
                                           .replace(QLatin1String("m=audio 40000"),
                                                    QLatin1String("m=audio 0"));
}

void TestMediaSession::refusesUnusableRemoteSdp() {
    QFETCH(QString, offer);
    MediaTestPeer peer;
    QVERIFY(peer.start(loopbackConfig()));
    QSignalSpy failed(peer.session(), &MediaSession::failed);
    QSignalSpy answered(peer.session(), &MediaSession::localDescriptionReady);
    peer.session()->createAnswer(offer);
    // Exactly one failure and no answer: the caller must not hear of the same refusal twice, nor
    // get a description to send.
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(answered.count(), 0);
}

void TestMediaSession::refusesNegotiationOutOfTurn() {
    MediaTestPeer peer;
    QVERIFY(peer.start(loopbackConfig()));
    QSignalSpy failed(peer.session(), &MediaSession::failed);
    // An answer before any offer of ours is a peer's mistake, not something to apply.
    peer.session()->setRemoteAnswer(gatewayOffer(QStringLiteral("0"), QString()));
    // The text is an ordinary description, so it is the missing offer that makes the session
    // refuse it.
    QTRY_COMPARE(failed.count(), 1);
}

void TestMediaSession::peerThatNeverAnswersIceFails() {
    // Nothing listens at the gateway's candidate, so every connectivity check fails.
    MediaTestPeer peer;
    QVERIFY(peer.start(loopbackConfig()));
    QSignalSpy failed(peer.session(), &MediaSession::failed);
    QSignalSpy answered(peer.session(), &MediaSession::localDescriptionReady);
    peer.session()->createAnswer(gatewayOffer(QStringLiteral("0"), QString()));
    // The answer still comes: describing our side does not depend on reaching the other.
    QVERIFY(answered.wait(10000));
    // A long deadline, because ICE repeats its checks for some time before it gives up. The
    // failure must then be reported once.
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 60000);
    QCOMPARE(peer.session()->receivedBuffers(), 0);
}

void TestMediaSession::unreachableStunDoesNotStallTheOffer_data() {
    QTest::addColumn<QString>("server");
    // The address lies in a range reserved for documentation and .invalid is a reserved name, so
    // neither row depends on a real server. One fails by silence, the other at name lookup.
    QTest::newRow("silent address") << "stun:192.0.2.1:19302";
    QTest::newRow("name that does not resolve") << "stun:stun.invalid:19302";
}

void TestMediaSession::unreachableStunDoesNotStallTheOffer() {
    QFETCH(QString, server);
    MediaConfig config = loopbackConfig();
    config.iceServers = {server, QStringLiteral("stun:192.0.2.2:19302")};
    // One second for gathering against ten for the wait below: the offer must leave with its host
    // candidates and not wait for the servers.
    config.gatherTimeoutMs = 1000;
    MediaTestPeer peer;
    QVERIFY(peer.start(config));
    QSignalSpy offered(peer.session(), &MediaSession::localDescriptionReady);
    peer.session()->createOffer();
    QVERIFY(offered.wait(10000));
    QVERIFY(offered.first().first().toString().contains(QLatin1String("typ host")));
}

void TestMediaSession::silentStunHoldsTheSdpOnlyBriefly_data() {
    QTest::addColumn<bool>("offering");
    QTest::newRow("offer") << true;
    QTest::newRow("answer") << false;
}

void TestMediaSession::silentStunHoldsTheSdpOnlyBriefly() {
    QFETCH(bool, offering);
    StunStandIn stun(StunStandIn::Mode::Silent);
    QVERIFY(stun.start());
    MediaConfig config = loopbackConfig();
    config.iceServers = {QStringLiteral("stun:%1:19302").arg(stun.host())};
    // Ten minutes takes the overall limit out of play, so only gatherAfterHostMs, 200 ms after the
    // host candidates, can release the SDP early.
    config.gatherTimeoutMs = 600000;
    config.gatherAfterHostMs = 200;
    // The same session without the bound waits until ICE itself gives up on the server.
    MediaConfig unbounded = config;
    unbounded.gatherAfterHostMs = 600000;
    MediaTestPeer bounded, waiting;
    QVERIFY(bounded.start(config));
    QVERIFY(waiting.start(unbounded));
    // Records who finished first. Both sessions start together against the same server, so the
    // order shows the effect of the bound without measuring time.
    QList<QString> order;
    QString sdp;
    connect(bounded.session(), &MediaSession::localDescriptionReady, this, [&](const QString &text) {
        order << QStringLiteral("bounded");
        sdp = text;
    });
    connect(waiting.session(), &MediaSession::localDescriptionReady, this,
            [&](const QString &) { order << QStringLiteral("waiting"); });
    for (MediaTestPeer *peer : {&bounded, &waiting}) {
        if (offering)
            peer->session()->createOffer();
        else
            peer->session()->createAnswer(gatewayOffer(QStringLiteral("0"), QString()));
    }
    // Waits for both: the unbounded session must finish as well, once ICE stops asking the server.
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 2, 30000);
    QCOMPARE(order, QList<QString>({QStringLiteral("bounded"), QStringLiteral("waiting")}));
    QVERIFY(sdp.contains(QLatin1String(" typ host")));
    // The server never replied, so no server-reflexive candidate can be in the text.
    QVERIFY(!sdp.contains(QLatin1String(" typ srflx")));
    QVERIFY(stun.requests() >= 2); // each session asked
    QCOMPARE(stun.answers(), 0);
}

void TestMediaSession::answeringStunAddsServerReflexive() {
    StunStandIn stun(StunStandIn::Mode::Answer);
    QVERIFY(stun.start());
    MediaConfig config = loopbackConfig();
    config.iceServers = {QStringLiteral("stun:%1:19302").arg(stun.host())};
    MediaTestPeer a, b;
    QVERIFY(a.start(config));
    // b has no STUN server, so a mapped address in the exchange can only stem from a.
    QVERIFY(b.start(loopbackConfig()));
    QSignalSpy remoteB(b.session(), &MediaSession::remoteStreamAdded);
    const Negotiated n = negotiate(a.session(), b.session());
    QVERIFY(!n.offer.isEmpty());
    QVERIFY(stun.answers() >= 1);
    // The reflexive candidate carries the mapped address and names, as raddr, the loopback address
    // it was gathered from.
    QVERIFY2(n.offer.contains(QStringLiteral(" %1 ").arg(stun.mappedAddress.toString())) &&
                 n.offer.contains(QLatin1String(" typ srflx raddr 127.0.0.1 ")),
             qPrintable(n.offer));
    // The mapped address is the default one a peer without ICE would send to; ICE still finds
    // the host pair, and the tone flows.
    QVERIFY(n.offer.contains(QStringLiteral("c=IN IP4 %1").arg(stun.mappedAddress.toString())));
    QTRY_VERIFY_WITH_TIMEOUT(b.session()->receivedBuffers() > 20, 15000);
}

void TestMediaSession::closedWhileGatheringLeavesTheNextOffer_data() {
    QTest::addColumn<bool>("untilStunAsked");
    QTest::newRow("closed as the offer is asked for") << false;
    QTest::newRow("closed once STUN was asked") << true;
}

// A teacher who hangs up while the offer gathers, and calls again at once: the next session's
// offer is bounded as every other one, whatever the first left behind.
void TestMediaSession::closedWhileGatheringLeavesTheNextOffer() {
    QFETCH(bool, untilStunAsked);
    StunStandIn stun(StunStandIn::Mode::Silent);
    QVERIFY(stun.start());
    MediaConfig config = loopbackConfig();
    config.iceServers = {QStringLiteral("stun:%1:19302").arg(stun.host())};
    // With both limits at ten minutes the first session is certain to be still gathering when it
    // is closed.
    config.gatherTimeoutMs = 600000;
    config.gatherAfterHostMs = 600000;
    {
        MediaTestPeer first;
        QVERIFY(first.start(config));
        QSignalSpy offered(first.session(), &MediaSession::localDescriptionReady);
        first.session()->createOffer();
        // One row closes straight after createOffer(), before the event loop runs again; the other
        // first lets a STUN request go out, so gathering is under way.
        if (untilStunAsked)
            QTRY_VERIFY_WITH_TIMEOUT(stun.requests() > 0, 15000);
        first.close();
        // No offer may have come out, neither earlier nor from close() itself.
        QCOMPARE(offered.count(), 0);
    }
    // Only the bound after the host candidates is shortened; the overall limit stays at ten
    // minutes. An offer within 20 seconds therefore shows that this bound works in the second
    // session.
    config.gatherAfterHostMs = 200;
    MediaTestPeer next;
    QVERIFY(next.start(config));
    QSignalSpy offered(next.session(), &MediaSession::localDescriptionReady);
    QSignalSpy failed(next.session(), &MediaSession::failed);
    next.session()->createOffer();
    // Ends on either outcome, so a failure shows at the next line at once and not as a timeout.
    QTRY_VERIFY_WITH_TIMEOUT(offered.count() + failed.count() > 0, 20000);
    QCOMPARE(failed.count(), 0);
    QVERIFY(offered.first().first().toString().contains(QLatin1String(" typ host")));
}

void TestMediaSession::brokenMicrophoneIsReported_data() {
    QTest::addColumn<QString>("source");
    // The rows break at different stages: on opening, by ending without data, by staying silent,
    // and when the description is turned into elements.
    QTest::newRow("device that cannot open") << "filesrc location=/nonexistent/marvik.wav ! wavparse";
    QTest::newRow("source that ends at once") << "audiotestsrc num-buffers=0";
    // identity drops every buffer here, so there is neither data nor an error, and only
    // microphoneTimeoutMs can end the wait.
    QTest::newRow("source that never delivers")
        << "audiotestsrc is-live=true ! identity drop-probability=1.0";
    QTest::newRow("element that does not exist") << "marviknosuchsource";
}

void TestMediaSession::brokenMicrophoneIsReported() {
    QFETCH(QString, source);
    GstMediaEngine::Options options;
    options.sourceDescription = source;
    options.microphoneTimeoutMs = 500;
    GstMediaEngine engine(options);

    QObject context;
    int calls = 0;
    // Starts out non-null, so the !stream check below proves that the callback really handed over
    // a null stream.
    MediaStreamPtr stream = std::make_shared<AudioStream>(QStringLiteral("placeholder"));
    QString error;
    // -1 is no possible count, so a callback that never ran cannot pass for a released device.
    int pipelinesAtAnswer = -1;
    engine.openMicrophone(&context, [&](MediaStreamPtr s, const QString &e) {
        ++calls;
        stream = s;
        error = e;
        pipelinesAtAnswer = livePipelines();
    });
    QCOMPARE(calls, 0); // never from inside the call
    QTRY_COMPARE(calls, 1);
    QVERIFY(!stream);
    QVERIFY(!error.isEmpty());
    QCOMPARE(pipelinesAtAnswer, 0); // the device is released before anyone hears of it
    // Longer than the 500 ms microphone timeout: a timer left running after an earlier error would
    // show as a second call.
    QTest::qWait(600);
    QCOMPARE(calls, 1);
    QTRY_COMPARE(livePipelines(), 0);
}

void TestMediaSession::microphoneAnswerHonoursContext() {
    MediaTestPeer peer;
    bool called = false;
    {
        // The context is gone before the event loop runs, so the answer has nobody to go to and
        // must be dropped.
        QObject context;
        peer.engine.openMicrophone(&context, [&](MediaStreamPtr, const QString &) { called = true; });
    }
    QTest::qWait(500);
    QVERIFY(!called);

    auto context = std::make_unique<QObject>();
    MediaStreamPtr stream;
    // The same engine is asked again: the abandoned request must not keep it from opening a
    // microphone.
    peer.engine.openMicrophone(context.get(), [&](MediaStreamPtr s, const QString &) { stream = s; });
    QTRY_VERIFY(stream);
    QCOMPARE(stream->audioTracks().size(), 1);
    QVERIFY(stream->audioTracks().first().enabled);
    // stream is still held here, so the pipeline used to open the microphone must not live as long
    // as the stream does.
    QTRY_COMPARE(livePipelines(), 0);
}

void TestMediaSession::closeReleasesEverything() {
    // A first call warms GStreamer's process-wide threads (its thread pools, the
    // DTLS and ICE machinery); a second one must give back everything it took.
    const auto call = [] {
        MediaTestPeer a, b;
        QVERIFY(a.start(loopbackConfig()));
        QVERIFY(b.start(loopbackConfig()));
        QVERIFY(!negotiate(a.session(), b.session()).answer.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(b.session()->receivedBuffers() > 10, 20000);
        // Attached just before close() and read right after it, with no event loop in between:
        // closing must not itself emit an offer or a failure.
        QSignalSpy afterClose(a.session(), &MediaSession::localDescriptionReady);
        QSignalSpy failedAfterClose(a.session(), &MediaSession::failed);
        a.close();
        b.close();
        QCOMPARE(afterClose.count() + failedAfterClose.count(), 0);
    };
    call();
    // A failed check inside the lambda returns only from the lambda, so the test has to ask for
    // the result and stop by itself.
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(livePipelines(), 0, 10000);
    // Taken only when no pipeline is left, so the baseline holds no threads of the first call that
    // are still winding down with one.
    const int warm = threadCount();
    call();
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(livePipelines(), 0, 10000);
    // Polled, since threads may end a little after their pipeline. The limit is the warm count
    // itself: one thread more per call would add up in a long-running program.
    QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= warm, 20000);

    // Deleting a session while webrtcbin still works on its offer reaches nothing.
    {
        MediaTestPeer peer;
        QVERIFY(peer.start(loopbackConfig()));
        peer.session()->createOffer();
        peer.close();
        // Gives a late reply to the offer time to arrive after the session is gone; it must find
        // nothing to act on.
        QTest::qWait(300);
    }
    QTRY_COMPARE_WITH_TIMEOUT(livePipelines(), 0, 10000);
}

// These tests need an event loop but no widgets, so they run without a display.
QTEST_GUILESS_MAIN(TestMediaSession)
#include "tst_media_session.moc"
