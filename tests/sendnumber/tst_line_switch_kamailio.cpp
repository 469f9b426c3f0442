#include "signed_in_on_kamailio.h"

#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "core/widgets/navigator.h"
#include "main.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_text.h"
#include "ui/mainpage/home.h"
#include "ui/setting/page_setting_controller.h"
#include "ui/setting/setting_ars.h"
#include "ui/setting/setting_ars_controller.h"
#include "util/widgets/util.h"

#include <QTest>

// Signed in through the program's start-up against the stand-in with a line of every kind and a
// Kamailio on loopback, a line switch on the sender-number screen unregisters the SIP account and
// registers it again; the registrar ends with one registration and the screen stays open.
class TstLineSwitchKamailio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void switchRegistersAnew() {
        QVERIFY2(KamailioFixture::available(), KamailioFixture::missing);
        SignedInOnKamailio world;
        world.service.seed.lineKinds = true;
        const QString error = world.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        auto &server = world.service.server;
        SoftphoneController *engine = world.app->engine;
        QTRY_VERIFY_WITH_TIMEOUT(Get::existing<PageSettingController>() &&
                                     Get::existing<PageSettingController>()->lineCount() == 6,
                                 10000);
        // The settings load may restart the registration once more for its display number.
        QTRY_VERIFY_WITH_TIMEOUT(engine->registered.value(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(world.service.kamailio.contacts(world.service.seed.sipNumber).size(), 1,
                                  10000);

        Navigator *navigator = rootScreen()->navigator();
        auto *screen = new SettingARS;
        navigator->push(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->controller()->isLoaded(), 10000);
        const int depth = navigator->depth();
        QList<bool> states;
        engine->registered.listen(screen, [&states](bool on) { states << on; });

        CheckRow *target = nullptr;
        for (auto *row : screen->findChildren<CheckRow *>(QStringLiteral("lineRow"))) {
            auto *number = row->findChild<CustomText *>(QStringLiteral("rowNumber"));
            if (number && number->text() == Util::phonePretty(QStringLiteral("07051230104")))
                target = row;
        }
        QVERIFY(target);
        QTest::mouseClick(target->tapArea(), Qt::LeftButton);
        QTRY_VERIFY(navigator->topDialog());
        QTest::mouseClick(navigator->topDialog()->findChild<CInkWell *>(QStringLiteral("popupConfirm")),
                          Qt::LeftButton);

        QTRY_COMPARE_WITH_TIMEOUT(server.requestsTo(QStringLiteral("/user/send-number-search/104")).size(), 1,
                                  10000);
        QTRY_VERIFY_WITH_TIMEOUT(states.size() >= 2 && states.first() == false && states.last(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(engine->registered.value(), 15000);
        // The settings tab's reload for the new line restarts the registration once more (for its
        // display number) while it applies the reply: once the tab shows the new line, that
        // restart has begun, and the registration that counts is the one after it.
        QTRY_COMPARE_WITH_TIMEOUT(Get::existing<PageSettingController>()->currentLineNumber(),
                                  QStringLiteral("07051230104"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(engine->registered.value(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(world.service.kamailio.contacts(world.service.seed.sipNumber).size(), 1,
                                  10000);
        QCOMPARE(navigator->topPage(), screen);
        QCOMPARE(navigator->depth(), depth);
        QCOMPARE(screen->lineController()->prefix(), QStringLiteral("070"));
    }
};

QTEST_MAIN(TstLineSwitchKamailio)
#include "tst_line_switch_kamailio.moc"
