#include "signed_in_on_kamailio.h"

#include <QTest>

// The program's own start-up, pointed by its settings file at the stand-in service and at a
// Kamailio on loopback: the stored teacher signs in by herself and ends up registered.
class TstSigninKamailio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startUpSignsInAndRegisters() {
        QVERIFY2(KamailioFixture::available(), KamailioFixture::missing);
        SignedInOnKamailio world;
        const QString error = world.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const auto &seed = world.service.seed;
        auto &server = world.service.server;
        auto &kamailio = world.service.kamailio;

        QCOMPARE(server.requestsTo(QStringLiteral("/authorize/pc-user")).size(), 1);
        QCOMPARE(server.requestsTo(QStringLiteral("/app/version/windows")).size(), 1);
        SoftphoneController *engine = world.app->engine;
        QVERIFY(engine->registered.value());
        QTRY_VERIFY_WITH_TIMEOUT(!kamailio.contacts(seed.sipNumber).isEmpty(), 5000);
    }
};

QTEST_MAIN(TstSigninKamailio)
#include "tst_signin_kamailio.moc"
