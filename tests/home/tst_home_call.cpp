#include "loopback_service.h"

#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "main.h"
#include "media/gst_media_engine.h"
#include "platform/window_control.h"
#include "sip/session/call.h"
#include "sip/user_agent.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/keypad_controller.h"

#include <QSignalSpy>
#include <QTest>

// Signed in through the program's own start-up against the stand-in service and a Kamailio on
// loopback, the teacher types a number on the dial pad and presses call: the number goes through
// the server's check and the INVITE reaches the phone registered under it.
class TstHomeCall : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dialPadCallReachesAnotherPhone() {
        if (!KamailioFixture::available())
            QSKIP("kamailio is not installed");
        const QString callee = QStringLiteral("07080002002");
        LoopbackService service;
        const QString error = service.start({{callee, QStringLiteral("callee-pw")}});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const auto &seed = service.seed;
        auto &server = service.server;
        auto &kamailio = service.kamailio;

        {
            QWidget window;
            marvik::platform::QtWindowControl control(&window);
            startApp(control, nullptr, {});
            QTRY_VERIFY_WITH_TIMEOUT(
                rootScreen() && qobject_cast<Home *>(rootScreen()->navigator()->topPage()), 15000);
            QCOMPARE(server.requestsTo(QStringLiteral("/authorize/pc-user")).size(), 1);
            QCOMPARE(server.requestsTo(QStringLiteral("/app/version/windows")).size(), 1);

            auto *engine = Get::existing<SoftphoneController>();
            QVERIFY(engine);
            QTRY_VERIFY_WITH_TIMEOUT(engine->registered.value(), 15000);

            // The other phone: a bare user agent registered under the callee's number.
            marvik::media::GstMediaEngine::Options tone;
            tone.devices = marvik::media::GstMediaEngine::Devices::TestTone;
            marvik::media::GstMediaEngine calleeMedia(tone);
            marvik::sip::UserAgent other(&calleeMedia);
            QList<QPointer<marvik::sip::Call>> incoming;
            connect(&other, &marvik::sip::UserAgent::callEvent, this,
                    [&](marvik::sip::Call *call, const marvik::sip::CallEvent &e) {
                        if (e.kind == marvik::sip::CallEvent::Kind::Initiated)
                            incoming << call;
                    });
            marvik::sip::UserAgentSettings s;
            s.webSocketUrl = kamailio.wssUrl();
            s.sipUri = QStringLiteral("sip:%1@%2").arg(callee, kamailio.domain());
            s.password = QStringLiteral("callee-pw");
            s.trustedCas = {kamailio.caCertificate()};
            s.iceLocalAddresses = {QStringLiteral("127.0.0.1")};
            QSignalSpy registered(&other, &marvik::sip::UserAgent::registered);
            QVERIFY(other.start(s));
            QVERIFY(registered.wait(10000));

            auto *keypad = Get::existing<KeypadController>();
            QVERIFY(keypad);
            for (const QChar digit : callee)
                keypad->setKeyNum(QString(digit));
            keypad->makeCall();

            QTRY_COMPARE_WITH_TIMEOUT(server.requestsTo(QStringLiteral("/call/phone-number-check")).size(), 1,
                                      10000);
            QVERIFY(server.requestsTo(QStringLiteral("/call/phone-number-check"))
                        .first()
                        .body.contains(callee.toUtf8()));
            QTRY_COMPARE_WITH_TIMEOUT(incoming.size(), 1, 20000);
            QVERIFY(incoming.first());
            QCOMPARE(incoming.first()->direction(), marvik::sip::Call::Direction::Incoming);
            QCOMPARE(incoming.first()->remoteUser(), seed.sipNumber);
            incoming.first()->hangup(603);
            other.stop();
            engine->closeListen();
            Get::reset();
        }
    }
};

QTEST_MAIN(TstHomeCall)
#include "tst_home_call.moc"
