#include "navigator_fixture.h"
#include "other_phone.h"
#include "signed_in_on_kamailio.h"
#include "skipping_clock.h"

#include "controller/softphone/sip_user_agent_adapter.h"
#include "network/api/api_controller.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/home_page_view.h"
#include "ui/mainpage/page_call_controller.h"
#include "ui/softphone/softphone_call_button.h"
#include "util/service_tls.h"

#include <QTest>

#include <atomic>

#include <gst/gst.h>

using marvik::sip::CallEvent;

namespace {

std::atomic<int> storeReads{0};

} // namespace

// The teacher's program, started in a process that has not run GStreamer, signed in through its
// own start-up against the stand-in service and Kamailio; the other phone is registered under the
// callee's number. The service's CA is trusted only through the settings' extra CA file.
class TstFirstCall : public QObject {
    Q_OBJECT
private:
    const QString callee = QStringLiteral("07080002002");
    const QString calleePassword = QStringLiteral("callee-pw");
    SignedInOnKamailio world;
    OtherPhone other;
    SkippingClock clock;
    bool gstBeforeSignIn = true;

    SipUserAgentAdapter *adapter() const {
        return dynamic_cast<SipUserAgentAdapter *>(world.app->engine->agent());
    }
    Navigator *navigator() const { return rootScreen()->navigator(); }
    QString teacher() const { return world.service.seed.sipNumber; }
    // What Kamailio saw the teacher send, by method.
    QStringList sentByTeacher(const QString &method) {
        return world.service.kamailio.logLines(QStringLiteral("MARVIK request ") + method +
                                               QStringLiteral(" from sip:") + teacher() + QLatin1Char('@'));
    }
    // A round trip through Kamailio on the teacher's socket: what she sent before is logged by now.
    void flushTeacher() {
        QCOMPARE(world.service.kamailio.sendMessage(teacher(), QStringLiteral("ping")), 200);
    }

    void pressCall() { world.pressCall(callee, clock); }

    // The teacher calls the other phone, which answers; audio flows both ways.
    void connectedCall() {
        pressCall();
        QTRY_COMPARE_WITH_TIMEOUT(other.incoming.size(), 1, 20000);
        QVERIFY(other.answerFirst());
        QTRY_VERIFY_WITH_TIMEOUT(world.app->engine->callConnected(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(adapter()->receivedAudioBuffers() > 20, 15000);
    }

    void expectIdle() {
        QTRY_VERIFY_WITH_TIMEOUT(!world.app->engine->currentCall(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(navigator()->depth(), 1, 5000);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(KamailioFixture::available(), KamailioFixture::missing);
        setSystemCaReader([] {
            ++storeReads;
            return QSslConfiguration::systemCaCertificates();
        });
        gstBeforeSignIn = gst_is_initialized();
        const QString error = world.start({{callee, calleePassword}});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!AppSettings::current().extraCaFile.isEmpty());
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

    // The first call of the process: the calling screen is up before the microphone check has
    // ended (the SIP call, placed once the check ends, does not exist yet when it shows), and the
    // INVITE follows.
    void firstCallShowsItsScreenBeforeTheMicrophoneCheck() {
        QVERIFY2(!gstBeforeSignIn, "nothing in this process may start GStreamer before the program");
        int callsAtScreen = -1;
        QObject scope;
        connect(navigator(), &Navigator::stackChanged, &scope, [&] {
            if (callsAtScreen >= 0 || navigator()->topPage()->objectName() != u"softphoneCallingPage")
                return;
            callsAtScreen = 0;
            for (const marvik::sip::Call *call : adapter()->userAgent()->findChildren<marvik::sip::Call *>())
                callsAtScreen += call->isEnded() ? 0 : 1;
        });
        pressCall();
        QTRY_VERIFY_WITH_TIMEOUT(callsAtScreen >= 0, 10000);
        QCOMPARE(callsAtScreen, 0);
        QTRY_COMPARE_WITH_TIMEOUT(other.incoming.size(), 1, 20000);
        QCOMPARE(navigator()->topPage()->objectName(), QStringLiteral("softphoneCallingPage"));
        QCOMPARE(navigator()->depth(), 2); // the call's first event did not open a second screen
        QTest::mouseClick(
            navigator()->topPage()->findChild<SoftphoneCallButton *>(QStringLiteral("hangupButton")),
            Qt::LeftButton);
        expectIdle();
        QTRY_VERIFY_WITH_TIMEOUT(!other.incoming.first() || other.incoming.first()->isEnded(), 15000);
    }

    // The ring sound lives on the service's web, trusted only through the extra CA file.
    void incomingCallRingsWithTheServicesTrust() {
        AppSettings settings = AppSettings::current();
        settings.serviceWebUrl = world.service.server.baseUrl().toString();
        AppSettings::setCurrent(settings);
        const QString ring = QStringLiteral("/web/pc/wav/face_talk_wait_0.wav");
        world.service.server.clearRequests();
        QVERIFY(other.call(teacher()));
        QTRY_COMPARE_WITH_TIMEOUT(navigator()->topPage()->objectName(),
                                  QStringLiteral("softphoneCallInputPage"), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(world.service.server.requestsTo(ring).size(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(world.app->engine->ringPlayer()->isPlaying(), 10000);
        other.outgoing.first()->hangup();
        expectIdle();
        QVERIFY(!world.app->engine->ringPlayer()->isPlaying());
    }

    // The peer hangs up: its media goes first, its BYE follows; the call ends as the peer's
    // hang-up and no BYE of ours goes after it.
    void remoteHangupEndsTheCallWithoutOurBye() {
        connectedCall();
        QList<CallEvent> ours;
        QObject scope;
        connect(adapter()->userAgent(), &marvik::sip::UserAgent::callEvent, &scope,
                [&](marvik::sip::Call *, const CallEvent &e) { ours << e; });
        other.incoming.first()->hangup();
        expectIdle();
        QTest::qWait(marvik::sip::Call::mediaLossGraceMs + 500);
        flushTeacher();
        QVERIFY(sentByTeacher(QStringLiteral("BYE")).isEmpty());
        QVERIFY(!ours.isEmpty());
        QCOMPARE(ours.last().kind, CallEvent::Kind::Ended);
        QCOMPARE(ours.last().originator, CallEvent::Originator::Remote);
    }

    // Every call above, a SIP sign-in again and a REST sign-in with the extra CA set read the
    // system's store once in all.
    void theTrustIsReadOnce() {
        world.app->engine->reRegister();
        QTRY_VERIFY_WITH_TIMEOUT(world.app->engine->registered(), 15000);
        bool signedIn = false;
        Get::put<APIController>()->login(
            world.service.seed.userId, [&](const marvik::data::ResultUser &) { signedIn = true; },
            world.service.seed.password);
        QTRY_VERIFY_WITH_TIMEOUT(signedIn, 10000);
        QCOMPARE(storeReads.load(), 1);
    }

    // The service says the session expired ("700") to the call history's reload after a call: the
    // teacher sees the server's message. Last: the dialog leads back to the intro.
    void sessionExpiryAfterACallShowsItsDialog() {
        auto &server = world.service.server;
        auto *home = qobject_cast<Home *>(navigator()->topPage());
        QVERIFY(home);
        server.clearRequests();
        home->pageView()->jumpToPage(Home::TabCall);
        QString path;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const auto &request : server.requests()) {
                    if (request.path.startsWith(QLatin1String("/call/list/")))
                        path = request.path;
                }
                return !path.isEmpty();
            }(),
            10000);
        QVERIFY(Get::isRegistered<PageCallController>());
        home->pageView()->jumpToPage(Home::TabKeypad);
        const QString expired = QStringLiteral("세션이 만료되었습니다.");
        server.scriptOnce("GET", path, marvik::sandbox::Reply::envelope(QStringLiteral("700"), expired));
        connectedCall();
        other.incoming.first()->hangup();
        expectIdle();
        QTRY_COMPARE_WITH_TIMEOUT(topDialogMessage(*navigator()), expired, 10000);
    }
};

QTEST_MAIN(TstFirstCall)
#include "tst_first_call.moc"
