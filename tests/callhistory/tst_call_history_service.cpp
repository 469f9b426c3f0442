// The call-history tab on the real REST client against the seeded stand-in with 250 calls on the
// line: a real home screen offscreen, the test clock for the engine's timers.
#include "../network/api_fixture.h"
#include "scoped.h"

#include "seeded_service.h"
#include "softphone_doubles.h"

#include "controller/softphone/softphone_controller.h"
#include "core/design_units.h"
#include "core/manual_clock.h"
#include "core/navigator.h"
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
#include "util/navigation_service.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace marvik::sandbox;
using namespace marvik::data;
using namespace std::chrono_literals;

namespace {

constexpr int totalCalls = 250;
const QString listPath = QStringLiteral("/call/list/101");

class NoServer : public SoftphoneServer {
public:
    void callCheckWebRTC(const QString &, QObject *, ContactResult) override {}
    void sendLog(const QString &, const QString &, const QString &) override {}
    void getUnreadCount(QObject *, UnreadEnded) override {}
    void reloadMessageList() override {}
};

// The screen position of a widget's point, fixed while the list moves under it.
void pull(QWidget *pressed, int distance) {
    const QPointF start = pressed->mapToGlobal(QPointF(10, 10));
    const auto send = [pressed](QEvent::Type type, QPointF global, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pressed->mapFromGlobal(global), global, Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(pressed, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int i = 1; i <= 10; ++i)
        send(QEvent::MouseMove, start + QPointF(0, distance * i / 10.0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + QPointF(0, distance), Qt::NoButton);
}

} // namespace

class TstCallHistoryService : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<ManualClockScope> clock;
    std::unique_ptr<ApiFixture> f;
    std::unique_ptr<Navigator> navigator;
    std::unique_ptr<Scoped<HomeServices>> hooks;
    QPointer<Home> home;
    SoftphoneController *engine = nullptr;
    ScriptedUserAgent *agent = nullptr;
    marvik::platform::AudioPlayerDoublePool players;
    // Replies to these pages of the list wait before they come, once each.
    QList<qint64> delayedPages;
    std::chrono::milliseconds delay{1500};
    // Replies given instead of the seeded service's, once each, by page.
    QHash<qint64, Reply> replaced;

    PageCallController *controller() const { return Get::existing<PageCallController>(); }
    PageCall *page() const { return home->findChild<PageCall *>(); }
    PagedListView *view() const { return page()->listView(); }

    // (page, callType) of every list request so far.
    QList<QPair<qint64, QString>> asked() const {
        QList<QPair<qint64, QString>> pages;
        for (const RecordedRequest &r : f->server->requestsTo(listPath))
            pages.append({r.queryValue(QStringLiteral("page")).toLongLong(),
                          r.queryValue(QStringLiteral("callType"))});
        return pages;
    }
    QList<qint64> askedPages() const {
        QList<qint64> pages;
        for (const auto &[p, type] : asked())
            pages << p;
        return pages;
    }
    static QList<CallData> callsOf(const QList<CallData> &rows) {
        QList<CallData> calls;
        for (const CallData &row : rows)
            if (row.viewType != ViewType::date)
                calls << row;
        return calls;
    }
    int shownCalls() const { return int(callsOf(controller()->list.rows()).size()); }
    void reachTab() { home->pageView()->jumpToPage(Home::TabCall); }
    void leaveTab() { home->pageView()->jumpToPage(Home::TabKeypad); }
    void tap(QWidget *well) {
        QVERIFY(well);
        QTest::mouseClick(well, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        clock->clock.advance(400);
    }
    void signIn() {
        const SeedOptions seed;
        std::optional<ResultUser> user;
        f->preference->setAuthToken(QString());
        f->api->login(
            seed.userId, [&](const ResultUser &r) { user = r; }, seed.password);
        // Only the sign-in: a reply still under way from before may stay so.
        QTRY_VERIFY(user && user->resultData);
        f->preference->setAuthToken(QStringLiteral("Bearer ") + user->resultData->token);
        f->preference->setCurrentUserSeq(101);
        f->server->clearRequests();
    }
    void buildHome() {
        home = new Home;
        navigator->push(home);
        QCoreApplication::processEvents();
    }
    // Page 1 of a first arrival, settled.
    void arriveAndSettle() {
        reachTab();
        QTRY_VERIFY(controller() && controller()->list.totalPages() == 3);
        QVERIFY(f->settle());
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        DesignUnits::update(QSize(324, 720));
    }

    void init() {
        clock = std::make_unique<ManualClockScope>();
        clock->clock.advance(100000);
        f = std::make_unique<ApiFixture>(*ca);
        SeedOptions seed;
        seed.generatedCalls = totalCalls;
        f->server->enableSeededData(seed);
        delayedPages.clear();
        replaced.clear();
        delay = 1500ms;
        f->server->scriptHandler("GET", listPath, [this](const RecordedRequest &r) {
            const qint64 p = r.queryValue(QStringLiteral("page")).toLongLong();
            Reply reply = replaced.contains(p) ? replaced.take(p) : f->server->seededService()->handle(r);
            if (delayedPages.removeOne(p))
                reply.delay = delay;
            return reply;
        });
        signIn();

        SoftphoneServices services;
        auto scripted = std::make_unique<ScriptedUserAgent>();
        agent = scripted.get();
        services.agent = std::move(scripted);
        services.server = std::make_unique<NoServer>();
        services.players = players.factory();
        services.notifier =
            std::make_unique<marvik::platform::DesktopNotifierDouble>(SoftphoneServices::noticeAppId());
        services.launcher = std::make_unique<marvik::platform::ProcessLauncherDouble>();
        services.neighbours = std::make_unique<SoftphoneNeighbours>();
        engine = Get::put<SoftphoneController>(std::make_unique<SoftphoneController>(std::move(services)));

        // The settings tab's own load would re-register the engine without the scripted agent.
        HomeServices withoutSettings = HomeServices::instance();
        withoutSettings.makeSettingPage = nullptr;
        hooks = std::make_unique<Scoped<HomeServices>>(std::move(withoutSettings));

        navigator = std::make_unique<Navigator>();
        navigator->resize(324, 631);
        NavigationService::instance().setNavigator(navigator.get());
        navigator->show();
        QVERIFY(QTest::qWaitForWindowExposed(navigator.get()));
        buildHome();
        // Listening, so the engine hears the agent's call events.
        engine->initSoftphone(EngineFixture::account());
        clock->clock.advance(200);
    }
    void cleanup() {
        f->settle();
        NavigationService::instance().setNavigator(nullptr);
        navigator.reset();
        hooks.reset();
        f.reset();
        clock.reset();
    }

    void pagesComeOnceEachAndTheSeamDayIsOneCard() {
        arriveAndSettle();
        QCOMPARE(shownCalls(), 100);
        QCOMPARE(askedPages(), QList<qint64>{1});
        QCOMPARE(f->server->requestsTo(listPath).first().queryValue(QStringLiteral("size")),
                 QStringLiteral("100"));
        QVERIFY(view()->builtRowCount() < view()->rowCount());

        view()->scrollToEnd();
        QTRY_COMPARE(shownCalls(), 200);
        view()->scrollToEnd();
        QTRY_COMPARE(shownCalls(), totalCalls);
        for (int i = 0; i < 3; ++i)
            view()->scrollToEnd();
        QVERIFY(f->settle());
        QCOMPARE(askedPages(), (QList<qint64>{1, 2, 3}));
        QCOMPARE(controller()->list.page(), 3);

        // The calls in the server's order, each once.
        const QList<CallData> calls = callsOf(controller()->list.rows());
        for (int i = 0; i < totalCalls; ++i)
            QCOMPARE(calls[i].callSeq, 20000 + i);
        // Calls 98..104 are one day across the first seam: one header, one card.
        const QList<CallData> &rows = controller()->list.rows();
        const QString seamDay = dayKey(*calls[98].callTime);
        QStringList markers;
        int headers = 0;
        for (const CallData &row : rows) {
            if (dayKey(*row.callTime) != seamDay)
                continue;
            if (row.viewType == ViewType::date)
                ++headers;
            else
                markers << row.viewType;
        }
        QCOMPARE(headers, 1);
        QCOMPARE(markers, (QStringList{"top", "middle", "middle", "middle", "middle", "middle", "bottom"}));
        // The cards on screen draw those markers.
        for (int i = 0; i < view()->builtRowCount(); ++i)
            if (auto *card = qobject_cast<CallListItem *>(view()->rowWidget(i)))
                QCOMPARE(card->viewType(), rows[i].viewType);
    }

    void filterRowsSendTheirTypeFromPageOne_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("callType");
        QTest::newRow("모든전화") << 0 << "";
        QTest::newRow("미연결 전화") << 1 << "MISSED";
        QTest::newRow("발신전화") << 2 << "SEND";
        QTest::newRow("수신전화") << 3 << "RECV";
    }
    void filterRowsSendTheirTypeFromPageOne() {
        QFETCH(int, choice);
        QFETCH(QString, callType);
        arriveAndSettle();
        view()->scrollToEnd();
        QTRY_COMPARE(controller()->list.page(), 2);

        tap(page()->findChild<QWidget *>(QStringLiteral("homeAppbarFilter")));
        QTRY_VERIFY(navigator->topDialog());
        QWidget *dialog = navigator->topDialog();
        tap(dialog->findChild<CInkWell *>(QStringLiteral("callFilterRow%1").arg(choice)));
        QTRY_COMPARE(navigator->dialogCount(), 0);
        QVERIFY(f->settle());
        QCOMPARE(asked().last(), qMakePair(qint64(1), callType));
        QCOMPARE(controller()->list.page(), 1);
        const QList<CallData> calls = callsOf(controller()->list.rows());
        QVERIFY(!calls.isEmpty());
        for (const CallData &row : calls)
            if (!callType.isEmpty())
                QCOMPARE(row.callType.value_or(QString()), callType);

        // The tick survives a tab switch and init; each sends the same type again.
        leaveTab();
        reachTab();
        controller()->init();
        QVERIFY(f->settle());
        const auto last = asked().mid(asked().size() - 2);
        QCOMPARE(last, (QList<QPair<qint64, QString>>{{1, callType}, {1, callType}}));
        tap(page()->findChild<QWidget *>(QStringLiteral("homeAppbarFilter")));
        QTRY_VERIFY(navigator->topDialog());
        const auto checks =
            navigator->topDialog()->findChildren<CustomIconButton *>(QStringLiteral("callFilterCheck"));
        QCOMPARE(checks.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(checks[i]->imagePath(), i == choice
                                                 ? QStringLiteral("assets/images/img_check.png")
                                                 : QStringLiteral("assets/images/img_check_default.png"));
        // Closing without a choice changes nothing.
        navigator->dialogOf(navigator->topDialog()).close();
        QTRY_COMPARE(navigator->dialogCount(), 0);
        QVERIFY(f->settle());
        QCOMPARE(controller()->callType(), callType);
    }

    void delayedPageTwoNeverShows_data() {
        QTest::addColumn<bool>("byFilter");
        QTest::newRow("filter change") << true;
        QTest::newRow("pull-to-refresh") << false;
    }
    void delayedPageTwoNeverShows() {
        QFETCH(bool, byFilter);
        arriveAndSettle();
        delayedPages = {2};
        view()->scrollToEnd();
        QTRY_COMPARE(askedPages(), (QList<qint64>{1, 2}));
        if (byFilter) {
            tap(page()->findChild<QWidget *>(QStringLiteral("homeAppbarFilter")));
            QTRY_VERIFY(navigator->topDialog());
            tap(navigator->topDialog()->findChild<CInkWell *>(QStringLiteral("callFilterRow3")));
        } else {
            view()->scrollArea()->verticalScrollBar()->setValue(0);
            pull(view()->rowWidget(1), 200);
        }
        QTRY_COMPARE(askedPages(), (QList<qint64>{1, 2, 1}));
        // Past the delayed reply: only the new page 1 shows.
        QTest::qWait(int(delay.count()) + 300);
        QVERIFY(f->settle());
        QCOMPARE(controller()->list.page(), 1);
        const QList<CallData> calls = callsOf(controller()->list.rows());
        QVERIFY(!calls.isEmpty() && calls.size() <= 100);
        for (const CallData &row : calls)
            QVERIFY2(row.callSeq < 20000 + 100 || byFilter, qPrintable(QString::number(row.callSeq)));
        if (byFilter)
            for (const CallData &row : calls)
                QCOMPARE(row.callType, std::optional<QString>(QStringLiteral("RECV")));
        // The next page is the new list's own: page 2 of all calls; the 50 incoming calls have none.
        view()->scrollToEnd();
        QVERIFY(f->settle());
        if (byFilter) {
            QCOMPARE(controller()->list.totalPages(), 1);
            QCOMPARE(askedPages().size(), 3);
        } else {
            QCOMPARE(askedPages().size(), 4);
            QCOMPARE(asked().last().first, 2);
        }
    }

    void failedPageIsAskedAgain() {
        arriveAndSettle();
        const QList<CallData> before = controller()->list.rows();
        replaced.insert(2,
                        Reply::envelope(QStringLiteral("9999"), QStringLiteral("잠시 후 다시 시도하세요.")));
        view()->scrollToEnd();
        QVERIFY(f->settle());
        QCOMPARE(askedPages(), (QList<qint64>{1, 2}));
        QCOMPARE(f->ui.log(), QStringList{QStringLiteral("error:잠시 후 다시 시도하세요.")});
        QCOMPARE(controller()->list.page(), 1);
        QCOMPARE(controller()->list.rows().size(), before.size());
        // The next scroll at the end asks page 2 again, and it lands.
        view()->scrollToEnd();
        QTRY_COMPARE(shownCalls(), 200);
        QCOMPARE(askedPages(), (QList<qint64>{1, 2, 2}));
    }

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
        f->ui.clear();
        for (const qint64 p : {1, 2})
            replaced.insert(p, Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), resultData));
        controller()->init();
        QVERIFY(f->settle());
        view()->scrollToEnd();
        QVERIFY(f->settle());
        QCOMPARE(askedPages(), (QList<qint64>{1, 1, 2}));
        QCOMPARE(f->ui.log(), (QStringList{QStringLiteral("internal"), QStringLiteral("internal")}));
        QCOMPARE(controller()->list.page(), 1);
        QCOMPARE(controller()->list.totalPages(), 3);
        QCOMPARE(controller()->list.rows().size(), before.size());
        QCOMPARE(callsOf(controller()->list.rows()).first().callSeq, 20000);
    }

    void withoutTokenNothingIsSent() {
        f->preference->setAuthToken(QString());
        reachTab();
        QVERIFY(controller());
        controller()->init();
        QVERIFY(f->settle());
        QVERIFY(f->server->requestsTo(listPath).isEmpty());
        QVERIFY(page()->listView()->emptyText()->isVisible());
    }

    void callEndReloadsOnceTheTabWasReached() {
        ScriptedCall *first = agent->newCall(QStringLiteral("01023450002"), SoftphoneControl::None, true);
        agent->emitState(first, SoftphoneCallEventKind::Ended, SoftphoneOriginator::Remote);
        clock->clock.advance(2000);
        QVERIFY(f->settle());
        QVERIFY(!controller());
        QVERIFY(f->server->requestsTo(listPath).isEmpty());

        arriveAndSettle();
        leaveTab();
        QCOMPARE(askedPages(), QList<qint64>{1});
        ScriptedCall *second = agent->newCall(QStringLiteral("01023450002"), SoftphoneControl::None, true);
        agent->emitState(second, SoftphoneCallEventKind::Ended, SoftphoneOriginator::Remote);
        clock->clock.advance(1999);
        QVERIFY(f->settle());
        QCOMPARE(askedPages().size(), 1);
        clock->clock.advance(1);
        QTRY_COMPARE(askedPages(), (QList<qint64>{1, 1}));

        // Resumption after the window was hidden reloads as well.
        QWidget *window = navigator.get();
        window->hide();
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTRY_COMPARE(askedPages(), (QList<qint64>{1, 1, 1}));
    }

    void forcedSignOutDropsTheDelayedReply() {
        delay = 4000ms;
        arriveAndSettle();
        replaced.insert(
            1, Reply::envelope(
                   QStringLiteral("000"), QStringLiteral("성공"),
                   R"({"content":[{"callSeq":99999,"callTime":"2024-03-02 10:00:00"}],"totalPages":1})"));
        delayedPages = {1};
        controller()->init();
        QTRY_COMPARE(askedPages().size(), 2);

        // "X-RuzovErov: Logout" signs the teacher out 2 s later.
        ScriptedCall *logout = agent->newCall(QStringLiteral("07000000000"), SoftphoneControl::Logout);
        agent->emitState(logout, SoftphoneCallEventKind::Initiated, SoftphoneOriginator::Remote);
        clock->clock.advance(2000);
        QVERIFY(!controller());
        QTRY_VERIFY(!home);

        // The next teacher signs in before the old reply comes.
        signIn();
        buildHome();
        reachTab();
        QTRY_VERIFY(controller() && controller()->list.totalPages() == 3);
        QTest::qWait(int(delay.count()) + 300);
        QVERIFY(f->settle());
        QCOMPARE(controller()->list.totalPages(), 3);
        for (const CallData &row : controller()->list.rows())
            QVERIFY(row.callSeq != 99999);
        QVERIFY(!f->ui.log().contains(QStringLiteral("internal")));
    }
};

QTEST_MAIN(TstCallHistoryService)
#include "tst_call_history_service.moc"
