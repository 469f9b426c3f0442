/*
 * Places a call from a far end to our agent with real media on both sides, then sends further
 * offers within the call and checks both the SDP answer and the packets that really flow. Each
 * test starts with callFromFar, whose 200 response is the dialog that later offers are sent in and
 * the answer that later answers are compared with. The offers are edited copies of the far end's
 * own. Packet and buffer counters only grow, so the checks take a reading first and wait for an
 * increase over it.
 */
#include "real_media_harness.h"
#include "sdp_edits.h"

#include "media/gst_media_session.h"

#include <QTest>

using namespace marvik::sip;

// Offer/answer in every state, as a gateway sends it (RFC 3264): every answer made from the offer
// it answers, our sending following the direction we answered, an offer without a codec we speak
// refused with 488 before anything rings, and the peer's codec parameters honoured.
class TstOfferAnswer : public RealMediaHarness {
    Q_OBJECT

    static QString body(const SipMessage &m) { return QString::fromUtf8(m.body()); }
    static quint64 version(const QString &sdp) {
        for (const QString &line : sdp.split(QStringLiteral("\r\n")))
            if (line.startsWith(QLatin1String("o=")))
                return line.section(QLatin1Char(' '), 2, 2).toULongLong();
        return 0;
    }
    // Our average payload bit rate so far, by the packets' own duration.
    double sentBitrate(int packetMs) const {
        // Bits divided by the audio time the packets stand for: 50 packets of 20 ms holding 4000
        // bytes are 32000 bits in 1 s. A slow machine that sends late doesn't change the result.
        // Without packets it is 0, which avoids a division by zero.
        const qint64 packets = ours()->sentPackets();
        return packets ? double(ours()->sentPayloadBytes()) * 8.0 / (double(packets) * packetMs / 1000.0) : 0;
    }

private Q_SLOTS:
    // Runs before each data row as well, so no call or counter carries over.
    void init() { QVERIFY(startRealAgent()); }
    void cleanup() { stopRealAgent(); }

    void holdAndResumeFollowTheOffer_data() {
        QTest::addColumn<QString>("method");
        QTest::newRow("re-INVITE") << QStringLiteral("INVITE");
        QTest::newRow("UPDATE") << QStringLiteral("UPDATE");
    }
    void holdAndResumeFollowTheOffer() {
        QFETCH(QString, method);
        const SipMessage ok = callFromFar();
        QCOMPARE(ok.statusCode(), 200);
        // Audio must flow before the first hold, or the silence checked later would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(m_far->session()->receivedBuffers() > 20, 10000);
        QVERIFY(sentWithin(500) > 10);

        // The offered direction is seen from the far end and the answered one from ours, so
        // sendonly is answered with recvonly. We send only when the answer contains our sending.
        struct Step {
            QString offered, answered;
            bool weSend;
        };
        // Each step differs from the one before, which the rising version below depends on. The
        // last one restores both directions, as the check after the loop needs audio again.
        const QList<Step> steps = {{QStringLiteral("sendonly"), QStringLiteral("recvonly"), false},
                                   {QStringLiteral("sendrecv"), QStringLiteral("sendrecv"), true},
                                   {QStringLiteral("inactive"), QStringLiteral("inactive"), false},
                                   {QStringLiteral("recvonly"), QStringLiteral("sendonly"), true},
                                   {QStringLiteral("sendrecv"), QStringLiteral("sendrecv"), true}};
        quint64 lastVersion = version(body(ok));
        for (const Step &step : steps) {
            const SipMessage answer = reoffer(ok, sdp_edits::withDirection(farOffer(), step.offered), method);
            QCOMPARE(answer.statusCode(), 200);
            QVERIFY2(body(answer).contains(QStringLiteral("a=") + step.answered), answer.body().constData());
            QVERIFY(version(body(answer)) > lastVersion); // a changed description
            lastVersion = version(body(answer));
            QTest::qWait(200); // what was in flight
            const qint64 sent = sentWithin(700);
            // 700 ms hold about 35 packets of 20 ms, so more than 15 leaves room for a slow
            // machine. A hold leaves none: a single packet fails it.
            if (step.weSend)
                QVERIFY2(sent > 15, qPrintable(QString::number(sent)));
            else
                QCOMPARE(sent, 0);
        }
        // Audio reaches the far end again after the hold.
        const qint64 heard = m_far->session()->receivedBuffers();
        QTRY_VERIFY_WITH_TIMEOUT(m_far->session()->receivedBuffers() > heard + 20, 5000);
        QVERIFY(lastCall()->isEstablished());
    }

    void sameOfferAgainGetsTheSameAnswer() {
        const SipMessage ok = callFromFar();
        QCOMPARE(ok.statusCode(), 200);
        // The unedited offer, sent as a re-INVITE since no method is given.
        const SipMessage again = reoffer(ok, farOffer());
        QCOMPARE(again.statusCode(), 200);
        QCOMPARE(body(again), body(ok)); // RFC 3264 §8: nothing changed, the version neither
    }

    void codecReofferIsAnsweredWithThatCodec() {
        const SipMessage ok = callFromFar();
        QCOMPARE(ok.statusCode(), 200);
        // The answer puts Opus first, so the later switch to PCMA is a real change of codec.
        QCOMPARE(sdp_edits::payloads(body(ok)).first(),
                 sdp_edits::payloadOf(farOffer(), QStringLiteral("opus")));
        QTRY_VERIFY_WITH_TIMEOUT(ours()->sentPackets() > 20, 10000);
        const int pcma = sdp_edits::payloadOf(farOffer(), QStringLiteral("PCMA"));
        QVERIFY(pcma >= 0);
        // The new offer has PCMA alone, so the answer must list just that payload and no trace of
        // Opus.
        const SipMessage answer = reoffer(ok, sdp_edits::withOnlyPayloads(farOffer(), {pcma}));
        QCOMPARE(answer.statusCode(), 200);
        QCOMPARE(sdp_edits::payloads(body(answer)), QList<int>{pcma});
        QVERIFY2(body(answer).contains(QStringLiteral("a=rtpmap:%1 PCMA/8000").arg(pcma)),
                 answer.body().constData());
        QVERIFY(!body(answer).contains(QStringLiteral("opus"), Qt::CaseInsensitive));
        // We now send G.711 A-law: 160 bytes each 20 ms.
        const qint64 packets = ours()->sentPackets(), bytes = ours()->sentPayloadBytes();
        QTRY_VERIFY_WITH_TIMEOUT(ours()->sentPackets() > packets + 20, 5000);
        // Only what was sent since the reading above counts; the Opus packets from before would
        // lower the average.
        const qint64 newPackets = ours()->sentPackets() - packets,
                     newBytes = ours()->sentPayloadBytes() - bytes;
        // 21 packets of A-law are 3360 bytes and the limit is 3150. Opus at 40000 bit/s would
        // bring about 100 bytes each 20 ms, far below it.
        QVERIFY2(newBytes >= 150 * newPackets,
                 qPrintable(QStringLiteral("%1 / %2").arg(newBytes).arg(newPackets)));
        QVERIFY(lastCall()->isEstablished());
    }

    void unusableReofferIsRefusedAndTheCallGoesOn_data() {
        QTest::addColumn<QString>("method");
        QTest::newRow("re-INVITE") << QStringLiteral("INVITE");
        QTest::newRow("UPDATE") << QStringLiteral("UPDATE");
    }
    void unusableReofferIsRefusedAndTheCallGoesOn() {
        QFETCH(QString, method);
        const SipMessage ok = callFromFar();
        QCOMPARE(ok.statusCode(), 200);
        QTRY_VERIFY_WITH_TIMEOUT(m_far->session()->receivedBuffers() > 20, 10000);
        const SipMessage refused = reoffer(ok, sdp_edits::withUnknownCodec(farOffer()), method);
        QCOMPARE(refused.statusCode(), 488);
        QVERIFY(lastCall()->isEstablished());
        // The refusal must leave the running media alone in both directions: first our sending,
        // then what the far end hears.
        QVERIFY(sentWithin(500) > 10);
        const qint64 heard = m_far->session()->receivedBuffers();
        QTRY_VERIFY_WITH_TIMEOUT(m_far->session()->receivedBuffers() > heard + 20, 5000);
        // And what was refused is not what we answer next.
        const SipMessage again = reoffer(ok, farOffer(), method);
        QCOMPARE(again.statusCode(), 200);
        // The whole body is compared, the o= line included, so the refused offer hasn't raised the
        // version either.
        QCOMPARE(body(again), body(ok));
    }

    void unusableInitialOfferIsRefusedBeforeItRings() {
        // The function edits the far end's offer before it is sent.
        const SipMessage ok = callFromFar(&sdp_edits::withUnknownCodec);
        QCOMPARE(ok.statusCode(), 0); // never answered
        // The complete list of responses to the INVITE: no ringing response came before the 488.
        QTRY_COMPARE(responseCodes(QStringLiteral("INVITE")), QList<int>{488});
        QVERIFY(m_events.isEmpty()); // no call, so no screen and no ring
        QVERIFY(m_ours->sessions.isEmpty());
    }

    void opusParametersAreHonoured_data() {
        QTest::addColumn<QString>("fmtp");
        QTest::addColumn<double>("maxBitrate");
        // The limits lie 4000 bit/s above the value asked for, since an encoder only keeps near
        // its target. The stereo parameters here give the check for one channel something to
        // refuse.
        QTest::newRow("maxaveragebitrate=28000")
            << QStringLiteral("maxaveragebitrate=28000;stereo=1;sprop-stereo=1") << 32000.0;
        QTest::newRow("maxaveragebitrate=12000") << QStringLiteral("maxaveragebitrate=12000") << 16000.0;
        QTest::newRow("none") << QString() << 40000.0;
    }
    void opusParametersAreHonoured() {
        QFETCH(QString, fmtp);
        QFETCH(double, maxBitrate);
        const SipMessage ok = callFromFar([&](const QString &offer) {
            const int opus = sdp_edits::payloadOf(offer, QStringLiteral("opus"));
            // The row without parameters sends the far end's offer as it is.
            return fmtp.isEmpty() ? offer : sdp_edits::withFmtp(offer, opus, fmtp);
        });
        QCOMPARE(ok.statusCode(), 200);
        // Our answer claims only what we send: one channel.
        QVERIFY2(!body(ok).contains(QStringLiteral("stereo=1")), ok.body().constData());
        // More than 150 packets are over 3 s of audio, enough to even out the first packets.
        QTRY_VERIFY_WITH_TIMEOUT(ours()->sentPackets() > 150, 10000);
        QVERIFY2(sentBitrate(20) <= maxBitrate, qPrintable(QString::number(sentBitrate(20))));
        // The lower bound rules out a stream that is nearly empty: 4000 bit/s are just 10 bytes a
        // packet.
        QVERIFY(sentBitrate(20) > 4000);
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstOfferAnswer)
#include "tst_offer_answer.moc"
