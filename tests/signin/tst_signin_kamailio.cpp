#include "kamailio_fixture.h"
#include "test_ca.h"

#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "main.h"
#include "platform/window_control.h"
#include "sandbox_server.h"
#include "ui/mainpage/home.h"
#include "util/app_settings.h"
#include "util/preference.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using marvik::sandbox::SandboxServer;
using marvik::sandbox::SeedOptions;

// The program's own start-up, pointed by its settings file at the stand-in service and at a
// Kamailio on loopback: the stored teacher signs in by herself and ends up registered.
class TstSigninKamailio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startUpSignsInAndRegisters() {
        if (!KamailioFixture::available())
            QSKIP("kamailio is not installed");
        SeedOptions seed;
        KamailioFixture kamailio(QStringLiteral("127.0.0.1"));
        QVERIFY(kamailio.addUser(seed.sipNumber, seed.sipPassword));
        QVERIFY2(kamailio.start(), qPrintable(kamailio.error()));
        seed.sipWssUrl = kamailio.wssUrl().toString();
        seed.sipDomain = kamailio.domain();

        auto ca = TestCa::create();
        QVERIFY(ca);
        SandboxServer server;
        QVERIFY2(server.start(ca->serverCertPath(), ca->serverKeyPath()), qPrintable(server.errorString()));
        server.enableSeededData(seed);

        // One file of trusted CAs for the REST client and the SIP WebSocket.
        QTemporaryDir dir;
        QFile cas(dir.filePath(QStringLiteral("cas.pem")));
        QVERIFY(cas.open(QIODevice::WriteOnly));
        for (const QString &path : {ca->caCertPath(), kamailio.caCertPath()}) {
            QFile pem(path);
            QVERIFY(pem.open(QIODevice::ReadOnly));
            cas.write(pem.readAll());
        }
        cas.close();
        QJsonObject config{{"apiBaseUrl", server.baseUrl().toString()},
                           {"extraCaFile", cas.fileName()},
                           {"softphoneServerHost", QStringLiteral("softphone.marvik.test")},
                           {"mediaTestSource", true},
                           {"iceLocalAddresses", QJsonArray{QStringLiteral("127.0.0.1")}}};
        QFile configFile(dir.filePath(QStringLiteral("marvik.json")));
        QVERIFY(configFile.open(QIODevice::WriteOnly));
        configFile.write(QJsonDocument(config).toJson());
        configFile.close();
        qputenv("MARVIK_CONFIG", configFile.fileName().toUtf8());
        AppSettings::reload();

        Preference prefs(dir.filePath(QStringLiteral("prefs.ini")));
        Preference::setInstance(&prefs);
        prefs.setUserId(seed.userId);
        prefs.setUserPassword(seed.password);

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
        Preference::setInstance(nullptr);
    }
};

QTEST_MAIN(TstSigninKamailio)
#include "tst_signin_kamailio.moc"
