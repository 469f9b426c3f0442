#include "other_phone.h"
#include "signed_in_on_kamailio.h"
#include "skipping_clock.h"

#include "controller/softphone/sip_user_agent_adapter.h"
#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "main.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/home_page_view.h"
#include "ui/mainpage/page_call_controller.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

#include <cstdio>

// The teacher, signed in through the program's own start-up against the stand-in and a Kamailio on
// loopback, calls a phone that then dies mid-call: its process killed (its WebSocket just closes,
// no BYE), or its audio alone stopped while its SIP stays. The call ends by itself within 35 s with
// one BYE, the calling screen goes and the call history is loaded again.

namespace {

// The other phone in a process of its own (this program, started with MARVIK_DYING_PHONE): it
// answers every call, and says "registered" and "answered" on stdout.
int runDyingPhone(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    OtherPhone phone;
    const QList<QSslCertificate> ca = QSslCertificate::fromPath(qEnvironmentVariable("MARVIK_PHONE_CA"));
    if (ca.isEmpty() || !phone.start(QUrl(qEnvironmentVariable("MARVIK_PHONE_WSS")),
                                     qEnvironmentVariable("MARVIK_PHONE_DOMAIN"), ca.first(),
                                     qEnvironmentVariable("MARVIK_PHONE_USER"),
                                     qEnvironmentVariable("MARVIK_PHONE_PASSWORD")))
        return 1;
    std::printf("registered\n");
    std::fflush(stdout);
    QObject::connect(&phone.agent, &marvik::sip::UserAgent::callEvent, &app,
                     [&phone](marvik::sip::Call *call, const marvik::sip::CallEvent &e) {
                         if (e.kind == marvik::sip::CallEvent::Kind::Progress &&
                             call->direction() == marvik::sip::Call::Direction::Incoming)
                             QTimer::singleShot(0, &phone.agent, [&phone] { phone.answerFirst(); });
                         if (e.kind == marvik::sip::CallEvent::Kind::Confirmed) {
                             std::printf("answered\n");
                             std::fflush(stdout);
                         }
                     });
    return app.exec();
}

} // namespace

class TstCallEndKamailio : public QObject {
    Q_OBJECT
private:
    const QString callee = QStringLiteral("07080003003");
    const QString calleePassword = QStringLiteral("dying-pw");
    SignedInOnKamailio world;
    SkippingClock clock;

    SipUserAgentAdapter *adapter() const {
        return dynamic_cast<SipUserAgentAdapter *>(world.app->engine->agent());
    }
    QString topPage() const { return rootScreen()->navigator()->topPage()->objectName(); }
    QStringList byesSent() {
        // A round trip through Kamailio on the teacher's socket: what went before it is logged.
        world.service.kamailio.sendMessage(world.service.seed.sipNumber, QStringLiteral("ping"));
        return world.service.kamailio.logLines(QStringLiteral("MARVIK request BYE from sip:") +
                                               world.service.seed.sipNumber + QLatin1Char('@'));
    }
    int historyLoads() {
        return int(world.service.server.requestsTo(QStringLiteral("/call/list/101")).size());
    }

    // The teacher calls the callee and waits until its audio reaches her.
    void callAndHear() {
        world.pressCall(callee, clock);
        QTRY_COMPARE_WITH_TIMEOUT(topPage(), QStringLiteral("softphoneCallingPage"), 10000);
        const qint64 heard = adapter()->receivedAudioBuffers();
        QTRY_VERIFY_WITH_TIMEOUT(adapter()->receivedAudioBuffers() > heard + 50, 20000);
    }
    // The call is gone by itself: one BYE, no calling screen, the history asked again.
    void expectEndedByItself(int byesBefore, int loadsBefore) {
        QTRY_VERIFY_WITH_TIMEOUT(!world.app->engine->currentCall(), 35000);
        QTRY_VERIFY_WITH_TIMEOUT(topPage() != QStringLiteral("softphoneCallingPage"), 5000);
        QVERIFY(qobject_cast<Home *>(rootScreen()->navigator()->topPage()));
        QCOMPARE(byesSent().size(), byesBefore + 1);
        QTRY_VERIFY_WITH_TIMEOUT(historyLoads() > loadsBefore, 10000);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(KamailioFixture::available(), KamailioFixture::missing);
        const QString error = world.start({{callee, calleePassword}});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The history tab was shown once, so a call's end loads it again.
        auto *home = qobject_cast<Home *>(rootScreen()->navigator()->topPage());
        QVERIFY(home);
        home->pageView()->jumpToPage(Home::TabCall);
        QTRY_VERIFY_WITH_TIMEOUT(Get::existing<PageCallController>(), 5000);
        home->pageView()->jumpToPage(Home::TabKeypad);
    }

    void cleanupTestCase() {
        world.app.reset();
        Get::reset();
    }

    void killedPhoneEndsTheCall() {
        QProcess phone;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MARVIK_DYING_PHONE"), QStringLiteral("1"));
        env.insert(QStringLiteral("MARVIK_PHONE_CA"), world.service.kamailio.caCertPath());
        env.insert(QStringLiteral("MARVIK_PHONE_WSS"), world.service.kamailio.wssUrl().toString());
        env.insert(QStringLiteral("MARVIK_PHONE_DOMAIN"), world.service.kamailio.domain());
        env.insert(QStringLiteral("MARVIK_PHONE_USER"), callee);
        env.insert(QStringLiteral("MARVIK_PHONE_PASSWORD"), calleePassword);
        phone.setProcessEnvironment(env);
        phone.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        phone.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(phone.waitForStarted(5000));
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += phone.readAll()).contains("registered"), 15000);
        const int byesBefore = int(byesSent().size());
        callAndHear();
        const int loadsBefore = historyLoads();
        phone.kill();
        QVERIFY(phone.waitForFinished(5000));
        expectEndedByItself(byesBefore, loadsBefore);
    }

    void stoppedAudioEndsTheCall() {
        OtherPhone phone;
        QVERIFY(phone.start(world.service.kamailio, callee, calleePassword));
        QObject::connect(&phone.agent, &marvik::sip::UserAgent::callEvent, &phone.agent,
                         [&phone](marvik::sip::Call *call, const marvik::sip::CallEvent &e) {
                             if (e.kind == marvik::sip::CallEvent::Kind::Progress &&
                                 call->direction() == marvik::sip::Call::Direction::Incoming)
                                 QTimer::singleShot(0, &phone.agent, [&phone] { phone.answerFirst(); });
                         });
        const int byesBefore = int(byesSent().size());
        callAndHear();
        const int loadsBefore = historyLoads();
        phone.stopMedia();
        expectEndedByItself(byesBefore, loadsBefore);
        // The phone's SIP was there all along: it got the BYE and its call ended.
        QTRY_VERIFY_WITH_TIMEOUT(phone.sawKind(marvik::sip::CallEvent::Kind::Ended), 5000);
        phone.agent.stop();
    }
};

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsSet("MARVIK_DYING_PHONE"))
        return runDyingPhone(argc, argv);
    QApplication app(argc, argv);
    TstCallEndKamailio test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_call_end_kamailio.moc"
