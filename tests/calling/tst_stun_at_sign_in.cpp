#include "kamailio_fixture.h"
#include "other_phone.h"
#include "stun_stand_in.h"

#include "controller/softphone/sip_user_agent_adapter.h"
#include "media/gst_media_engine.h"
#include "util/app_settings.h"

#include <QTest>
#include <QTimer>

namespace {

// The calls' audio engine with a record of what each session was made with.
class RecordingMedia : public marvik::media::MediaEngine {
public:
    // The options are filled in by a lambda called on the spot, because m_inner takes them at
    // construction and so needs them in the initialiser list.
    RecordingMedia()
        : m_inner([] {
              marvik::media::GstMediaEngine::Options tone;
              tone.devices = marvik::media::GstMediaEngine::Devices::TestTone;
              return tone;
          }()) {}
    bool canAnswer(const QString &offer) const override { return m_inner.canAnswer(offer); }
    void openMicrophone(QObject *context, MicrophoneResult done) override {
        m_inner.openMicrophone(context, std::move(done));
    }
    std::unique_ptr<marvik::media::MediaSession>
    createSession(marvik::media::MediaStreamPtr microphone,
                  const marvik::media::MediaConfig &config) override {
        // Keeps a copy before passing the call on, so the list holds one entry per session, in the
        // order they were made.
        configs << config;
        return m_inner.createSession(std::move(microphone), config);
    }
    QList<marvik::media::MediaConfig> configs;

private:
    marvik::media::GstMediaEngine m_inner;
};

const QString kStunName = QStringLiteral("stun.example.test");
// The .invalid domain is reserved and never resolves, but the test does not rely on DNS: its own
// lookup answers this name with an empty list.
const QString kNowhere = QStringLiteral("nowhere.invalid");

} // namespace

// The engine's user agent signed in on Kamailio with two STUN host names, one that does not
// resolve: the names are looked up once, at the start, and every call's session is handed the
// other one by address, which the STUN stand-in answers.
class TstStunAtSignIn : public QObject {
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the other phone goes before the Kamailio it is
    // signed in to.
    KamailioFixture m_kamailio;
    OtherPhone m_other;
    StunStandIn m_stun{StunStandIn::Mode::Answer};

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(KamailioFixture::available(), KamailioFixture::missing);
        QVERIFY(m_stun.start());
        QVERIFY(m_kamailio.addUser(QStringLiteral("1001"), QStringLiteral("teacher-pw")));
        QVERIFY(m_kamailio.addUser(QStringLiteral("1002"), QStringLiteral("other-pw")));
        QVERIFY2(m_kamailio.start(), qPrintable(m_kamailio.error()));
        QVERIFY(m_other.start(m_kamailio, QStringLiteral("1002"), QStringLiteral("other-pw")));
        AppSettings settings;
        settings.iceLocalAddresses = {QStringLiteral("127.0.0.1")};
        // The adapter connects to Kamailio over wss, so the CA behind that certificate has to be
        // in the settings before the sign-in.
        settings.extraCaFile = m_kamailio.caCertPath();
        AppSettings::setCurrent(settings);
    }

    void callsTakeTheNamesResolvedAtSignIn() {
        QStringList asked;
        // Answered on a later turn, as the system's resolver does.
        const auto lookup = [&](const QString &host, QObject *context, StunHostResolver::Found found) {
            asked << host;
            // With context as the receiver, the answer is dropped if that object is gone by then.
            // The host and the callback are captured by value because the lookup has returned
            // before the timer fires.
            QTimer::singleShot(0, context, [this, host, found] {
                found(host == kStunName ? QList<QHostAddress>{QHostAddress(m_stun.host())}
                                        : QList<QHostAddress>{});
            });
        };
        // Shared, so that the test can still read the recorded configurations after handing the
        // engine to the adapter.
        auto media = std::make_shared<RecordingMedia>();
        SipUserAgentAdapter adapter(media, nullptr, lookup);
        SoftphoneAgentSettings s;
        s.webSocketUrl = m_kamailio.wssUrl().toString();
        s.uri = QStringLiteral("1001@") + m_kamailio.domain();
        s.authorizationUser = QStringLiteral("1001");
        s.password = QStringLiteral("teacher-pw");
        // The name without an address stands first, so a session that got the list unchanged would
        // meet it before the usable server.
        s.iceServers = {QStringLiteral("stun:%1:19302").arg(kNowhere),
                        QStringLiteral("stun:%1:19302").arg(kStunName)};
        adapter.start(s);
        // Needs no waiting: both lookups are started within start(), in list order, before the
        // registration is complete.
        QCOMPARE(asked, QStringList({kNowhere, kStunName}));
        QTRY_VERIFY_WITH_TIMEOUT(adapter.userAgent()->isRegistered(), 15000);

        // Either kind counts as the end of a call, so the test does not depend on which one a
        // refusal produces.
        QList<marvik::sip::CallEvent::Kind> ends;
        connect(adapter.userAgent(), &marvik::sip::UserAgent::callEvent, this,
                [&ends](marvik::sip::Call *, const marvik::sip::CallEvent &e) {
                    if (e.kind == marvik::sip::CallEvent::Kind::Failed ||
                        e.kind == marvik::sip::CallEvent::Kind::Ended)
                        ends << e.kind;
                });
        for (int call = 1; call <= 2; ++call) {
            marvik::media::MediaStreamPtr microphone;
            adapter.openMicrophone(this, [&microphone](marvik::media::MediaStreamPtr stream,
                                                       const QString &) { microphone = std::move(stream); });
            QTRY_VERIFY(microphone);
            QVERIFY(adapter.call(QStringLiteral("sip:1002@") + m_kamailio.domain(), microphone));
            QTRY_COMPARE_WITH_TIMEOUT(m_other.incoming.size(), call, 20000);
            const QString offer = m_other.incoming.last()->inviteText();
            QVERIFY2(offer.contains(QStringLiteral(" %1 ").arg(m_stun.mappedAddress.toString())) &&
                         offer.contains(QLatin1String(" typ srflx ")),
                     qPrintable(offer));
            // 603 is SIP's Decline. Waiting for the end of this call keeps the second from
            // overlapping it.
            m_other.incoming.last()->hangup(603);
            QTRY_COMPARE_WITH_TIMEOUT(ends.size(), call, 15000);
        }
        // Still the two lookups from the sign-in, one per name; a lookup per call would have
        // raised the count.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(media->configs.size(), 2);
        for (const marvik::media::MediaConfig &config : std::as_const(media->configs))
            QCOMPARE(config.iceServers, QStringList{QStringLiteral("stun:%1:19302").arg(m_stun.host())});
        adapter.stop();
    }
};

QTEST_MAIN(TstStunAtSignIn)
#include "tst_stun_at_sign_in.moc"
