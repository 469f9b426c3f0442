/*
 * Plays whole call and registration stories through the signed-in program, with Kamailio as the
 * server and further phones as the other parties. Each test builds its own world, drives the
 * engine or the title bar, and reads the outcome from the page on top of the navigator and from
 * what the other phone saw. Network steps are polled with generous limits, while the registration
 * test also moves a manual clock so that the retry delay need not pass in real time.
 */
#include "loopback_service.h"
#include "manual_clock.h"
#include "other_phone.h"
#include "signed_in_app.h"
#include "signed_in_on_kamailio.h"

#include "controller/softphone/registration_backoff.h"
#include "controller/softphone/sip_user_agent_adapter.h"
#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "core/widgets/navigator.h"
#include "main.h"
#include "media/gst_media_engine.h"
#include "platform/window_control.h"
#include "sip/session/call.h"
#include "sip/user_agent.h"
#include "ui/dialog/common_popup.h"
#include "ui/mainpage/home.h"
#include "windows/create_window_title.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Null while there is no root screen, which topName turns into an empty name.
Navigator *navigator() {
    return rootScreen() ? rootScreen()->navigator() : nullptr;
}

// Gives an empty string instead of failing when there is no page, so it can be polled while
// screens come and go.
QString topName() {
    return navigator() && navigator()->topPage() ? navigator()->topPage()->objectName() : QString();
}

// Finds the title bar at any depth below the page; null for a null page or a page without one.
CreateWindowTitle *titleOf(QWidget *page) {
    return page ? page->findChild<CreateWindowTitle *>() : nullptr;
}

// Expects a top page with a title bar, which the tests verify beforehand. Pending events are run
// after the click so that its effects are in place when the caller looks.
void pressMinimise() {
    auto *minimise =
        titleOf(navigator()->topPage())->findChild<QAbstractButton *>(QStringLiteral("titleMinimize"));
    QTest::mouseClick(minimise, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// Counts only visible popups, adding each bool as 0 or 1, so a closed popup that still exists as a
// child does not count.
int popupsShown(QWidget *window) {
    int shown = 0;
    for (auto *popup : window->findChildren<CommonPopup *>())
        shown += popup->isVisible();
    return shown;
}

} // namespace

// Signed in through the program's own start-up against the stand-in service and Kamailio: the
// title bar on every signed-in screen, minimising over call screens, a hidden call set aside by an
// outgoing one, and the registration that comes back by itself once the server is mended.
class TstMendsKamailio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test, so a machine without Kamailio gets the reason reported for each of
    // them.
    void init() { QVERIFY2(KamailioFixture::available(), KamailioFixture::missing); }

    void callScreensKeepTheTitleBarAndSurviveMinimising() {
        const QString caller = QStringLiteral("07080003003");
        SignedInOnKamailio world;
        const QString error = world.start({{caller, QStringLiteral("caller-pw")}});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        SoftphoneController *engine = world.app->engine;
        // Guarded, so that the later checks can tell whether this very page survived the call and
        // is shown again, not merely a page like it.
        const QPointer<QWidget> home = navigator()->topPage();
        QVERIFY(titleOf(home) && titleOf(home)->isVisible());

        OtherPhone phone;
        QVERIFY(phone.start(world.service.kamailio, caller, QStringLiteral("caller-pw")));
        QVERIFY(phone.call(world.service.seed.sipNumber));
        QTRY_COMPARE_WITH_TIMEOUT(topName(), QStringLiteral("softphoneCallInputPage"), 20000);
        QVERIFY(titleOf(navigator()->topPage())->isVisible());
        pressMinimise();
        // Minimising must neither close the ringing screen nor drop the call nor destroy the home
        // page underneath.
        QCOMPARE(topName(), QStringLiteral("softphoneCallInputPage"));
        QVERIFY(engine->currentCall());
        QVERIFY(home);

        engine->handleAccept();
        QTRY_VERIFY_WITH_TIMEOUT(engine->callConnected(), 20000);
        QCOMPARE(topName(), QStringLiteral("softphoneCallingPage"));
        QVERIFY(titleOf(navigator()->topPage())->isVisible());
        pressMinimise();
        QCOMPARE(topName(), QStringLiteral("softphoneCallingPage"));
        QVERIFY(engine->callConnected());
        // Looks from the other end: the engine could still believe in a call that minimising had
        // already hung up.
        QVERIFY(!phone.sawKind(marvik::sip::CallEvent::Kind::Ended));

        engine->hangup();
        QTRY_VERIFY_WITH_TIMEOUT(phone.sawKind(marvik::sip::CallEvent::Kind::Ended), 10000);
        QCOMPARE(navigator()->topPage(), home.data());

        // The title bar's periodic check (what its 10800 s timer runs) learns of a newer version.
        world.service.server.script(
            "GET", QStringLiteral("/app/version/windows"),
            marvik::sandbox::Reply::envelope(
                QStringLiteral("000"), QStringLiteral("성공"),
                R"({"seq": 7, "version": "99.0.0", "isForce": false, "message": "새 버전"})"));
        CreateWindowTitle::versionCheck();
        // Taken from the home page's own title bar, which is on top again after the hang-up.
        QWidget *icon = titleOf(home)->findChild<QWidget *>(QStringLiteral("titleUpdateIcon"));
        QTRY_VERIFY_WITH_TIMEOUT(icon->isVisible(), 10000);
        // The scripted version is not forced, so the icon is the only sign of it and no popup may
        // interrupt the user.
        QCOMPARE(popupsShown(&world.app->window), 0);
        phone.agent.stop();
    }

    void dialOutEndsTheHiddenCallWith480() {
        const QString callee = QStringLiteral("07080002002");
        SignedInOnKamailio world;
        const QString error = world.start({{QStringLiteral("anonymous"), QStringLiteral("anon-pw")},
                                           {callee, QStringLiteral("callee-pw")}});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        SoftphoneController *engine = world.app->engine;

        OtherPhone anonymous;
        QVERIFY(
            anonymous.start(world.service.kamailio, QStringLiteral("anonymous"), QStringLiteral("anon-pw")));
        OtherPhone other;
        QVERIFY(other.start(world.service.kamailio, callee, QStringLiteral("callee-pw")));
        QVERIFY(anonymous.call(world.service.seed.sipNumber));
        QTRY_VERIFY_WITH_TIMEOUT(engine->currentCall(), 20000);
        // The engine has a current call while Home is still on top: this is the hidden state that
        // dialling out has to clear.
        QVERIFY(qobject_cast<Home *>(navigator()->topPage())); // no screen for it

        engine->call(callee);
        // The hidden caller is refused with 480 before the test goes on to look for the new call
        // at the callee.
        QTRY_VERIFY_WITH_TIMEOUT(anonymous.sawFailure(480), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(other.incoming.size(), 1, 20000);
        QCOMPARE(topName(), QStringLiteral("softphoneCallingPage"));
        // Leaves half a second for a late end of the hidden call to come in; if that end were
        // taken for the current call's, it would close the calling screen.
        QTest::qWait(500);
        QCOMPARE(topName(), QStringLiteral("softphoneCallingPage"));
        QCOMPARE(engine->callDirection(), std::optional(SoftphoneCallType::send));
        // The callee declines, and only this end, the outgoing call's own, brings Home back.
        other.incoming.first()->hangup(603);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Home *>(navigator()->topPage()), 10000);
        anonymous.agent.stop();
        other.agent.stop();
    }

    void registrationComesBackAfterTheServerIsMended() {
        LoopbackService service;
        const QString error = service.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Kamailio knows another password than the one the sign-in hands out.
        QVERIFY(service.kamailio.addUser(service.seed.sipNumber, QStringLiteral("not-the-same")));
        SignedInApp app;
        const QString started = app.start(false);
        QVERIFY2(started.isEmpty(), qPrintable(started));
        // The long wait goes through the clock; the failure comes after the 200 ms start.
        ManualClockScope clock;
        SoftphoneController *engine = app.engine;
        // The backoff belongs to the real adapter, so the test stops here if the engine runs on
        // another agent.
        auto *adapter = dynamic_cast<SipUserAgentAdapter *>(engine->agent());
        QVERIFY(adapter);
        RegistrationBackoff *backoff = adapter->registrationBackoff();
        QVERIFY2(QTest::qWaitFor([backoff] { return backoff->waiting(); }, 15000),
                 qPrintable(QStringLiteral("registered %1, contacts %2")
                                .arg(engine->registered())
                                .arg(service.kamailio.contacts(service.seed.sipNumber).join(u' '))));
        QVERIFY(!engine->registered());
        // The delay now running is the first one; the next is already doubled, so exactly one
        // failure has been counted.
        QCOMPARE(backoff->nextDelayMs(), 2 * RegistrationBackoff::firstDelayMs);

        QVERIFY(service.kamailio.addUser(service.seed.sipNumber, service.seed.sipPassword));
        // Stops 1000 ms short of the delay. The 300 ms of real time that follow would let a
        // premature attempt reach the server and show up as registered; the last 1000 ms then
        // complete the delay exactly.
        clock.clock.advance(RegistrationBackoff::firstDelayMs - 1000);
        QTest::qWait(300);
        QVERIFY(!engine->registered());
        clock.clock.advance(1000);
        // Falls back to real time when the failure beat the manual clock.
        QTRY_VERIFY_WITH_TIMEOUT(engine->registered(), 45000);
        QVERIFY(!service.kamailio.contacts(service.seed.sipNumber).isEmpty());
        // Success puts the delay back to its first value, so a later outage starts with the short
        // wait again.
        QCOMPARE(backoff->nextDelayMs(), RegistrationBackoff::firstDelayMs);
        QCOMPARE(popupsShown(&app.window), 0);
    }
};

QTEST_MAIN(TstMendsKamailio)
#include "tst_mends_kamailio.moc"
