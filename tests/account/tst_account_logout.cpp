/*
 * Runs one long logout through the started program, with a real SIP registrar in place of an agent
 * double. The steps build on one another: start-up signs in and registers, the password check
 * opens the account, and the confirmed logout clears the store and the controllers. Network
 * effects are awaited with time limits, while local state is checked directly once the intro is on
 * top.
 */
#include "signed_in_on_kamailio.h"

#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "core/widgets/navigator.h"
#include "main.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text_field.h"
#include "ui/dialog/common_popup.h"
#include "ui/intro/intro.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/page_call_controller.h"
#include "ui/setting/my_info.h"
#include "ui/setting/my_info_controller.h"
#include "ui/setting/my_info_pw_check.h"
#include "ui/setting/page_setting_controller.h"

#include <QLineEdit>
#include <QSettings>
#include <QTest>

namespace {

void tap(QWidget *area) {
    QTest::qWait(320);
    QTest::mouseClick(area, Qt::LeftButton);
}

// Returns false when the top dialog is missing, is not a CommonPopup or has no confirm button, so
// the caller's QVERIFY reports it.
bool pressConfirm(Navigator *navigator) {
    auto *popup = qobject_cast<CommonPopup *>(navigator->topDialog());
    auto *confirm = popup ? popup->findChild<CInkWell *>(QStringLiteral("popupConfirm")) : nullptr;
    if (!confirm)
        return false;
    QTest::mouseClick(confirm, Qt::LeftButton);
    return true;
}

} // namespace

// Signed in through the program's start-up against the stand-in and a Kamailio on loopback, the
// teacher re-types her password, opens her account and logs out.
class TstAccountLogout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void logoutEndsTheSessionAndUnregisters() {
        // Without Kamailio the test fails with the reason; it is not skipped.
        QVERIFY2(KamailioFixture::available(), KamailioFixture::missing);
        SignedInOnKamailio world;
        const QString error = world.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        auto &server = world.service.server;
        auto &kamailio = world.service.kamailio;
        SoftphoneController *engine = world.app->engine;
        // The contact must be seen first, or its absence after logout would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!kamailio.contacts(world.service.seed.sipNumber).isEmpty(), 5000);
        // The tabs that hold her data are there, as after a look at them.
        Get::put<PageSettingController>();
        PageCallController::arrive();

        Navigator *navigator = rootScreen()->navigator();
        auto *check = new MyInfoPwCheck;
        navigator->push(check);
        // Set through the editor widget, because the field wraps the line edit that takes the
        // typing.
        qobject_cast<QLineEdit *>(check->passwordField()->editor())->setText(world.service.seed.password);
        auto *confirm = check->findChild<BottomButton *>(QStringLiteral("pwCheckButton"));
        QVERIFY(confirm);
        tap(confirm->tapArea());
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<MyInfo *>(navigator->topPage()), 10000);
        auto *info = static_cast<MyInfo *>(navigator->topPage());
        // The account's own load is finished before the logout, so no reply is still under way
        // when the page goes.
        QTRY_COMPARE_WITH_TIMEOUT(server.requestsTo(QStringLiteral("/user/info")).size(), 1, 10000);

        tap(info->findChild<CInkWell *>(QStringLiteral("myInfoLogout")));
        QVERIFY(pressConfirm(navigator));

        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Intro *>(navigator->topPage()), 5000);
        QCOMPARE(navigator->depth(), 1);
        QCOMPARE(navigator->dialogCount(), 0);
        // Reads the file anew, so what counts is what was stored.
        QSettings stored(Preference::instance().fileName(), QSettings::IniFormat);
        QCOMPARE(stored.allKeys(), QStringList());
        QVERIFY(!Get::isRegistered<PageSettingController>());
        QVERIFY(!Get::isRegistered<PageCallController>());
        QVERIFY(!Get::isRegistered<MyInfoController>());
        QVERIFY(!engine->listening());
        // The engine has already stopped listening here, but the registrar drops the contact only
        // when the unregister reaches it, hence the wait.
        QTRY_VERIFY_WITH_TIMEOUT(kamailio.contacts(world.service.seed.sipNumber).isEmpty(), 10000);
        // The intro offers its buttons: nothing to sign in with.
        QTest::qWait(3000);
        // The one sign-in is that of the start-up. A second within the three seconds would mean
        // that the intro had found stored credentials.
        QCOMPARE(server.requestsTo(QStringLiteral("/authorize/pc-user")).size(), 1);
        QCOMPARE(navigator->depth(), 1);
    }
};

QTEST_MAIN(TstAccountLogout)
#include "tst_account_logout.moc"
