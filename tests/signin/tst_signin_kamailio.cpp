#include "loopback_service.h"

#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "main.h"
#include "platform/window_control.h"
#include "ui/mainpage/home.h"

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
            QTRY_VERIFY_WITH_TIMEOUT(!kamailio.contacts(seed.sipNumber).isEmpty(), 5000);
            engine->closeListen();
            Get::reset();
        }
    }
};

QTEST_MAIN(TstSigninKamailio)
#include "tst_signin_kamailio.moc"
