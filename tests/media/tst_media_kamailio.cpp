/*
 * Runs a whole call between two registered user agents: register, call, answer, hear each other,
 * hang up, stop. Each Party collects its call events in a list, which the test polls to know when
 * the next step may be taken. At the end, pipelines and threads are counted to see that the call
 * gave them back.
 */
#include "kamailio_fixture.h"
#include "media/pipeline_census.h"
#include "media_test_peer.h"
#include "sip/session/call.h"
#include "sip/user_agent.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace marvik;

namespace {

struct Party {
    // Keeps the latest call and every event kind so far, so a step that passed between two polls
    // is still found.
    explicit Party(double tone) : engine(tone) {
        QObject::connect(&ua, &sip::UserAgent::callEvent, &ua, [this](sip::Call *c, const sip::CallEvent &e) {
            call = c;
            kinds << e.kind;
        });
    }
    // Declared before ua, which holds its address, so the engine is destroyed after the user
    // agent.
    SessionKeepingEngine engine;
    sip::UserAgent ua{&engine};
    QPointer<sip::Call> call;
    QList<sip::CallEvent::Kind> kinds;
};

} // namespace

// Two user agents with real WebRTC audio call each other through Kamailio on loopback.
class TestMediaKamailio : public QObject {
    Q_OBJECT

    KamailioFixture m_kamailio;

    bool registerParty(Party &p, const QString &user) {
        sip::UserAgentSettings s;
        s.webSocketUrl = m_kamailio.wssUrl();
        s.originHeader = QStringLiteral("softphone.marvik.test");
        s.sipUri = QStringLiteral("sip:%1@%2").arg(user, m_kamailio.domain());
        // Must equal what initTestCase() gave addUser(): user 2001 has pw2001.
        s.password = QStringLiteral("pw") + user;
        s.displayName = user;
        s.trustedCas = {m_kamailio.caCertificate()};
        s.iceLocalAddresses = loopbackConfig().localAddresses;
        QSignalSpy registered(&p.ua, &sip::UserAgent::registered);
        return p.ua.start(s) && registered.wait(10000);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(KamailioFixture::available(), KamailioFixture::missing);
        m_kamailio.addUser(QStringLiteral("2001"), QStringLiteral("pw2001"));
        m_kamailio.addUser(QStringLiteral("2002"), QStringLiteral("pw2002"));
        QVERIFY2(m_kamailio.start(), qPrintable(m_kamailio.error()));
    }

    void toneFlowsBothWaysAndEverythingIsReleased() {
        const int threadsBefore = threadCount();
        {
            // The inner block destroys both parties before anything is counted. Different tones
            // keep the two directions distinct.
            Party a(440.0), b(660.0);
            QVERIFY(registerParty(a, QStringLiteral("2001")));
            QVERIFY(registerParty(b, QStringLiteral("2002")));

            const media::MediaStreamPtr micA = a.engine.openTone(), micB = b.engine.openTone();
            QVERIFY(micA && micB);
            QVERIFY(a.ua.call(QStringLiteral("2002"), micA));
            // b.call is null until b's first event, so it is tested before answer() uses it.
            QTRY_VERIFY_WITH_TIMEOUT(b.call && b.kinds.contains(sip::CallEvent::Kind::Progress), 15000);
            QVERIFY(b.call->answer(micB));
            QTRY_VERIFY_WITH_TIMEOUT(a.kinds.contains(sip::CallEvent::Kind::Confirmed) &&
                                         b.kinds.contains(sip::CallEvent::Kind::Confirmed),
                                     15000);
            QTRY_VERIFY_WITH_TIMEOUT(a.engine.hears() && b.engine.hears(), 20000);

            a.call->hangup();
            QTRY_VERIFY_WITH_TIMEOUT(a.kinds.contains(sip::CallEvent::Kind::Ended) &&
                                         b.kinds.contains(sip::CallEvent::Kind::Ended),
                                     10000);
            a.ua.stop();
            b.ua.stop();
        }
        QTRY_COMPARE_WITH_TIMEOUT(media::livePipelines(), 0, 10000);
        // GStreamer keeps a few pool threads for the process; a second call must not add to them.
        QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= threadsBefore + 8, 10000);
    }
};

QTEST_MAIN(TestMediaKamailio)
#include "tst_media_kamailio.moc"
