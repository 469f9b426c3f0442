/*
 * Saves one picture per settings screen, taken of the whole navigator so that a dialog lying over
 * the page is in it too. Before each test init() builds a new signed-in AccountFixture on the one
 * TestCa, and cleanup() drops it. Most tests hand a new page to save(), which opens it and then
 * takes the picture. What a page depends on, such as a scripted reply, a clock or a ringtone list,
 * has to be in place before that page is built or opened.
 */
#include "account_fixture.h"
#include "doubles/system_ringtones_double.h"
#include "manual_clock.h"
#include "scoped.h"

#include "gallery.h"
#include "platform/system_ringtones.h"
#include "ui/setting/my_info.h"
#include "ui/setting/my_info_pw_check.h"
#include "ui/setting/phone_charge.h"
#include "ui/setting/setting_ringtone.h"
#include "ui/setting/setting_vibration.h"
#include "ui/setting/usage.h"
#include "ui/setting/version_info.h"

using marvik::sandbox::Reply;

// The account and other settings screens on the seeded stand-in, saved to build/gallery/.
class TstAccountGallery : public QObject {
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<AccountFixture> a;

    void save(QWidget *page, const QString &name) {
        a->open(page);
        QVERIFY(gallery::save(a->f.navigator.get(), name));
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    void init() {
        a = std::make_unique<AccountFixture>(*ca);
        a->f.navigator->resize(324, 720);
        QVERIFY(a->f.signIn(false));
        a->f.addEngine();
    }
    void cleanup() { a.reset(); }

    void passwordCheck() { save(new MyInfoPwCheck, QStringLiteral("account_password_check")); }
    void myInfo() { save(new MyInfo, QStringLiteral("account_my_info")); }
    void myPageNotice() {
        // save() can't serve here, because the tap has to come between opening the page and taking
        // the picture.
        auto *info = new MyInfo;
        a->open(info);
        AccountFixture::tap(info->findChild<CInkWell *>(QStringLiteral("myInfoSchoolBox")));
        QVERIFY(gallery::save(a->f.navigator.get(), QStringLiteral("account_my_page_notice")));
    }
    void versionOffersUpdate() {
        a->f.api.server->script(
            "GET", QStringLiteral("/app/version/windows"),
            Reply::envelope(QStringLiteral("000"), {}, R"({"seq":7,"version":"9.0.0","isForce":false})"));
        save(new VersionInfo, QStringLiteral("account_version_update"));
    }
    void usageBothBlocks() {
        // addMonths() keeps the date valid: from 31 March it gives the last day of February, so
        // this is the previous month on any day.
        ManualClock clock(QDateTime(QDate::currentDate().addMonths(-1), QTime(10, 0)));
        Clock::setCurrent(&clock);
        auto *screen = new Usage;
        // The clock is a local object, so it is taken out again before the function can end and
        // leave a dangling pointer behind.
        Clock::setCurrent(nullptr);
        save(screen, QStringLiteral("account_usage"));
    }
    void phoneCharge() { save(new PhoneCharge, QStringLiteral("account_phone_charge")); }
    void ringtone() {
        marvik::platform::SystemRingtonesDouble list;
        list.entries = {
            {QStringLiteral("1"), QStringLiteral("종소리"), QStringLiteral("https://ring.test/1")},
            {QStringLiteral("2"), QStringLiteral("새소리"), QStringLiteral("https://ring.test/2")}};
        // The list is declared before the scope and so is destroyed after it; the pointer given
        // here stays valid for the whole life of the scope.
        Scoped<marvik::platform::SystemRingtones> scope(&list);
        save(new SettingRingtone, QStringLiteral("account_ringtone"));
    }
    void vibration() { save(new SettingVibration, QStringLiteral("account_vibration")); }
};

QTEST_MAIN(TstAccountGallery)
#include "tst_account_gallery.moc"
