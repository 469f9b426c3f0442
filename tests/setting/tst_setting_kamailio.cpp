#include "signed_in_on_kamailio.h"

#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "core/widgets/navigator.h"
#include "core/widgets/page.h"
#include "main.h"
#include "ui/mainpage/home.h"
#include "ui/setting/page_setting_controller.h"

#include <QTest>

// Signed in through the program's start-up against the stand-in and a Kamailio on loopback, a
// forced settings reload registers the SIP account anew while the page the teacher is on stays.
class TstSettingKamailio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void forcedReloadRegistersAnew() {
        QVERIFY2(KamailioFixture::available(), KamailioFixture::missing);
        SignedInOnKamailio world;
        const QString error = world.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        auto &server = world.service.server;
        SoftphoneController *engine = world.app->engine;
        auto *tab = Get::existing<PageSettingController>();
        QVERIFY(tab);
        QTRY_COMPARE_WITH_TIMEOUT(server.requestsTo(QStringLiteral("/call/setting")).size(), 1, 10000);

        Navigator *navigator = rootScreen()->navigator();
        auto *above = new Page;
        navigator->push(above);
        QList<bool> states;
        engine->registered.listen(above, [&states](bool on) { states << on; });

        tab->loadData(true);
        QTRY_COMPARE_WITH_TIMEOUT(server.requestsTo(QStringLiteral("/call/setting")).size(), 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(states, (QList<bool>{false, true}), 15000);
        QCOMPARE(navigator->topPage(), above);
        QCOMPARE(navigator->depth(), 2);
    }
};

QTEST_MAIN(TstSettingKamailio)
#include "tst_setting_kamailio.moc"
