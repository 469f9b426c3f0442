#include "other_phone.h"
#include "signed_in_on_kamailio.h"
#include "skipping_clock.h"
#include "stun_stand_in.h"

#include "controller/softphone/sip_user_agent_adapter.h"
#include "ui/custom/custom_text.h"
#include "ui/mainpage/keypad_controller.h"
#include "ui/softphone/softphone_call_button.h"

#include <QTest>
#include <QTimer>

using marvik::sip::CallEvent;

// The teacher, signed in through the program's own start-up against the stand-in service and a
// Kamailio on loopback, types a number and presses the call key; the other phone is registered
// under that number. ICE gathers towards a STUN stand-in that answers, or one that never does.
class TstCallSetup : public QObject {
    Q_OBJECT
private:
    const QString callee = QStringLiteral("07080002002");
    const QString calleePassword = QStringLiteral("callee-pw");
    SignedInOnKamailio world;
    OtherPhone other;
    StunStandIn silent{StunStandIn::Mode::Silent};
    StunStandIn answering{StunStandIn::Mode::Answer};
    SkippingClock clock;

    SipUserAgentAdapter *adapter() const {
        return dynamic_cast<SipUserAgentAdapter *>(world.app->engine->agent());
    }
    Navigator *navigator() const { return rootScreen()->navigator(); }
    QString topPage() const { return navigator()->topPage()->objectName(); }
    QString status() const {
        auto *text = navigator()->topPage()->findChild<CustomText *>(QStringLiteral("callStatus"));
        return text ? text->text() : QString();
    }
    QStringList invitesSent() {
        return world.service.kamailio.logLines(QStringLiteral("MARVIK request INVITE from sip:") +
                                               world.service.seed.sipNumber + QLatin1Char('@'));
    }

    // The engine registers again with these STUN hosts and gathering bounds.
    bool useStun(const QStringList &hosts, int afterHostMs, int capMs) {
        AppSettings settings = AppSettings::current();
        settings.stunHosts = hosts;
        settings.iceGatherAfterHostMs = afterHostMs;
        settings.iceGatherTimeoutMs = capMs;
        AppSettings::setCurrent(settings);
        world.app->engine->reRegister();
        return QTest::qWaitFor([this] { return world.app->engine->registered(); }, 15000);
    }

    void pressCall() { world.pressCall(callee, clock); }

    void click(const QString &button) {
        auto *b = navigator()->topPage()->findChild<SoftphoneCallButton *>(button);
        QVERIFY2(b, qPrintable(button));
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Back to the dial pad with nothing left of the call.
    void expectIdleOnTheDialPad() {
        QTRY_VERIFY_WITH_TIMEOUT(!world.app->engine->currentCall(), 15000);
        QCOMPARE(navigator()->depth(), 1);
        QVERIFY(qobject_cast<Home *>(navigator()->topPage()));
        QCOMPARE(world.app->engine->currentTab, 2);
        QCOMPARE(Get::existing<KeypadController>()->keyNum.value(), QString());
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(KamailioFixture::available(), KamailioFixture::missing);
        QVERIFY(silent.start());
        QVERIFY(answering.start());
        const QString error = world.start({{callee, calleePassword}});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The stand-in's settings name no STUN host at all.
        QCOMPARE(AppSettings::current().stunHosts, QStringList());
        QVERIFY(other.start(world.service.kamailio, callee, calleePassword));
    }

    void init() {
        other.incoming.clear();
        other.outgoing.clear();
        other.events.clear();
    }

    void cleanupTestCase() {
        other.agent.stop();
        world.app.reset();
        Get::reset();
    }

    // With gathering held open (a STUN server that never answers, no bound), the calling screen is
    // there at the call's first event, and a hang-up ends the call before anything is sent.
    void callingScreenBeforeTheOfferAndHangupSendsNothing() {
        QVERIFY(useStun({silent.host()}, 600000, 600000));
        QString topAtInitiated, statusAtInitiated;
        QMetaObject::Connection watch =
            connect(adapter()->userAgent(), &marvik::sip::UserAgent::callEvent, this,
                    [&](marvik::sip::Call *, const CallEvent &e) {
                        if (e.kind != CallEvent::Kind::Initiated)
                            return;
                        // The engine heard the event first: its screen is already up.
                        topAtInitiated = topPage();
                        statusAtInitiated = status();
                        QTimer::singleShot(0, this, [this] { click(QStringLiteral("hangupButton")); });
                    });
        pressCall();
        QTRY_VERIFY_WITH_TIMEOUT(!topAtInitiated.isEmpty(), 15000);
        disconnect(watch);
        QCOMPARE(topAtInitiated, QStringLiteral("softphoneCallingPage"));
        QCOMPARE(statusAtInitiated, QStringLiteral("전화 발신중입니다"));
        expectIdleOnTheDialPad();
        // A round trip through Kamailio on the same socket: whatever the hang-up sent is logged by now.
        QCOMPARE(world.service.kamailio.sendMessage(world.service.seed.sipNumber, QStringLiteral("ping")),
                 200);
        QVERIFY(invitesSent().isEmpty());
        QVERIFY(world.service.kamailio.logLines(QStringLiteral("MARVIK request CANCEL")).isEmpty());
        QVERIFY(other.incoming.isEmpty());
    }

    // A STUN server that never answers holds the INVITE only for the bound after the host
    // candidates: it reaches the other phone before a session without the bound has even given
    // up on that server, and the call connects with audio.
    void silentStunServerDelaysTheInviteOnlyByTheBound() {
        QVERIFY(useStun({silent.host()}, 500, 600000));
        marvik::media::GstMediaEngine media{[] {
            marvik::media::GstMediaEngine::Options tone;
            tone.devices = marvik::media::GstMediaEngine::Devices::TestTone;
            return tone;
        }()};
        marvik::media::MediaConfig unbounded;
        unbounded.iceServers = {QStringLiteral("stun:%1:19302").arg(silent.host())};
        unbounded.localAddresses = {QStringLiteral("127.0.0.1")};
        unbounded.gatherTimeoutMs = 600000;
        unbounded.gatherAfterHostMs = 600000;
        std::unique_ptr<marvik::media::MediaSession> reference = media.createSession(nullptr, unbounded);
        QStringList order;
        QObject scope; // the watches end with this test
        connect(reference.get(), &marvik::media::MediaSession::localDescriptionReady, &scope,
                [&] { order << QStringLiteral("ice gave up"); });
        connect(&other.agent, &marvik::sip::UserAgent::callEvent, &scope,
                [&](marvik::sip::Call *call, const CallEvent &e) {
                    if (e.kind == CallEvent::Kind::Initiated &&
                        call->direction() == marvik::sip::Call::Direction::Incoming)
                        order << QStringLiteral("invite");
                });
        reference->createOffer();
        pressCall();
        QTRY_COMPARE_WITH_TIMEOUT(order.size(), 2, 20000);
        QCOMPARE(order, QStringList({QStringLiteral("invite"), QStringLiteral("ice gave up")}));
        const QString offer = other.incoming.first()->inviteText();
        QVERIFY2(offer.contains(QLatin1String(" typ host")), qPrintable(offer));
        QVERIFY(!offer.contains(QLatin1String(" typ srflx")));

        QVERIFY(other.answerFirst());
        QTRY_VERIFY_WITH_TIMEOUT(world.app->engine->callConnected(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(adapter()->receivedAudioBuffers() > 20, 15000);
        click(QStringLiteral("hangupButton"));
        expectIdleOnTheDialPad();
        QTRY_VERIFY_WITH_TIMEOUT(other.sawKind(CallEvent::Kind::Ended), 15000);
    }

    // A STUN server that answers in time puts our server-reflexive address in the offer.
    void answeringStunServerAddsServerReflexive() {
        QVERIFY(useStun({answering.host()}, 500, 3000));
        const int answered = answering.answers();
        pressCall();
        QTRY_COMPARE_WITH_TIMEOUT(other.incoming.size(), 1, 20000);
        QVERIFY(answering.answers() > answered);
        const QString offer = other.incoming.first()->inviteText();
        QVERIFY2(offer.contains(QStringLiteral(" %1 ").arg(answering.mappedAddress.toString())) &&
                     offer.contains(QLatin1String(" typ srflx raddr 127.0.0.1 ")),
                 qPrintable(offer));
        QVERIFY(offer.contains(QLatin1String(" typ host")));
        other.incoming.first()->hangup(603);
        expectIdleOnTheDialPad();
    }
};

QTEST_MAIN(TstCallSetup)
#include "tst_call_setup.moc"
