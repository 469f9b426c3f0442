// The dial pad and the home screen on the real REST client, against the HTTPS sandbox on loopback.
#include "api_fixture.h"
#include "navigator_fixture.h"
#include "scoped.h"

#include "core/widgets/navigator.h"
#include "core/widgets/page.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/circular_bottom_navigation.h"
#include "ui/custom/custom_text.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/keypad_controller.h"
#include "ui/mainpage/page_keypad.h"
#include "util/widgets/navigation_service.h"

using namespace marvik::sandbox;

namespace {

// One contact in content but 3 in the totals, as the server answers when asked for a page of one.
// The "more" text must therefore take its 3 from the totals and not from the length of content.
const QByteArray threeMatches = R"({"content":[{"clazzSeq":303,"contactSeq":403,"contactName":"박지훈",
    "contactMobileList":[{"contactSeq":403,"contactMobile":"01034560001","contactTypeDisplayName":"일반"}]}],
    "totalPages":3,"totalElements":3,"last":false})";

} // namespace

class TstKeypadService : public QObject {
    Q_OBJECT
private:
    // Declared first, so destroyed last: one CA serves the whole run, and init() builds each
    // test's ApiFixture from it.
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<NavigatorFixture> screens;
    std::unique_ptr<ApiFixture> f;
    std::unique_ptr<Scoped<ApiHandover>> handover;
    QStringList placed;
    QPointer<PageKeypad> page;

    QString topMessage() const { return topDialogMessage(*screens->navigator); }
    // Goes straight to the controller, one setKeyNum() per digit, so the number passes through
    // every prefix: 0103456 makes seven calls, with no wait between them.
    void type(const QString &digits) {
        for (const QChar k : digits)
            page->controller()->setKeyNum(QString(k));
    }
    // A real mouse click on the key, unlike type(), so the wiring from the widget to the call is
    // exercised too.
    void pressCall() {
        CInkWell *call = page->key(QStringLiteral("call"));
        QTest::mouseClick(call, Qt::LeftButton, {}, call->rect().center());
    }
    // isVisibleTo() judges the card relative to the page, so the result does not depend on the
    // window being on screen. The page must hold the card even while it is hidden.
    bool cardShown() const {
        return page->findChild<QWidget *>(QStringLiteral("keypadMatch"))->isVisibleTo(page);
    }
    QString contactPath() const { return QStringLiteral("/contact/list/%1").arg(ApiFixture::lineSeq); }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    void init() {
        screens = std::make_unique<NavigatorFixture>(QSize(324, 631), QString());
        f = std::make_unique<ApiFixture>(*ca, true);
        // Copies the hooks as they stand once ApiFixture is up and replaces placeCall alone, so a
        // call ends in the placed list and the other hooks stay as they were.
        ApiHandover hooks = ApiHandover::instance();
        hooks.placeCall = [this](const QString &number) { placed << number; };
        handover = std::make_unique<Scoped<ApiHandover>>(std::move(hooks));
        auto *host = new Page;
        page = new PageKeypad(host);
        screens->navigator->push(host);
        page->resize(screens->navigator->size());
        page->show();
    }
    void cleanup() {
        // The widgets go first, while the hooks and the server they may still use exist. The
        // handover goes before f because it was laid over it.
        screens.reset();
        handover.reset();
        f.reset();
        placed.clear();
        // This controller is reached through a static accessor and outlives the test, so a dot lit
        // by one test would carry into the next.
        CircularBottomNewIconController::iconController().set(false);
    }

    void lookupAsksForOneContactAndShowsIt() {
        f->server->script("GET", contactPath(),
                          Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), threeMatches));
        type(QStringLiteral("0103456"));
        QVERIFY(f->server->waitForRequests(1));
        const RecordedRequest r = f->server->lastRequest();
        QCOMPARE(r.queryValue(QStringLiteral("page")), QStringLiteral("1"));
        QCOMPARE(r.queryValue(QStringLiteral("size")), QStringLiteral("1"));
        // The newest request must carry all seven digits; a lookup sent for a shorter prefix such
        // as 010 would fail here.
        QCOMPARE(r.queryValue(QStringLiteral("keyword")), QStringLiteral("0103456"));
        QTRY_VERIFY(cardShown());
        // The number takes the card's name on the way in.
        QCOMPARE(page->findChild<CustomText *>(QStringLiteral("keypadMatchName"))->text(),
                 QStringLiteral("박지훈"));
        QCOMPARE(page->findChild<CustomText *>(QStringLiteral("keypadMatchNickname"))->text(),
                 QStringLiteral("일반"));
        // The reply holds 01034560001 without hyphens; the card groups it 3-4-4.
        QCOMPARE(page->findChild<CustomText *>(QStringLiteral("keypadMatchNumber"))->text(),
                 QStringLiteral("010-3456-0001"));
        QCOMPARE(page->findChild<CustomText *>(QStringLiteral("keypadMoreText"))->text(),
                 QStringLiteral("3건 더보기"));
    }

    void refusedLookupHidesCardAndShowsServerMessage() {
        f->server->script("GET", contactPath(),
                          Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), threeMatches));
        type(QStringLiteral("0103456"));
        QTRY_VERIFY(cardShown());
        // Scripted only once the card is up, so the refusal cannot answer the first lookup. The
        // eighth digit below then starts the second one.
        f->server->script("GET", contactPath(),
                          Reply::envelope(QStringLiteral("500"), QStringLiteral("조회에 실패하였습니다.")));
        type(QStringLiteral("0"));
        QTRY_VERIFY(!cardShown());
        QTRY_COMPARE(topMessage(), QStringLiteral("조회에 실패하였습니다."));
    }

    void callKeyGoesThroughNumberCheck() {
        f->server->script("POST", QStringLiteral("/call/phone-number-check"),
                          Reply::envelope(QStringLiteral("000"), QStringLiteral("성공")));
        type(QStringLiteral("01012345678"));
        pressCall();
        QTRY_COMPARE(f->server->requestsTo(QStringLiteral("/call/phone-number-check")).size(), 1);
        // An exact byte comparison: key order and spacing count, and the callee goes out as bare
        // digits although keyNum holds hyphens.
        QCOMPARE(f->server->requestsTo(QStringLiteral("/call/phone-number-check")).first().body,
                 QByteArray(R"({"callerNumber":"05071234567","calleeNumber":"01012345678"})"));
        // Comparing the whole list also catches a number placed twice.
        QTRY_COMPARE(placed, QStringList{QStringLiteral("01012345678")});
    }

    void refusedNumberKeepsTheNumber() {
        f->server->script(
            "POST", QStringLiteral("/call/phone-number-check"),
            Reply::envelope(QStringLiteral("400"), QStringLiteral("발신할 수 없는 번호입니다.")));
        type(QStringLiteral("0101234"));
        pressCall();
        QTRY_COMPARE(topMessage(), QStringLiteral("발신할 수 없는 번호입니다."));
        // Checked after the message is up, when the refusal has been handled and a call would
        // already have been placed.
        QVERIFY(placed.isEmpty());
        // The seven digits survive the refusal in their display grouping: 0101234 reads 010-123-4.
        QCOMPARE(page->controller()->keyNum.value(), QStringLiteral("010-123-4"));
    }

    void emptyNumberShowsPopupAndSendsNothing() {
        pressCall();
        QTRY_COMPARE(topMessage(), QStringLiteral("연락할 전화번호를 입력하세요."));
        // A request that must not happen cannot be polled for, so a wrongly sent one gets 200 ms
        // to reach the server.
        QTest::qWait(200);
        QVERIFY(f->server->requests().isEmpty());
        QVERIFY(placed.isEmpty());
    }

    void homeStartSetsUnreadDot() {
        f->server->script(
            "GET", QStringLiteral("/message/unReadCount/%1").arg(ApiFixture::lineSeq),
            Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), R"({"unReadTotalCount":3})"));
        auto *home = new Home;
        screens->navigator->replaceAll(home);
        QTRY_VERIFY(home->bottomNavigation()->showsNewDot());
        f->server->script(
            "GET", QStringLiteral("/message/unReadCount/%1").arg(ApiFixture::lineSeq),
            Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), R"({"unReadTotalCount":0})"));
        // Called by hand in place of a real return to the foreground; the count is asked for
        // again, and 0 clears the dot.
        home->applicationStateChanged(Qt::ApplicationActive);
        QTRY_VERIFY(!home->bottomNavigation()->showsNewDot());
    }
};

QTEST_MAIN(TstKeypadService)
#include "tst_keypad_service.moc"
