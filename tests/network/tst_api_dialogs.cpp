// The client's busy indicator and popups on the real dialogs and navigator, offscreen.
#include "api_fixture.h"
#include "navigator_fixture.h"

#include "core/widgets/navigator.h"
#include "core/widgets/page.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/dialog/common_popup.h"
#include "ui/intro/intro.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/util.h"

using namespace marvik::sandbox;
using namespace std::chrono_literals;

// Runs client calls against scripted server replies and checks the dialogs that then stand on a
// real navigator: the busy indicator, the message popups, and what their confirm button leads to.
// A test scripts a reply, starts an operation, and polls with the QTRY macros, because the reply
// comes in through the event loop. The navigator fixture is built before the API fixture and torn
// down after it, so the client has a navigator for as long as it exists. The test CA is made once
// and serves all tests.
class TstApiDialogs : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<NavigatorFixture> screens;
    std::unique_ptr<ApiFixture> f;

    // Returns marker texts instead of failing when no dialog or no message label is there.
    // QTRY_COMPARE can therefore poll this while the busy indicator, or nothing at all, is still
    // on top.
    QString topMessage() const {
        QWidget *top = screens->navigator->topDialog();
        if (!top)
            return QStringLiteral("<none>");
        auto *text = top->findChild<CustomText *>(QStringLiteral("popupMessage"));
        return text ? text->text() : QStringLiteral("<no message>");
    }
    // Looks the button up by object name in the top dialog and clicks its centre. The click is
    // delivered before this returns, so a test may check its direct effects on the next line.
    void press(const char *button) {
        QWidget *top = screens->navigator->topDialog();
        QVERIFY(top);
        auto *b = top->findChild<CInkWell *>(QString::fromLatin1(button));
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    void init() {
        screens = std::make_unique<NavigatorFixture>();
        f = std::make_unique<ApiFixture>(*ca, true);
    }
    void cleanup() {
        f.reset();
        screens.reset();
    }

    void busyIndicatorLivesWhileTheRequestRuns() {
        Reply slow = Reply::envelope(QStringLiteral("000"), QStringLiteral("ok"), R"({"user":null})");
        // The delay keeps the request open long enough for the checks below to see the indicator.
        slow.delay = 300ms;
        f->server->script("GET", QStringLiteral("/user/info"), slow);
        int called = 0;
        f->api->getUserInfo([&](const marvik::data::ResultUser &) {
            ++called;
            // Checked inside the callback: the indicator has to be gone before the caller gets its
            // result, not at some point after.
            QCOMPARE(screens->navigator->dialogCount(), 0);
        });
        // There is no waiting here, so the indicator must open within the getUserInfo call itself.
        QCOMPARE(screens->navigator->dialogCount(), 1);
        QCOMPARE(screens->navigator->topDialog()->objectName(), QStringLiteral("progressDialog"));
        QTRY_COMPARE(called, 1);
        QCOMPARE(screens->navigator->dialogCount(), 0);
    }

    void busyIndicatorClosesUnderAnotherDialog() {
        Reply slow = Reply::envelope(QStringLiteral("000"), QStringLiteral("ok"), R"({"user":null})");
        slow.delay = 300ms;
        f->server->script("GET", QStringLiteral("/user/info"), slow);
        f->api->getUserInfo([](const marvik::data::ResultUser &) {});
        // A popup opened above the busy indicator stays when the indicator closes.
        showPopup(commonPopup(QStringLiteral("위에 뜬 창")));
        QCOMPARE(screens->navigator->dialogCount(), 2);
        QTRY_COMPARE(screens->navigator->dialogCount(), 1);
        QCOMPARE(topMessage(), QStringLiteral("위에 뜬 창"));
    }

    void koreanDeleteMessageShows() {
        f->server->script(
            "DELETE", QStringLiteral("/contact/group-member/%1").arg(ApiFixture::lineSeq),
            Reply::text(
                QStringLiteral(R"({"resultCode":"400","resultMessage":"그룹원을 삭제할 수 없습니다."})")
                    .toUtf8(),
                "application/json"));
        f->api->deleteMember({3}, 8, [](const marvik::data::ResultCommon &) {});
        QTRY_COMPARE(topMessage(), QStringLiteral("그룹원을 삭제할 수 없습니다."));
        // One dialog means the busy indicator has closed and just the popup is left.
        QCOMPARE(screens->navigator->dialogCount(), 1);
        auto *popup = qobject_cast<CommonPopup *>(screens->navigator->topDialog());
        QVERIFY(popup);
        QCOMPARE(popup->options().buttonNum, 1);
        QVERIFY(!popup->options().isPositive);
    }

    void internalErrorToast() {
        // The body says "000" but the HTTP status is 500. The status wins, and the popup shows the
        // internal error text instead of "ok".
        f->server->script("GET", QStringLiteral("/user/info"),
                          Reply::envelope(QStringLiteral("000"), QStringLiteral("ok"), "null", 500));
        f->api->getUserInfo([](const marvik::data::ResultUser &) {});
        QTRY_COMPARE(topMessage(), QStringLiteral("내부 오류가 발생하였습니다."));
        auto *popup = qobject_cast<CommonPopup *>(screens->navigator->topDialog());
        QVERIFY(popup);
        QVERIFY(popup->options().isPositive);
        QCOMPARE(popup->options().buttonNum, 1);
    }

    void restartLeavesTheIntroAsTheOnlyPage() {
        // A second page gives the restart something to remove, so the depth has to fall from 2 to
        // 1.
        screens->navigator->push(new Page);
        QCOMPARE(screens->navigator->depth(), 2);
        f->server->script("GET", QStringLiteral("/user/info"),
                          Reply::envelope(QStringLiteral("700"), QStringLiteral("세션이 만료되었습니다.")));
        f->api->getUserInfo([](const marvik::data::ResultUser &) {});
        QTRY_COMPARE(topMessage(), QStringLiteral("세션이 만료되었습니다."));
        press("popupConfirm");
        QTRY_COMPARE(screens->navigator->depth(), 1);
        QCOMPARE(screens->navigator->dialogCount(), 0);
        QVERIFY(qobject_cast<Intro *>(screens->navigator->topPage()));
    }

    void pointsDialogOpensThePointsPage() {
        f->server->script("GET", QStringLiteral("/user/info"),
                          Reply::envelope(QStringLiteral("150"), QStringLiteral("포인트를 충전하세요.")));
        f->api->getUserInfo([](const marvik::data::ResultUser &) {});
        QTRY_COMPARE(topMessage(), QStringLiteral("포인트를 충전하세요."));
        auto *popup = qobject_cast<CommonPopup *>(screens->navigator->topDialog());
        QVERIFY(popup);
        QCOMPARE(popup->options().buttonNum, 2);
        QCOMPARE(popup->options().confirmButtonTitle, QStringLiteral("충전하기"));
        press("popupConfirm");
        // Compared right after the click: launching the page and closing the popup both happen
        // inside the click handling.
        QCOMPARE(f->launcher.launched, QList<QUrl>{Util::marvikPageUrl(QStringLiteral("point"))});
        QCOMPARE(screens->navigator->dialogCount(), 0);
    }
};

QTEST_MAIN(TstApiDialogs)
#include "tst_api_dialogs.moc"
