#include "other_phone.h"
#include "signed_in_on_kamailio.h"

#include "ui/mainpage/keypad_controller.h"

#include <QTest>

// Signed in through the program's own start-up against the stand-in service and a Kamailio on
// loopback, the teacher types a number on the dial pad and presses call: the number goes through
// the server's check and the INVITE reaches the phone registered under it.
class TstHomeCall : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dialPadCallReachesAnotherPhone() {
        QVERIFY2(KamailioFixture::available(), KamailioFixture::missing);
        const QString callee = QStringLiteral("07080002002");
        SignedInOnKamailio world;
        const QString error = world.start({{callee, QStringLiteral("callee-pw")}});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const auto &seed = world.service.seed;
        auto &server = world.service.server;
        auto &kamailio = world.service.kamailio;

        QCOMPARE(server.requestsTo(QStringLiteral("/authorize/pc-user")).size(), 1);
        QCOMPARE(server.requestsTo(QStringLiteral("/app/version/windows")).size(), 1);
        SoftphoneController *engine = world.app->engine;

        // The other phone, registered under the callee's number.
        OtherPhone other;
        QVERIFY(other.start(kamailio, callee, QStringLiteral("callee-pw")));

        auto *keypad = Get::existing<KeypadController>();
        QVERIFY(keypad);
        for (const QChar digit : callee)
            keypad->setKeyNum(QString(digit));
        QVERIFY(!keypad->keyNum.value().isEmpty());
        keypad->makeCall();

        QTRY_COMPARE_WITH_TIMEOUT(server.requestsTo(QStringLiteral("/call/phone-number-check")).size(), 1,
                                  10000);
        QVERIFY(server.requestsTo(QStringLiteral("/call/phone-number-check"))
                    .first()
                    .body.contains(callee.toUtf8()));
        QTRY_COMPARE_WITH_TIMEOUT(other.incoming.size(), 1, 20000);
        QVERIFY(other.incoming.first());
        QCOMPARE(other.incoming.first()->remoteUser(), seed.sipNumber);
        // The engine cleared the typed number when it placed the call.
        QCOMPARE(keypad->keyNum.value(), QString());
        other.incoming.first()->hangup(603);
        QTRY_VERIFY_WITH_TIMEOUT(!engine->currentCall(), 10000);
        QCOMPARE(keypad->keyNum.value(), QString());
        other.agent.stop();
    }
};

QTEST_MAIN(TstHomeCall)
#include "tst_home_call.moc"
