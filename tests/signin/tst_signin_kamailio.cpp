#include "loopback_service.h"
#include "signed_in_app.h"

#include <QTest>

// The program's own start-up, pointed by its settings file at the stand-in service and at a
// Kamailio on loopback: the stored teacher signs in by herself and ends up registered.
class TstSigninKamailio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startUpSignsInAndRegisters() {
        if (!KamailioFixture::available())
            QSKIP("kamailio is not installed");
        LoopbackService service;
        const QString error = service.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const auto &seed = service.seed;
        auto &server = service.server;
        auto &kamailio = service.kamailio;

        {
            SignedInApp app;
            const QString started = app.start();
            QVERIFY2(started.isEmpty(), qPrintable(started));
            QCOMPARE(server.requestsTo(QStringLiteral("/authorize/pc-user")).size(), 1);
            QCOMPARE(server.requestsTo(QStringLiteral("/app/version/windows")).size(), 1);
            SoftphoneController *engine = app.engine;
            QVERIFY(engine->registered.value());
            QTRY_VERIFY_WITH_TIMEOUT(!kamailio.contacts(seed.sipNumber).isEmpty(), 5000);
        }
    }
};

QTEST_MAIN(TstSigninKamailio)
#include "tst_signin_kamailio.moc"
