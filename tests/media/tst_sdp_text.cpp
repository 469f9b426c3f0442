/*
 * Checks the text functions in the sdp namespace by feeding them small session descriptions and
 * comparing the returned text or fields. Several tests are table driven: Qt Test calls the slot
 * ending in _data to fill the rows, then runs the slot of the same name once per row, which reads
 * the columns back by name. Column names and types therefore have to agree between the two. The
 * tests share just the constant kLocal and the helper lines(), so each can run alone.
 */
#include "media/sdp_text.h"

#include <QTest>

using namespace marvik::media;

namespace {

// Joins the lines with CRLF and adds one after the last, so the text ends like a full description.
// Expected results are built with it too, which makes whole-text comparisons sensitive to line
// endings and line order.
QString lines(std::initializer_list<const char *> l) {
    QStringList text;
    for (const char *line : l)
        text << QString::fromUtf8(line);
    return text.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

// What webrtcbin writes before gathering: port 9, 0.0.0.0, trickle.
const QString kLocal =
    lines({"v=0", "o=- 1 0 IN IP4 0.0.0.0", "s=-", "t=0 0", "a=ice-options:trickle", "a=group:BUNDLE audio0",
           "m=audio 9 UDP/TLS/RTP/SAVPF 111 101", "c=IN IP4 0.0.0.0", "a=rtpmap:111 OPUS/48000/2",
           "a=rtpmap:101 TELEPHONE-EVENT/8000", "a=mid:audio0"});

} // namespace

// Qt Test finds the tests through the meta-object, so a new test has to be declared under private
// Q_SLOTS; a plain member function would compile but not run.
class TestSdpText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void prepareRemoteGivesMidsAndInheritedAttributes();
    void answerTakesTheMidsOfOurOffer();
    void prepareRemoteRefuses_data();
    void prepareRemoteRefuses();
    void chooseCodec_data();
    void chooseCodec();
    void completeLocal_data();
    void completeLocal();
    void completeLocalKeepsCandidatesOnce();
    void answerGetsTelephoneEvent();
    void heldCandidatesLeaveTheOfferAndKeepTheirSection();
    void codecParameters_data();
    void codecParameters();
    void reofferAnswer_data();
    void reofferAnswer();
};

// The input uses bare LF and the result must use CRLF. Session-level ICE and fingerprint lines are
// copied into each media section that lacks them. The audio section has its own ice-ufrag, so it
// keeps "own" and takes over just the password and the fingerprint.
void TestSdpText::prepareRemoteGivesMidsAndInheritedAttributes() {
    const QString remote = QStringLiteral("v=0\no=x 1 1 IN IP4 10.0.0.1\ns=-\nt=0 0\n"
                                          "a=ice-ufrag:abcd\na=ice-pwd:secretsecretsecretsecret\n"
                                          "a=fingerprint:sha-256 AA:BB\n"
                                          "m=audio 4000 UDP/TLS/RTP/SAVPF 0\na=ice-ufrag:own\n"
                                          "m=video 0 UDP/TLS/RTP/SAVPF 96\na=mid:0\n");
    const sdp::Prepared p = sdp::prepareRemote(remote);
    QVERIFY(p.error.isEmpty());
    // The mid "0" is taken by the video section, so the audio section gets "1".
    QVERIFY2(p.sdp.contains(
                 QLatin1String("m=audio 4000 UDP/TLS/RTP/SAVPF 0\r\na=ice-ufrag:own\r\na=mid:1\r\n"
                               "a=ice-pwd:secretsecretsecretsecret\r\na=fingerprint:sha-256 AA:BB\r\n")),
             qPrintable(p.sdp));
    // A third match would mean that the audio section had received the session's ufrag next to its
    // own.
    QCOMPARE(p.sdp.count(QLatin1String("a=ice-ufrag:abcd")), 2); // session line and the video section
    QVERIFY(!p.sdp.contains(QLatin1String("\n\n")));
    QVERIFY(p.sdp.endsWith(QLatin1String("\r\n")));
}

// With our offer as second argument the mid comes from that offer, here "audio0", instead of being
// a newly picked number. It goes after the lines the section already has.
void TestSdpText::answerTakesTheMidsOfOurOffer() {
    const QString answer = lines({"v=0", "s=-", "m=audio 5000 RTP/SAVPF 111", "a=sendrecv"});
    QVERIFY(sdp::prepareRemote(answer, kLocal).sdp.contains(QLatin1String("a=sendrecv\r\na=mid:audio0\r\n")));
}

// Each row lacks a usable audio section for a different reason: no text, no SDP, no audio m-line,
// port 0, or an m-line without payload numbers.
void TestSdpText::prepareRemoteRefuses_data() {
    QTest::addColumn<QString>("remote");
    QTest::newRow("empty") << QString();
    QTest::newRow("not SDP") << QStringLiteral("hello\r\n");
    QTest::newRow("video only") << lines({"v=0", "s=-", "m=video 4000 RTP/AVP 96"});
    QTest::newRow("audio rejected") << lines({"v=0", "s=-", "m=audio 0 RTP/AVP 0"});
    QTest::newRow("audio without formats") << lines({"v=0", "s=-", "m=audio 4000 RTP/AVP"});
}

void TestSdpText::prepareRemoteRefuses() {
    QFETCH(QString, remote);
    // Just the presence of an error is checked, so its wording can change freely.
    QVERIFY(!sdp::prepareRemote(remote).error.isEmpty());
}

void TestSdpText::chooseCodec_data() {
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("encoding"); // empty: nothing usable
    QTest::addColumn<int>("payload");
    // -1 stands for no telephone-event payload that fits the chosen codec.
    QTest::addColumn<int>("telephoneEvent");

    // Opus runs at 48000 here, so event 102 is taken although 101 comes earlier in the list. The
    // encoding is reported in upper case whatever the peer wrote.
    QTest::newRow("opus at 107, event at its rate")
        << lines({"v=0", "m=audio 1 RTP/SAVPF 107 0 101 102", "a=rtpmap:107 opus/48000/2",
                  "a=rtpmap:101 telephone-event/8000", "a=rtpmap:102 telephone-event/48000"})
        << "OPUS" << 107 << 102;
    // Payload 8 has no rtpmap and is still known as PCMA, because RTP/AVP assigns that number
    // statically. It precedes 111 in the m-line, so Opus loses.
    QTest::newRow("peer's order wins")
        << lines({"v=0", "m=audio 1 RTP/AVP 8 111", "a=rtpmap:111 OPUS/48000/2"}) << "PCMA" << 8 << -1;
    QTest::newRow("static PCMU without rtpmap, event at 8000")
        << lines({"v=0", "m=audio 1 RTP/AVP 0 101", "a=rtpmap:101 telephone-event/8000"}) << "PCMU" << 0
        << 101;
    // The name alone is not enough: opus/16000 is passed over and the search goes on to payload 8.
    QTest::newRow("opus at the wrong rate is not opus")
        << lines({"v=0", "m=audio 1 RTP/AVP 96 8", "a=rtpmap:96 opus/16000"}) << "PCMA" << 8 << -1;
    QTest::newRow("only codecs we lack")
        << lines({"v=0", "m=audio 1 RTP/AVP 18 9", "a=rtpmap:18 G729/8000"}) << "" << -1 << -1;
    // Port 0 marks a rejected section, so its payload 0 is skipped and the codec comes from the
    // second audio section.
    QTest::newRow("rejected audio, then a usable one")
        << lines({"v=0", "m=audio 0 RTP/AVP 0", "m=audio 2 RTP/AVP 8"}) << "PCMA" << 8 << -1;
}

void TestSdpText::chooseCodec() {
    QFETCH(QString, remote);
    QFETCH(QString, encoding);
    QFETCH(int, payload);
    QFETCH(int, telephoneEvent);
    const auto codec = sdp::chooseCodec(remote);
    // An empty expected name means no codec at all. The test has to stop there, since the optional
    // must not be dereferenced when it holds nothing.
    QCOMPARE(codec.has_value(), !encoding.isEmpty());
    if (!codec)
        return;
    QCOMPARE(codec->encoding, encoding);
    QCOMPARE(codec->payload, payload);
    QCOMPARE(codec->telephoneEventPayload, telephoneEvent);
}

// The candidates are written into the section, and one of them also supplies the port of the
// m-line and the address of the c-line. The rows differ in which candidate, if any, becomes that
// default.
void TestSdpText::completeLocal_data() {
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<QString>("mLine");
    QTest::addColumn<QString>("cLine");

    QTest::newRow("host")
        << QStringList{QStringLiteral("candidate:1 1 UDP 2015363327 192.168.1.5 50000 typ host"),
                       QStringLiteral("candidate:2 1 TCP 1015021823 192.168.1.5 9 typ host tcptype active")}
        << "m=audio 50000 UDP/TLS/RTP/SAVPF 111 101"
        << "c=IN IP4 192.168.1.5";
    // The server-reflexive candidate wins although its priority number is lower (1678769919
    // against 2015363327), so the type decides here. Port and address are its own, not the raddr
    // and rport behind them.
    QTest::newRow("server-reflexive beats host")
        << QStringList{QStringLiteral("candidate:1 1 UDP 2015363327 192.168.1.5 50000 typ host"),
                       QStringLiteral(
                           "candidate:3 1 UDP 1678769919 203.0.113.7 61000 typ srflx raddr 192.168.1.5 rport "
                           "50000")}
        << "m=audio 61000 UDP/TLS/RTP/SAVPF 111 101"
        << "c=IN IP4 203.0.113.7";
    // The address family in the c-line has to change from IP4 to IP6 along with the address.
    QTest::newRow("IPv6 host") << QStringList{QStringLiteral(
                                      "candidate:4 1 UDP 2015363327 2001:db8::5 50002 typ host")}
                               << "m=audio 50002 UDP/TLS/RTP/SAVPF 111 101"
                               << "c=IN IP6 2001:db8::5";
    QTest::newRow("RTCP component and TCP are no default")
        << QStringList{QStringLiteral("candidate:1 2 UDP 2015363326 192.168.1.5 50001 typ host"),
                       QStringLiteral("candidate:2 1 TCP 1015021823 192.168.1.5 9 typ host tcptype active")}
        << "m=audio 9 UDP/TLS/RTP/SAVPF 111 101"
        << "c=IN IP4 0.0.0.0";
    QTest::newRow("nothing gathered") << QStringList{} << "m=audio 9 UDP/TLS/RTP/SAVPF 111 101"
                                      << "c=IN IP4 0.0.0.0";
}

void TestSdpText::completeLocal() {
    QFETCH(QStringList, candidates);
    QFETCH(QString, mLine);
    QFETCH(QString, cLine);
    QList<sdp::Candidate> list;
    for (const QString &c : candidates)
        list.append({0, c});
    const QString out = sdp::completeLocal(kLocal, list);
    // Checking both lines as one string also proves that the c-line directly follows the m-line.
    QVERIFY2(out.contains(mLine + QLatin1String("\r\n") + cLine + QLatin1String("\r\n")), qPrintable(out));
    QCOMPARE(out.count(QLatin1String("a=candidate:")), candidates.size());
    QVERIFY(!out.contains(QLatin1String("trickle")));
    // kLocal spells the codec names in upper case, and the result has to carry them in lower case.
    QVERIFY(out.contains(QLatin1String("a=rtpmap:111 opus/48000/2\r\n")));
    // kLocal has no fmtp line for payload 101. It is added right after the rtpmap, with events 0
    // to 16.
    QVERIFY(out.contains(QLatin1String("a=rtpmap:101 telephone-event/8000\r\na=fmtp:101 0-16\r\n")));
}

void TestSdpText::completeLocalKeepsCandidatesOnce() {
    // webrtcbin may already have written a candidate it also reported; other ICE
    // options than trickle stay.
    QString local = kLocal;
    local.replace(QLatin1String("a=ice-options:trickle"),
                  QLatin1String("a=ice-options:trickle renomination"));
    // The audio section comes last in kLocal, so lines appended to the text belong to it.
    local +=
        QLatin1String("a=candidate:1 1 UDP 2015363327 10.1.1.1 5000 typ host\r\na=end-of-candidates\r\n");
    const QString out = sdp::completeLocal(
        local, {{0, QStringLiteral("candidate:1 1 UDP 2015363327 10.1.1.1 5000 typ host")},
                {1, QStringLiteral("candidate:9 1 UDP 2015363327 10.9.9.9 5009 typ host")}});
    QCOMPARE(out.count(QLatin1String("a=candidate:")), 1);
    QVERIFY(!out.contains(QLatin1String("10.9.9.9"))); // no such m-line
    QVERIFY(out.contains(QLatin1String("a=ice-options:renomination\r\n")));
    QVERIFY(!out.contains(QLatin1String("end-of-candidates")));
    QVERIFY(out.endsWith(QLatin1String("typ host\r\n")));
}

// The event payload 97 joins the end of the m-line. Its rtpmap uses the codec's rate, 48000, and
// its two lines go behind the codec's own fmtp and before the direction.
void TestSdpText::answerGetsTelephoneEvent() {
    const QString answer = lines({"v=0", "m=audio 5000 UDP/TLS/RTP/SAVPF 107", "a=rtpmap:107 opus/48000/2",
                                  "a=fmtp:107 minptime=10", "a=sendrecv"});
    const QString out = sdp::withTelephoneEvent(answer, {QStringLiteral("OPUS"), 107, 48000, 2, 97});
    QCOMPARE(out, lines({"v=0", "m=audio 5000 UDP/TLS/RTP/SAVPF 107 97", "a=rtpmap:107 opus/48000/2",
                         "a=fmtp:107 minptime=10", "a=rtpmap:97 telephone-event/48000", "a=fmtp:97 0-16",
                         "a=sendrecv"}));
    // A second pass changes nothing, because the payload is already listed.
    QCOMPARE(sdp::withTelephoneEvent(out, {QStringLiteral("OPUS"), 107, 48000, 2, 97}), out);
    // With -1 as event payload the answer comes back untouched.
    QCOMPARE(sdp::withTelephoneEvent(answer, {QStringLiteral("OPUS"), 107, 48000, 2, -1}), answer);
}

// Candidates are cut out of the text and returned with the index of their m-line, counted from 0
// and including the rejected video section. The end-of-candidates line goes too, but is not
// returned as a candidate.
void TestSdpText::heldCandidatesLeaveTheOfferAndKeepTheirSection() {
    const QString remote =
        lines({"v=0", "o=x 1 1 IN IP4 10.0.0.1", "s=-", "t=0 0", "m=audio 4000 RTP/SAVPF 0", "a=mid:0",
               "a=candidate:1 1 UDP 2122 10.0.0.1 4000 typ host",
               "a=candidate:2 1 UDP 1686 203.0.113.9 4100 typ srflx raddr 10.0.0.1 rport 4000",
               "a=end-of-candidates", "a=sendrecv", "m=video 0 RTP/SAVPF 96", "a=mid:1",
               "a=candidate:3 1 UDP 2122 10.0.0.1 4002 typ host"});
    const sdp::HeldCandidates held = sdp::holdCandidates(remote);
    QCOMPARE(held.sdp, lines({"v=0", "o=x 1 1 IN IP4 10.0.0.1", "s=-", "t=0 0", "m=audio 4000 RTP/SAVPF 0",
                              "a=mid:0", "a=sendrecv", "m=video 0 RTP/SAVPF 96", "a=mid:1"}));
    // QCOMPARE leaves the function on failure, so this size check has to come before the indexed
    // reads.
    QCOMPARE(held.candidates.size(), 3);
    QCOMPARE(held.candidates[0].mline, 0);
    // The stored attribute has no "a=" in front, the same form that completeLocal takes.
    QCOMPARE(held.candidates[0].attribute, QStringLiteral("candidate:1 1 UDP 2122 10.0.0.1 4000 typ host"));
    QCOMPARE(held.candidates[1].mline, 0);
    QVERIFY(held.candidates[1].attribute.endsWith(QLatin1String("rport 4000")));
    QCOMPARE(held.candidates[2].mline, 1);
    // An offer without candidates comes back as it was.
    QCOMPARE(sdp::holdCandidates(held.sdp).sdp, held.sdp);
    QVERIFY(sdp::holdCandidates(held.sdp).candidates.isEmpty());
}

// Runs without a GUI application. The class is declared in a .cpp file, so the moc output has to
// be included here; it needs the declaration, and the slots defined further down can follow it.
QTEST_GUILESS_MAIN(TestSdpText)
#include "tst_sdp_text.moc"

void TestSdpText::codecParameters_data() {
    // In the three number columns 0 means that the peer stated no value.
    QTest::addColumn<QString>("remote");
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<int>("ptime");
    QTest::addColumn<int>("maxPtime");
    // The parameter name is matched regardless of case and of the blank after the semicolon. The
    // stereo=1 is there for the last check of the test, which wants it gone from the prepared
    // text.
    QTest::newRow("opus bitrate, blanks and case")
        << lines({"v=0", "m=audio 1 RTP/AVP 111", "a=rtpmap:111 opus/48000/2",
                  "a=fmtp:111 minptime=10; MaxAverageBitrate=28000;stereo=1", "a=ptime:20", "a=maxptime:40"})
        << 28000 << 20 << 40;
    // Payload 111 is chosen because it is listed first, so the limit of 8000 given for 112 must
    // not leak into it.
    QTest::newRow("bitrate of another payload is not ours")
        << lines({"v=0", "m=audio 1 RTP/AVP 111 112", "a=rtpmap:111 opus/48000/2",
                  "a=rtpmap:112 opus/48000/2", "a=fmtp:112 maxaveragebitrate=8000"})
        << 0 << 0 << 0;
    QTest::newRow("G.711 with packet time")
        << lines({"v=0", "m=audio 1 RTP/AVP 8", "a=ptime:30"}) << 0 << 30 << 0;
}

void TestSdpText::codecParameters() {
    QFETCH(QString, remote);
    QFETCH(int, bitrate);
    QFETCH(int, ptime);
    QFETCH(int, maxPtime);
    const auto codec = sdp::chooseCodec(remote);
    // This stops the test before the optional is dereferenced below.
    QVERIFY(codec);
    QCOMPARE(codec->maxAverageBitrate, bitrate);
    QCOMPARE(codec->ptimeMs, ptime);
    QCOMPARE(codec->maxPtimeMs, maxPtime);
    // What we give webrtcbin, and answer, claims one channel.
    QVERIFY(!sdp::prepareRemote(remote).sdp.contains(QStringLiteral("stereo")));
}

void TestSdpText::reofferAnswer_data() {
    // Our last answer and the offer it answered, as on the wire.
    const QString peer = lines({"v=0", "o=gw 5 1 IN IP4 192.0.2.1", "s=-", "t=0 0", "a=ice-ufrag:peer",
                                "a=fingerprint:sha-256 AA", "m=audio 4000 UDP/TLS/RTP/SAVPF 0 8 101",
                                "a=rtpmap:101 telephone-event/8000", "a=sendrecv"});
    const QString ours =
        lines({"v=0", "o=- 77 0 IN IP4 0.0.0.0", "s=-", "t=0 0", "m=audio 5000 UDP/TLS/RTP/SAVPF 0 101",
               "c=IN IP4 192.0.2.9", "a=rtpmap:0 PCMU/8000", "a=rtpmap:101 telephone-event/8000",
               "a=fmtp:101 0-16", "a=sendrecv", "a=candidate:1 1 UDP 1 192.0.2.9 5000 typ host"});
    QTest::addColumn<QString>("ourLast");
    QTest::addColumn<QString>("peerLast");
    QTest::addColumn<QString>("offer");
    QTest::addColumn<QString>("answer"); // empty: refused
    // Builds the peer's next offer, with the version in the o= line raised from 1 to 2. Both
    // rtpmap lines are there in each offer, whether or not the m-line lists their payloads.
    const auto offer = [](const char *media, const char *direction, const char *ufrag = "a=ice-ufrag:peer") {
        return lines({"v=0", "o=gw 5 2 IN IP4 192.0.2.1", "s=-", "t=0 0", ufrag, "a=fingerprint:sha-256 AA",
                      media, "a=rtpmap:101 telephone-event/8000", "a=rtpmap:96 opus/48000/2", direction});
    };
    QTest::newRow("the same offer: the same answer") << ours << peer << peer << ours;
    // An offer of sendonly is answered with recvonly. As our text changes, the version in our o=
    // line goes from 0 to 1, while session id, port, address and candidate stay.
    QTest::newRow("hold: recvonly, version up")
        << ours << peer << offer("m=audio 4000 UDP/TLS/RTP/SAVPF 0 8 101", "a=sendonly")
        << lines({"v=0", "o=- 77 1 IN IP4 0.0.0.0", "s=-", "t=0 0", "m=audio 5000 UDP/TLS/RTP/SAVPF 0 101",
                  "c=IN IP4 192.0.2.9", "a=rtpmap:0 PCMU/8000", "a=rtpmap:101 telephone-event/8000",
                  "a=fmtp:101 0-16", "a=recvonly", "a=candidate:1 1 UDP 1 192.0.2.9 5000 typ host"});
    // The replace renumbers the rtpmap line, so the event is offered as 102. The answer has to
    // switch m-line, rtpmap and fmtp together to 8 and 102.
    QTest::newRow("only PCMA now, event at a new number")
        << ours << peer
        << offer("m=audio 4000 UDP/TLS/RTP/SAVPF 8 102", "a=inactive")
               .replace(QStringLiteral("101"), QStringLiteral("102"))
        << lines({"v=0", "o=- 77 1 IN IP4 0.0.0.0", "s=-", "t=0 0", "m=audio 5000 UDP/TLS/RTP/SAVPF 8 102",
                  "c=IN IP4 192.0.2.9", "a=rtpmap:8 PCMA/8000", "a=rtpmap:102 telephone-event/8000",
                  "a=fmtp:102 0-16", "a=inactive", "a=candidate:1 1 UDP 1 192.0.2.9 5000 typ host"});
    // Opus is listed first, yet PCMU stays because it is in use and still offered, unlike in
    // chooseCodec, where the peer's order decides. The answer text is unchanged, so our version
    // stays 0 although the peer's went up.
    QTest::newRow("our codec offered again is kept")
        << ours << peer << offer("m=audio 4000 UDP/TLS/RTP/SAVPF 96 0 101", "a=sendrecv") << ours;
    QTest::newRow("nothing we speak")
        << ours << peer << offer("m=audio 4000 UDP/TLS/RTP/SAVPF 18", "a=sendrecv") << QString();
    // A changed ice-ufrag signals an ICE restart, which is refused even though payload 0 is still
    // on offer.
    QTest::newRow("ICE restarted") << ours << peer
                                   << offer("m=audio 4000 UDP/TLS/RTP/SAVPF 0", "a=sendrecv",
                                            "a=ice-ufrag:new")
                                   << QString();
    QTest::newRow("no audio left") << ours << peer << offer("m=audio 0 UDP/TLS/RTP/SAVPF 0", "a=sendrecv")
                                   << QString();
}

void TestSdpText::reofferAnswer() {
    QFETCH(QString, ourLast);
    QFETCH(QString, peerLast);
    QFETCH(QString, offer);
    QFETCH(QString, answer);
    // The codec in use is derived from the peer's last offer: payload 0 with event 101, which
    // matches our last answer.
    const auto current = sdp::chooseCodec(peerLast);
    QVERIFY(current);
    const sdp::ReofferAnswer got = sdp::answerReoffer(offer, ourLast, peerLast, *current);
    // An error has to be set exactly when the row expects no answer, and the text must then be
    // empty as well.
    QCOMPARE(got.error.isEmpty(), !answer.isEmpty());
    QCOMPARE(got.sdp, answer);
}
