#include "kamailio_fixture.h"
#include "media/sdp_text.h"
#include "media_test_peer.h"
#include "rtpengine_fixture.h"
#include "sip/message/sip_message.h"
#include "sip/user_agent.h"
#include "sipp_phone.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>

using namespace marvik;

namespace {

const QString kUser = QStringLiteral("3001");      // us, registered over the secure WebSocket
const QString kDeskPhone = QStringLiteral("3100"); // the desk phone's number, routed to SIPp
// Its scenario failed, or has not ended; what it got is in the log a failure prints.
const char *const kPhoneFailed = "the desk phone's scenario did not run to its end as expected";

// The packets rtpengine received from each side of one call, sampled as the test goes: from us
// on the WebRTC leg, from the desk phone on the plain one.
class MediaWatch {
public:
    MediaWatch(const RtpengineFixture &rtpengine, QString callId)
        : m_rtpengine(rtpengine), m_callId(std::move(callId)) {
        m_clock.start();
    }

    // Both sides sent audio within the last second.
    bool bothSend() { return sample() && sentWithin(&Sample::fromUs, 1000) >= kTalking && phoneSends(); }
    // We sent nothing worth the name for a second and a half while the phone went on.
    bool onlyPhoneSends() {
        if (!sample())
            return false;
        const qint64 ours = sentWithin(&Sample::fromUs, 1500);
        return ours >= 0 && ours < kQuiet && phoneSends();
    }
    // rtpengine bridges the call: DTLS-SRTP with ICE toward us, plain RTP toward the phone.
    QStringList protocols() const {
        QStringList out;
        for (const auto &leg : m_rtpengine.legs(m_callId))
            out << leg.protocol;
        out.sort();
        return out;
    }
    QString describe() const {
        QString out;
        for (const auto &leg : m_rtpengine.legs(m_callId))
            out += QStringLiteral("%1 %2: %3 packets; ").arg(leg.tag, leg.protocol).arg(leg.packets);
        return out.isEmpty() ? QStringLiteral("rtpengine does not know call ") + m_callId : out;
    }

private:
    // 50 packets a second while one talks; a few RTCP reports and consent checks while silent.
    static constexpr qint64 kTalking = 25;
    static constexpr qint64 kQuiet = 5;

    struct Sample {
        qint64 at = 0;
        qint64 fromUs = 0;
        qint64 fromPhone = 0;
    };

    bool phoneSends() const { return sentWithin(&Sample::fromPhone, 1000) >= kTalking; }

    bool sample() {
        Sample s{m_clock.elapsed()};
        bool us = false, phone = false;
        for (const auto &leg : m_rtpengine.legs(m_callId)) {
            if (leg.protocol.contains(QStringLiteral("SAVP"))) {
                s.fromUs = leg.packets;
                us = true;
            } else if (leg.protocol == QStringLiteral("RTP/AVP")) {
                s.fromPhone = leg.packets;
                phone = true;
            }
        }
        if (us && phone)
            m_samples << s;
        return us && phone;
    }

    // What a side sent over at least the last `ms`; -1 while the samples span less.
    qint64 sentWithin(qint64 Sample::*side, qint64 ms) const {
        if (m_samples.isEmpty())
            return -1;
        const Sample &last = m_samples.last();
        for (auto it = m_samples.crbegin(); it != m_samples.crend(); ++it)
            if (last.at - it->at >= ms)
                return last.*side - (*it).*side;
        return -1;
    }

    const RtpengineFixture &m_rtpengine;
    const QString m_callId;
    QElapsedTimer m_clock;
    QList<Sample> m_samples;
};

QString tail(const QString &text, int lines) {
    const QStringList all = text.split(u'\n');
    return all.mid(std::max<qsizetype>(0, all.size() - lines)).join(u'\n');
}

// The formats of the first audio section ("m=audio 9 UDP/TLS/RTP/SAVPF 8 101" gives 8, 101).
QStringList audioFormats(const QString &sdp) {
    for (const QString &line : sdp.split(u'\n')) {
        const QString t = line.trimmed();
        if (t.startsWith(QStringLiteral("m=audio ")))
            return t.split(u' ', Qt::SkipEmptyParts).mid(3);
    }
    return {};
}

// The version of the SDP's origin line ("o=- 4242 7 IN IP4 0.0.0.0" gives 7); -1 when none.
qint64 originVersion(const QString &sdp) {
    for (const QString &line : sdp.split(u'\n')) {
        const QStringList fields = line.trimmed().split(u' ', Qt::SkipEmptyParts);
        if (fields.size() >= 3 && fields.first().startsWith(QStringLiteral("o=")))
            return fields.at(2).toLongLong();
    }
    return -1;
}

} // namespace

// Calls between our user agent with its media engine (the test tone) and a desk phone, the way
// operators deploy WebRTC telephony: Kamailio as the WebSocket edge, rtpengine as the media
// gateway (ICE and DTLS-SRTP toward us, plain RTP toward the phone), SIPp as the phone on UDP.
class TstGatewayCalls : public QObject {
    Q_OBJECT

    RtpengineFixture m_rtpengine;
    KamailioFixture m_kamailio;
    std::unique_ptr<SippPhone> m_phone;

    SessionKeepingEngine m_engine{660.0};
    sip::UserAgent m_ua{&m_engine};
    QPointer<sip::Call> m_call;
    QList<sip::CallEvent::Kind> m_kinds;
    QList<sip::SipMessage> m_sent; // what our agent sent, parsed
    QStringList m_trace;           // what it sent and received, for a failure's report

    bool saw(sip::CallEvent::Kind kind) const { return m_kinds.contains(kind); }

    // Our final response to the phone's INVITE with that CSeq, in its call.
    std::optional<sip::SipMessage> ourAnswer(const QString &callId, quint32 cseq) const {
        for (const auto &m : m_sent) {
            const auto c = m.cseq();
            if (m.statusCode() >= 200 && m.callId() == callId && c && c->number == cseq &&
                c->method == u"INVITE")
                return m;
        }
        return std::nullopt;
    }
    bool weSent(const QString &callId, int status) const {
        for (const auto &m : m_sent)
            if (m.statusCode() == status && m.callId() == callId)
                return true;
        return false;
    }

    // The phone calls us and we answer with the tone.
    void answerTheDeskPhone() {
        QVERIFY2(m_phone->call(kUser, m_kamailio.phonePort()), qPrintable(m_phone->error()));
        QTRY_VERIFY_WITH_TIMEOUT(m_call && saw(sip::CallEvent::Kind::Progress), 15000);
        QCOMPARE(m_call->direction(), sip::Call::Direction::Incoming);
        const media::MediaStreamPtr microphone = m_engine.openTone();
        QVERIFY(microphone);
        QVERIFY(m_call->answer(microphone));
        QTRY_VERIFY_WITH_TIMEOUT(saw(sip::CallEvent::Kind::Confirmed), 15000);
        QVERIFY(ourAnswer(m_phone->callId(), 1));
    }

private Q_SLOTS:
    void initTestCase() {
        // What the suite stands on must be there: a missing part fails it, never skips it.
        QVERIFY2(RtpengineFixture::available(),
                 "rtpengine is not installed (Debian package rtpengine-daemon)");
        QVERIFY2(SippPhone::available(), "SIPp is not installed (Debian package sip-tester)");
        QVERIFY2(KamailioFixture::gatewayAvailable(),
                 "kamailio with its websocket, tls and rtpengine modules is not installed");
        QVERIFY2(m_rtpengine.start(), qPrintable(m_rtpengine.error()));
        QVERIFY(m_kamailio.addUser(kUser, QStringLiteral("pw3001")));
        m_kamailio.useGateway(m_rtpengine.ngPort());
        QVERIFY2(m_kamailio.start(), qPrintable(m_kamailio.error()));

        connect(&m_ua, &sip::UserAgent::callEvent, this, [this](sip::Call *call, const sip::CallEvent &e) {
            m_call = call;
            m_kinds << e.kind;
        });
        connect(&m_ua, &sip::UserAgent::traced, this,
                [this](const QString &direction, const QByteArray &text) {
                    m_trace << direction + u' ' + QString::fromUtf8(text);
                    QString error;
                    if (direction == u"send")
                        if (auto m = sip::SipMessage::parse(text, &error))
                            m_sent << *m;
                });
        sip::UserAgentSettings s;
        s.webSocketUrl = m_kamailio.wssUrl();
        s.originHeader = QStringLiteral("softphone.marvik.test");
        s.sipUri = QStringLiteral("sip:%1@%2").arg(kUser, m_kamailio.domain());
        s.password = QStringLiteral("pw3001");
        s.displayName = kUser;
        s.trustedCas = {m_kamailio.caCertificate()};
        s.iceLocalAddresses = {QStringLiteral("127.0.0.1")};
        s.trace = true;
        QSignalSpy registered(&m_ua, &sip::UserAgent::registered);
        QVERIFY(m_ua.start(s));
        QVERIFY(registered.wait(10000));
    }

    void init() {
        m_phone = std::make_unique<SippPhone>();
        m_call.clear();
        m_kinds.clear();
        m_sent.clear();
        m_trace.clear();
    }

    void cleanup() {
        if (QTest::currentTestFailed()) {
            qWarning().noquote() << "--- our SIP messages\n" << m_trace.join(u'\n');
            qWarning().noquote() << m_phone->log();
            qWarning().noquote() << "--- rtpengine\n" << tail(m_rtpengine.log(), 60);
            qWarning().noquote() << "--- Kamailio\n" << tail(m_kamailio.log(), 60);
        }
        if (m_call && !m_call->isEnded()) {
            m_call->hangup();
            QTRY_VERIFY_WITH_TIMEOUT(!m_call || m_call->isEnded(), 10000);
        }
        m_phone.reset();
    }

    void cleanupTestCase() { m_ua.stop(); }

    // (a) We call the desk phone; it answers with PCMU; audio both ways.
    void callsTheDeskPhone() {
        QVERIFY2(m_phone->answer(), qPrintable(m_phone->error()));
        QVERIFY(m_kamailio.routeToPhone(kDeskPhone, m_phone->sipPort()));
        const media::MediaStreamPtr microphone = m_engine.openTone();
        QVERIFY(microphone);
        QVERIFY(m_ua.call(kDeskPhone, microphone));
        QTRY_VERIFY_WITH_TIMEOUT(saw(sip::CallEvent::Kind::Confirmed), 15000);

        QString error;
        const auto invite = sip::SipMessage::parse(m_call->inviteText().toUtf8(), &error);
        QVERIFY2(invite, qPrintable(error));
        MediaWatch watch(m_rtpengine, invite->callId());
        QCOMPARE(watch.protocols(),
                 (QStringList{QStringLiteral("RTP/AVP"), QStringLiteral("UDP/TLS/RTP/SAVPF")}));
        QTRY_VERIFY2_WITH_TIMEOUT(watch.bothSend(), qPrintable(watch.describe()), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(m_engine.hears(), 15000);

        m_call->hangup();
        QTRY_VERIFY_WITH_TIMEOUT(saw(sip::CallEvent::Kind::Ended), 10000);
        QVERIFY2(m_phone->waitForEnd(10000) && m_phone->succeeded(), kPhoneFailed);
    }

    // (b) The desk phone calls us; we answer; audio both ways; the phone hangs up.
    void answersTheDeskPhone() {
        answerTheDeskPhone();
        if (QTest::currentTestFailed())
            return;
        MediaWatch watch(m_rtpengine, m_phone->callId());
        QCOMPARE(watch.protocols(),
                 (QStringList{QStringLiteral("RTP/AVP"), QStringLiteral("UDP/TLS/RTP/SAVPF")}));
        QTRY_VERIFY2_WITH_TIMEOUT(watch.bothSend(), qPrintable(watch.describe()), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(m_engine.hears(), 15000);

        QVERIFY(m_phone->tell(SippPhone::Step::HangUp));
        QTRY_VERIFY_WITH_TIMEOUT(saw(sip::CallEvent::Kind::Ended), 10000);
        QVERIFY2(m_phone->waitForEnd(10000) && m_phone->succeeded(), kPhoneFailed);
    }

    // (c) The phone holds the call (a=sendonly): we answer recvonly and stop sending; on
    // a=sendrecv we answer sendrecv and send again (RFC 3264 §8.4).
    void holdFromTheDeskPhone() {
        answerTheDeskPhone();
        if (QTest::currentTestFailed())
            return;
        const QString callId = m_phone->callId();
        MediaWatch watch(m_rtpengine, callId);
        QTRY_VERIFY2_WITH_TIMEOUT(watch.bothSend(), qPrintable(watch.describe()), 15000);

        QVERIFY(m_phone->tell(SippPhone::Step::Hold));
        QTRY_VERIFY_WITH_TIMEOUT(ourAnswer(callId, 2), 10000);
        QCOMPARE(ourAnswer(callId, 2)->statusCode(), 200);
        const QString held = QString::fromUtf8(ourAnswer(callId, 2)->body());
        QCOMPARE(media::sdp::audioDirection(held), QStringLiteral("recvonly"));
        // A changed SDP counts its version up by one (RFC 3264 §8).
        const qint64 first = originVersion(QString::fromUtf8(ourAnswer(callId, 1)->body()));
        QCOMPARE(originVersion(held), first + 1);
        QTRY_VERIFY2_WITH_TIMEOUT(watch.onlyPhoneSends(), qPrintable(watch.describe()), 10000);
        QVERIFY(!saw(sip::CallEvent::Kind::Ended));

        QVERIFY(m_phone->tell(SippPhone::Step::Resume));
        QTRY_VERIFY_WITH_TIMEOUT(ourAnswer(callId, 3), 10000);
        QCOMPARE(ourAnswer(callId, 3)->statusCode(), 200);
        const QString resumed = QString::fromUtf8(ourAnswer(callId, 3)->body());
        QCOMPARE(media::sdp::audioDirection(resumed), QStringLiteral("sendrecv"));
        QCOMPARE(originVersion(resumed), first + 2);
        QTRY_VERIFY2_WITH_TIMEOUT(watch.bothSend(), qPrintable(watch.describe()), 10000);

        QVERIFY(m_phone->tell(SippPhone::Step::HangUp));
        QTRY_VERIFY_WITH_TIMEOUT(saw(sip::CallEvent::Kind::Ended), 10000);
        QVERIFY2(m_phone->waitForEnd(10000) && m_phone->succeeded(), kPhoneFailed);
    }

    // (d) The phone re-offers PCMA alone (the call went up on PCMU): we answer PCMA, the one
    // codec offered (RFC 3264 §6.1), and audio goes on both ways.
    void codecReofferFromTheDeskPhone() {
        answerTheDeskPhone();
        if (QTest::currentTestFailed())
            return;
        const QString callId = m_phone->callId();
        MediaWatch watch(m_rtpengine, callId);
        QTRY_VERIFY2_WITH_TIMEOUT(watch.bothSend(), qPrintable(watch.describe()), 15000);

        QVERIFY(m_phone->tell(SippPhone::Step::OnlyPcma));
        QTRY_VERIFY_WITH_TIMEOUT(ourAnswer(callId, 2), 10000);
        QCOMPARE(ourAnswer(callId, 2)->statusCode(), 200);
        const QString answer = QString::fromUtf8(ourAnswer(callId, 2)->body());
        QCOMPARE(audioFormats(answer), QStringList{QStringLiteral("8")});
        const auto codec = media::sdp::chooseCodec(answer);
        QVERIFY2(codec, qPrintable(answer));
        QCOMPARE(codec->encoding, QStringLiteral("PCMA"));
        QCOMPARE(originVersion(answer), originVersion(QString::fromUtf8(ourAnswer(callId, 1)->body())) + 1);
        QTRY_VERIFY2_WITH_TIMEOUT(watch.bothSend(), qPrintable(watch.describe()), 10000);

        QVERIFY(m_phone->tell(SippPhone::Step::HangUp));
        QTRY_VERIFY_WITH_TIMEOUT(saw(sip::CallEvent::Kind::Ended), 10000);
        QVERIFY2(m_phone->waitForEnd(10000) && m_phone->succeeded(), kPhoneFailed);
    }

    // (e) An INVITE offering only G.729 is refused with 488 at once: nothing rings, here or at
    // the phone.
    void refusesAnOfferOfOnlyG729() {
        QVERIFY2(m_phone->offerOnlyG729(kUser, m_kamailio.phonePort()), qPrintable(m_phone->error()));
        QVERIFY2(m_phone->waitForEnd(15000), "the desk phone is still calling");
        const QString callId = m_phone->callId();
        QVERIFY2(!weSent(callId, 180), "the call rang");
        QVERIFY2(weSent(callId, 488), "no 488 went out");
        QVERIFY(!saw(sip::CallEvent::Kind::Progress));
        QVERIFY2(m_phone->succeeded(), kPhoneFailed);
    }
};

QTEST_MAIN(TstGatewayCalls)
#include "tst_gateway_calls.moc"
