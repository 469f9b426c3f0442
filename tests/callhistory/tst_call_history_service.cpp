// The call-history tab on the real REST client against the seeded stand-in with 250 calls on the
// line: a real home screen offscreen, the test clock for the engine's timers.
#include "home_tab_fixture.h"
#include "manual_clock.h"
#include "scoped.h"

#include "engine_fixture.h"
#include "seeded_service.h"

#include "controller/screen_hooks.h"
#include "controller/softphone/softphone_controller.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "main.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text.h"
#include "ui/mainpage/call_list_item.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/home_page_view.h"
#include "ui/mainpage/home_services.h"
#include "ui/mainpage/page_call.h"
#include "ui/mainpage/page_call_controller.h"
#include "util/widgets/navigation_service.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace marvik::sandbox;
using namespace marvik::data;
using namespace std::chrono_literals;

namespace {

// Served 100 to a page, these calls fill three pages: 100, 100 and 50. The page counts and row
// counts below all follow from that.
constexpr int totalCalls = 250;
// The address the fixture is set up with and the one the tests count requests by, so both must
// stay the same string.
const QString listPath = QStringLiteral("/call/list/101");

class NoServer : public SoftphoneServer {
public:
    void callCheckWebRTC(const QString &, QObject *, ContactResult) override {}
    void sendLog(const QString &, const QString &, const QString &) override {}
    void getUnreadCount(QObject *, UnreadEnded) override {}
    void reloadMessageList() override {}
};

} // namespace

// init() builds a new fixture, home and engine for each test, while the certificate authority and
// the player pool are shared by the whole class. The tests mix two kinds of time: the engine's
// timers move only when f->clock is advanced, but replies travel over a real connection and need
// QTRY_ or settle().
class TstCallHistoryService : public QObject {
    Q_OBJECT
private:
    // Handed to each fixture by reference. It is declared before f, so it is destroyed after it.
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<HomeTabFixture> f;
    // Neither this nor agent owns anything: the engine belongs to the Get registry and the agent
    // to the engine's services. init() points both at the new objects before a test reads them.
    SoftphoneController *engine = nullptr;
    ScriptedUserAgent *agent = nullptr;
    marvik::platform::AudioPlayerDoublePool players;

    // Null until the tab is first reached, and null again after a sign-out. Looking it up does not
    // create it, which lets tests check that nothing was loaded.
    PageCallController *controller() const { return Get::existing<PageCallController>(); }
    PageCall *page() const { return f->home->findChild<PageCall *>(); }
    PagedListView *view() const { return page()->listView(); }

    // (page, callType) of every list request so far.
    QList<QPair<qint64, QString>> asked() const { return f->asked(QStringLiteral("callType")); }
    // Pages in the order they were asked for, repeats included: a page 2 that is asked again gives
    // 1, 2, 2.
    QList<qint64> askedPages() const { return f->replies.askedPages(); }
    // The list mixes calls with day header rows. The headers are taken out first, so a full first
    // page counts as 100 however many days it spans.
    int shownCalls() const { return int(HomeTabFixture::withoutDays(controller()->list.rows()).size()); }
    void tap(QWidget *well) { f->tap(well); }
    // Page 1 of a first arrival, settled.
    void arriveAndSettle() {
        // A total of 3 pages can only come from the reply to page 1, so waiting for it shows that
        // the reply was read and not just that the request was sent.
        f->reachTab();
        QTRY_VERIFY(controller() && controller()->list.totalPages() == 3);
        QVERIFY(f->api.settle());
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        DesignUnits::update(QSize(324, 720));
    }

    void init() {
        SeedOptions seed;
        seed.generatedCalls = totalCalls;
        // The settings tab's own load would re-register the engine without the scripted agent.
        HomeServices withoutSettings = HomeServices::instance();
        // Changes a copy of the services, so the shared instance keeps its settings page for other
        // users.
        withoutSettings.makeSettingPage = nullptr;
        f = std::make_unique<HomeTabFixture>(*ca, seed, Home::TabCall, listPath, std::move(withoutSettings));

        SoftphoneServices services;
        auto scripted = std::make_unique<ScriptedUserAgent>();
        // The plain pointer is taken before the agent is moved into the services; afterwards the
        // unique_ptr here is empty.
        agent = scripted.get();
        services.agent = std::move(scripted);
        services.server = std::make_unique<NoServer>();
        services.players = players.factory();
        services.notifier =
            std::make_unique<marvik::platform::DesktopNotifierDouble>(SoftphoneServices::noticeAppId());
        services.launcher = std::make_unique<marvik::platform::ProcessLauncherDouble>();
        services.neighbours = std::make_unique<SoftphoneNeighbours>();
        // Registered before buildHome(), so the engine with the scripted agent is already in place
        // when the screens come up.
        engine = Get::put<SoftphoneController>(std::make_unique<SoftphoneController>(std::move(services)));
        f->buildHome();
        // Listening, so the engine hears the agent's call events.
        engine->initSoftphone(EngineFixture::account());
        // Runs whatever timers fall due in the first 200 ms, so that a test's own advances are
        // counted from a quiet state.
        f->clock.clock.advance(200);
    }
    void cleanup() { f.reset(); }

    // Scrolls through all three pages, then checks the same run from three sides: the requests
    // sent, the rows held by the controller and the cards drawn on screen.
    void pagesComeOnceEachAndTheSeamDayIsOneCard() {
        arriveAndSettle();
        QCOMPARE(shownCalls(), 100);
        QCOMPARE(askedPages(), QList<qint64>{1});
        QCOMPARE(f->api.server->requestsTo(listPath).first().queryValue(QStringLiteral("size")),
                 QStringLiteral("100"));
        // Only part of the rows have widgets; the rest are built as the list is scrolled.
        QVERIFY(view()->builtRowCount() < view()->rowCount());

        // Each scroll to the end asks for one more page. The wait in between matters: the next
        // scroll has to start from the longer list.
        view()->scrollToEnd();
        QTRY_COMPARE(shownCalls(), 200);
        view()->scrollToEnd();
        QTRY_COMPARE(shownCalls(), totalCalls);
        // Page 3 is the last, so further scrolls to the end must send nothing. settle() gives a
        // stray request time to appear before the pages are compared.
        for (int i = 0; i < 3; ++i)
            view()->scrollToEnd();
        QVERIFY(f->api.settle());
        QCOMPARE(askedPages(), (QList<qint64>{1, 2, 3}));
        QCOMPARE(controller()->list.page(), 3);

        // The calls in the server's order, each once.
        const QList<CallData> calls = HomeTabFixture::withoutDays(controller()->list.rows());
        // The seeded calls are numbered from 20000 in list order, so the last is 20249. A call
        // lost or doubled at a page seam would shift every number after it.
        for (int i = 0; i < totalCalls; ++i)
            QCOMPARE(calls[i].callSeq, 20000 + i);
        // Calls 98..104 are one day across the first seam: one header, one card.
        const QList<CallData> &rows = controller()->list.rows();
        // Calls 98 and 99 end page 1 and calls 100 to 104 begin page 2, so this day has seven
        // calls in two replies.
        const QString seamDay = dayKey(*calls[98].callTime);
        QStringList markers;
        int headers = 0;
        for (const CallData &row : rows) {
            // Header rows carry a callTime as well, so the day's header passes this check together
            // with its calls.
            if (dayKey(*row.callTime) != seamDay)
                continue;
            if (row.viewType == ViewType::date)
                ++headers;
            else
                markers << row.viewType;
        }
        QCOMPARE(headers, 1);
        // Seven markers for seven calls. Calls 99 and 100 touch the seam and are both "middle"; if
        // each page were grouped on its own, they would be "bottom" and "top".
        QCOMPARE(markers,
                 (QStringList{QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("middle"),
                              QStringLiteral("middle"), QStringLiteral("middle"), QStringLiteral("middle"),
                              QStringLiteral("bottom")}));
        // The cards on screen draw those markers.
        int drawn = 0;
        // Built widgets are matched to rows by index from the top of the list. Rows whose widget
        // is not a call card are skipped by the cast.
        for (int i = 0; i < view()->builtRowCount(); ++i)
            if (auto *card = qobject_cast<CallListItem *>(view()->rowWidget(i))) {
                QCOMPARE(card->viewType(), rows[i].viewType);
                ++drawn;
            }
        // Without this the loop would also pass if it had found no card at all.
        QVERIFY(drawn >= markers.size());
    }

    // choice is the row's number in the filter dialog, callType the value the request must then
    // carry; for all calls it is empty.
    void filterRowsSendTheirTypeFromPageOne_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("callType");
        QTest::newRow("모든전화") << 0 << "";
        QTest::newRow("미연결 전화") << 1 << "MISSED";
        QTest::newRow("발신전화") << 2 << "SEND";
        QTest::newRow("수신전화") << 3 << "RECV";
    }
    // Goes to page 2 before choosing, so that a filter which kept the old page number would be
    // noticed. The choice must restart the list at page 1 with the new type.
    void filterRowsSendTheirTypeFromPageOne() {
        QFETCH(int, choice);
        QFETCH(QString, callType);
        arriveAndSettle();
        view()->scrollToEnd();
        QTRY_COMPARE(controller()->list.page(), 2);

        tap(page()->findChild<QWidget *>(QStringLiteral("homeAppbarFilter")));
        QTRY_VERIFY(f->screens.navigator->topDialog());
        QWidget *dialog = f->screens.navigator->topDialog();
        tap(dialog->findChild<CInkWell *>(QStringLiteral("callFilterRow%1").arg(choice)));
        QTRY_COMPARE(f->screens.navigator->dialogCount(), 0);
        QVERIFY(f->api.settle());
        QCOMPARE(asked().last(), qMakePair(qint64(1), callType));
        QCOMPARE(controller()->list.page(), 1);
        const QList<CallData> calls = HomeTabFixture::withoutDays(controller()->list.rows());
        QVERIFY(!calls.isEmpty());
        // With all calls chosen the types are mixed, so only a real filter is checked row by row.
        for (const CallData &row : calls)
            if (!callType.isEmpty())
                QCOMPARE(row.callType.value_or(QString()), callType);

        // The tick survives a tab switch and init; each sends the same type again.
        f->leaveTab();
        f->reachTab();
        controller()->init();
        QVERIFY(f->api.settle());
        // The last two requests are the one sent on returning to the tab and the one sent by
        // init(). Both must start at page 1 with the chosen type.
        const auto last = asked().mid(asked().size() - 2);
        QCOMPARE(last, (QList<QPair<qint64, QString>>{{1, callType}, {1, callType}}));
        tap(page()->findChild<QWidget *>(QStringLiteral("homeAppbarFilter")));
        QTRY_VERIFY(f->screens.navigator->topDialog());
        const auto checks = f->screens.navigator->topDialog()->findChildren<CustomIconButton *>(
            QStringLiteral("callFilterCheck"));
        QCOMPARE(checks.size(), 4);
        // Exactly one of the four rows may show the tick, the one whose position equals choice.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(checks[i]->imagePath(), i == choice
                                                 ? QStringLiteral("assets/images/img_check.png")
                                                 : QStringLiteral("assets/images/img_check_default.png"));
        // Closing without a choice changes nothing.
        f->screens.navigator->dialogOf(f->screens.navigator->topDialog()).close();
        QTRY_COMPARE(f->screens.navigator->dialogCount(), 0);
        QVERIFY(f->api.settle());
        QCOMPARE(controller()->callType(), callType);
    }

    void delayedPageTwoNeverShows_data() {
        QTest::addColumn<bool>("byFilter");
        QTest::newRow("filter change") << true;
        QTest::newRow("pull-to-refresh") << false;
    }
    // Holds back the reply to page 2 and meanwhile starts the list over, by filter or by pull. The
    // late reply then belongs to a list that is gone and must not be added to the new one.
    void delayedPageTwoNeverShows() {
        QFETCH(bool, byFilter);
        arriveAndSettle();
        // Set only after page 1 has settled, so the first arrival is not slowed down.
        f->replies.delayedPages = {2};
        view()->scrollToEnd();
        QTRY_COMPARE(askedPages(), (QList<qint64>{1, 2}));
        if (byFilter) {
            tap(page()->findChild<QWidget *>(QStringLiteral("homeAppbarFilter")));
            QTRY_VERIFY(f->screens.navigator->topDialog());
            tap(f->screens.navigator->topDialog()->findChild<CInkWell *>(QStringLiteral("callFilterRow3")));
        } else {
            // The pull has to begin at the top of the list, but the scroll for page 2 left it at
            // the end.
            view()->scrollArea()->verticalScrollBar()->setValue(0);
            pullDown(view()->rowWidget(1), 200);
        }
        QTRY_COMPARE(askedPages(), (QList<qint64>{1, 2, 1}));
        // Past the delayed reply: only the new page 1 shows.
        QTest::qWait(int(f->replies.delay.count()) + 300);
        QVERIFY(f->api.settle());
        QCOMPARE(controller()->list.page(), 1);
        const QList<CallData> calls = HomeTabFixture::withoutDays(controller()->list.rows());
        // One page holds at most 100 calls, so a late page 2 added to it would show up in the
        // count.
        QVERIFY(!calls.isEmpty() && calls.size() <= 100);
        // After a refresh page 1 holds calls 20000 to 20099, and anything from 20100 on came from
        // page 2. The incoming calls are spread over the whole history, so the limit is not
        // applied to the filter case.
        for (const CallData &row : calls)
            QVERIFY2(row.callSeq < 20000 + 100 || byFilter, qPrintable(QString::number(row.callSeq)));
        if (byFilter)
            for (const CallData &row : calls)
                QCOMPARE(row.callType, std::optional<QString>(QStringLiteral("RECV")));
        // The next page is the new list's own: page 2 of all calls; the 50 incoming calls have none.
        view()->scrollToEnd();
        QVERIFY(f->api.settle());
        // The 50 incoming calls fit on one page, so the scroll sends nothing and three requests
        // remain. The refreshed list still has a page 2, which becomes the fourth request.
        if (byFilter) {
            QCOMPARE(controller()->list.totalPages(), 1);
            QCOMPARE(askedPages().size(), 3);
        } else {
            QCOMPARE(askedPages().size(), 4);
            QCOMPARE(asked().last().first, 2);
        }
    }

    // A page refused by the service must leave the list as it was and still be obtainable. The
    // replaced reply serves one request; the second one gets the seeded page.
    void failedPageIsAskedAgain() {
        arriveAndSettle();
        const QList<CallData> before = controller()->list.rows();
        f->replies.replaced.insert(
            2, Reply::envelope(QStringLiteral("9999"), QStringLiteral("잠시 후 다시 시도하세요.")));
        view()->scrollToEnd();
        QVERIFY(f->api.settle());
        QCOMPARE(askedPages(), (QList<qint64>{1, 2}));
        QCOMPARE(f->api.ui.log(), QStringList{QStringLiteral("error:잠시 후 다시 시도하세요.")});
        // The page number moves on only when a page lands. Staying at 1 is what makes the next
        // scroll ask for 2 again and not for 3.
        QCOMPARE(controller()->list.page(), 1);
        QCOMPARE(controller()->list.rows().size(), before.size());
        // The next scroll at the end asks page 2 again, and it lands.
        view()->scrollToEnd();
        QTRY_COMPARE(shownCalls(), 200);
        QCOMPARE(askedPages(), (QList<qint64>{1, 2, 2}));
    }

    // All of these arrive with the success code, so the fault is only found while reading the
    // data. In the third case the first row is good, yet the whole reply must be dropped.
    void unreadableReplyChangesNothing_data() {
        QTest::addColumn<QByteArray>("resultData");
        QTest::newRow("no resultData") << QByteArray("null");
        QTest::newRow("no totalPages") << QByteArray(R"({"content":[]})");
        QTest::newRow("row without callTime") << QByteArray(
            R"({"content":[{"callSeq":1,"callTime":"2024-03-02 10:00:00"},{"callSeq":2}],"totalPages":1})");
        QTest::newRow("wrong type") << QByteArray(R"({"content":[{"callSeq":"one"}],"totalPages":1})");
    }
    void unreadableReplyChangesNothing() {
        QFETCH(QByteArray, resultData);
        arriveAndSettle();
        const QList<CallData> before = controller()->list.rows();
        f->api.ui.clear();
        // Both pages are replaced because init() will ask for page 1 and the scroll after it for
        // page 2.
        for (const qint64 p : {1, 2})
            f->replies.replaced.insert(
                p, Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), resultData));
        controller()->init();
        QVERIFY(f->api.settle());
        view()->scrollToEnd();
        QVERIFY(f->api.settle());
        // After the unreadable reload the list still stands at page 1 of 3, which is why the
        // scroll goes on to ask for page 2.
        QCOMPARE(askedPages(), (QList<qint64>{1, 1, 2}));
        // One entry for each unreadable reply. The log was cleared above, so nothing from the
        // arrival is counted.
        QCOMPARE(f->api.ui.log(), (QStringList{QStringLiteral("internal"), QStringLiteral("internal")}));
        QCOMPARE(controller()->list.page(), 1);
        QCOMPARE(controller()->list.totalPages(), 3);
        QCOMPARE(controller()->list.rows().size(), before.size());
        QCOMPARE(HomeTabFixture::withoutDays(controller()->list.rows()).first().callSeq, 20000);
    }

    // The tab still gets its controller, but neither the arrival nor init() may reach the server;
    // checking the server's own log rules out a request that was sent and refused.
    void withoutTokenNothingIsSent() {
        f->api.preference->setAuthToken(QString());
        f->reachTab();
        QVERIFY(controller());
        controller()->init();
        QVERIFY(f->api.settle());
        QVERIFY(f->api.server->requestsTo(listPath).isEmpty());
        QCOMPARE(page()->listView()->rowCount(), 0);
    }

    // The end of a call reloads the list 2 s later, but only if its controller exists. The first
    // call ends before the tab was ever reached and must not create one.
    void callEndReloadsOnceTheTabWasReached() {
        ScriptedCall *first = agent->newCall(QStringLiteral("01023450002"), SoftphoneControl::None, true);
        agent->emitState(first, SoftphoneCallEventKind::Ended, SoftphoneOriginator::Remote);
        f->clock.clock.advance(2000);
        QVERIFY(f->api.settle());
        QVERIFY(!controller());
        QVERIFY(f->api.server->requestsTo(listPath).isEmpty());

        arriveAndSettle();
        f->leaveTab();
        QCOMPARE(askedPages(), QList<qint64>{1});
        ScriptedCall *second = agent->newCall(QStringLiteral("01023450002"), SoftphoneControl::None, true);
        agent->emitState(second, SoftphoneCallEventKind::Ended, SoftphoneOriginator::Remote);
        // Stops 1 ms short of the 2 s, so the reload is pinned to the exact moment. The tab has
        // been left by now, which must not prevent it.
        f->clock.clock.advance(1999);
        QVERIFY(f->api.settle());
        QCOMPARE(askedPages().size(), 1);
        f->clock.clock.advance(1);
        // The timer fires on the test clock, but the request it sends needs real time to arrive,
        // hence the retry.
        QTRY_COMPARE(askedPages(), (QList<qint64>{1, 1}));

        // Resumption after the window was hidden reloads as well.
        QWidget *window = f->screens.navigator.get();
        window->hide();
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTRY_COMPARE(askedPages(), (QList<qint64>{1, 1, 1}));
    }

    void forcedSignOutDropsTheDelayedReply() {
        // Real time, unlike the engine's timers. It must be long enough for the sign-out and the
        // next sign-in to finish before the old reply arrives.
        f->replies.delay = 4000ms;
        arriveAndSettle();
        // 99999 lies outside the seeded numbers, so finding it later would prove that the old
        // teacher's reply got into the new list.
        f->replies.replaced.insert(
            1, Reply::envelope(
                   QStringLiteral("000"), QStringLiteral("성공"),
                   R"({"content":[{"callSeq":99999,"callTime":"2024-03-02 10:00:00"}],"totalPages":1})"));
        f->replies.delayedPages = {1};
        controller()->init();
        // The request must have reached the server before the sign-out begins, otherwise no reply
        // would be on its way.
        QTRY_COMPARE(askedPages().size(), 2);

        // "X-RuzovErov: Logout" signs the teacher out 2 s later.
        ScriptedCall *logout = agent->newCall(QStringLiteral("07000000000"), SoftphoneControl::Logout);
        agent->emitState(logout, SoftphoneCallEventKind::Initiated, SoftphoneOriginator::Remote);
        f->clock.clock.advance(2000);
        // The controller is gone as soon as the 2 s have run, whereas the home widget is given
        // time to disappear.
        QVERIFY(!controller());
        QTRY_VERIFY(!f->home);

        // The next teacher signs in before the old reply comes.
        QVERIFY(signInOnFirstLine(f->api));
        f->buildHome();
        f->reachTab();
        QTRY_VERIFY(controller() && controller()->list.totalPages() == 3);
        // Waits out the full delay and a little more, so the old reply has had its chance before
        // the list is checked.
        QTest::qWait(int(f->replies.delay.count()) + 300);
        QVERIFY(f->api.settle());
        // The old reply claimed one page, so 3 shows that it did not overwrite the new list's
        // state.
        QCOMPARE(controller()->list.totalPages(), 3);
        for (const CallData &row : controller()->list.rows())
            QVERIFY(row.callSeq != 99999);
        QVERIFY(!f->api.ui.log().contains(QStringLiteral("internal")));
    }
};

// The tests use real widgets and need a full QApplication. The moc include has to stay, since the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstCallHistoryService)
#include "tst_call_history_service.moc"
