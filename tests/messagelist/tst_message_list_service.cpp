// The messages tab on the real REST client against the seeded stand-in with 250 generated
// conversations on the line: a real home screen offscreen, and pages scripted where a case needs them.
#include "home_tab_fixture.h"
#include "manual_clock.h"
#include "scoped.h"

#include "seeded_service.h"

#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "network/parser/day_grouping.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text.h"
#include "ui/dialog/filter_popup.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/home_page_view.h"
#include "ui/mainpage/home_services.h"
#include "ui/mainpage/message_list_item.h"
#include "ui/mainpage/page_message.h"
#include "ui/mainpage/page_message_controller.h"
#include "ui/message/message_detail.h"
#include "ui/message/message_detail_controller.h"
#include "ui/message/message_reserve_send_controller.h"
#include "util/widgets/navigation_service.h"

#include <QApplication>
#include <QSet>
#include <QTest>

using namespace marvik::sandbox;
using namespace marvik::data;
using namespace std::chrono_literals;

namespace {

// The list is asked for 100 at a time, so 250 conversations make three pages of 100, 100 and 50.
// That gives the tests a first seam at index 100 and a short last page.
constexpr int totalConversations = 250;
const QString listPath = QStringLiteral("/message/list/101");

// A page of conversations, one a row, on the given days back from 2024-03-10.
QByteArray pageOf(const QList<int> &daysBack, qint64 totalPages, int firstSeq = 1) {
    // Row i gets seq firstSeq + i and the hour 20 - i % 10, so up to ten rows of one day run
    // newest first, from 20:00 down to 11:00. With daysBack {0, 1} the rows are 2024-03-10 20:00
    // and 2024-03-09 19:00. An empty list gives an empty content array, still with totalPages.
    QStringList rows;
    for (int i = 0; i < daysBack.size(); ++i) {
        const QString date = QDate(2024, 3, 10).addDays(-daysBack[i]).toString(QStringLiteral("yyyy-MM-dd"));
        rows << QStringLiteral(
                    R"({"roomId":"R-%1","messageSeq":%1,"sendDate":"%2 %3:00:00",)"
                    R"("messageRoomType":"PERSONAL","opponentNumber":"0109999%1","unreadCount":0})")
                    .arg(firstSeq + i)
                    .arg(date)
                    .arg(20 - i % 10, 2, 10, QLatin1Char('0'));
    }
    // The finished rows hold no placeholder of their own, so the second arg() fills only
    // totalPages.
    return QStringLiteral(R"({"content":[%1],"totalPages":%2})")
        .arg(rows.join(u','))
        .arg(totalPages)
        .toUtf8();
}

} // namespace

// Each test gets its own fixture and home screen. A test reaches the tab, lets the requests
// settle, then compares three things: the pages the server was asked for, the rows the controller
// holds and the widgets the view has built. Replies for a page are scripted through f->replies
// before the action that asks for it.
class TstMessageListService : public QObject {
    Q_OBJECT
private:
    // Made once and lent to each fixture by reference, so it has to outlive f. Members are
    // destroyed in reverse order, which keeps that true at the end as well.
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<HomeTabFixture> f;
    // Backs both tab hooks set in init(), so a tab written through one hook is what the other
    // reads back.
    int currentTab = 2;

    // Looked up anew on each call, because tests remove the controller and have it made again. It
    // is null while none is registered, which several tests check for.
    PageMessageController *controller() const { return Get::existing<PageMessageController>(); }
    PageMessage *page() const { return f->home->findChild<PageMessage *>(); }
    PagedListView *view() const { return page()->listView(); }

    // (page, readType) of every list request so far.
    QList<QPair<qint64, QString>> asked() const { return f->asked(QStringLiteral("readType")); }
    QList<qint64> askedPages() const { return f->replies.askedPages(); }
    // The controller's rows mix day headers with conversations; the headers are left out here, so
    // the count can be compared with page sizes.
    int shown() const { return int(HomeTabFixture::withoutDays(controller()->list.rows()).size()); }
    // Day headers are kept here: the expected lists name them as "date" between the card parts.
    QStringList markers() const {
        QStringList list;
        for (const MessageData &row : controller()->list.rows())
            list << row.viewType;
        return list;
    }
    void tap(QWidget *well) { f->tap(well); }
    // Goes through the real popup. Row 1 is the unread filter, sent as readType "N". The wait for
    // the dialog to close keeps later taps from landing while it is still up.
    void chooseFilter(int row) {
        tap(page()->findChild<QWidget *>(QStringLiteral("homeAppbarFilter")));
        QTRY_VERIFY(qobject_cast<FilterPopup *>(f->screens.navigator->topDialog()));
        tap(f->screens.navigator->topDialog()->findChild<CInkWell *>(
            QStringLiteral("messageFilterRow%1").arg(row)));
        QTRY_COMPARE(f->screens.navigator->dialogCount(), 0);
    }
    // The default of 3 is 250 conversations at 100 a page, rounded up. A test with scripted pages
    // has to pass the total it scripted, or the wait runs out.
    void arriveAndSettle(qint64 totalPages = 3) {
        f->reachTab();
        // The controller is tested first because it may not exist yet. Its total matching the
        // expected one shows that the reply was taken in, not just that the request went out.
        QTRY_VERIFY(controller() && controller()->list.totalPages() == totalPages);
        QVERIFY(f->api.settle());
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        DesignUnits::update(QSize(324, 720));
    }

    // Runs before each test. The seed and the hooks have to be complete before the fixture is
    // built, since both are handed to its constructor; buildHome() comes last.
    void init() {
        SeedOptions seed;
        seed.generatedConversations = totalConversations;
        // The real arrival and unread count; no engine and no settings tab.
        HomeServices h = HomeServices::instance();
        h.makeSettingPage = nullptr;
        h.setCurrentTab = [this](int tab) { currentTab = tab; };
        h.currentTab = [this] { return currentTab; };
        f = std::make_unique<HomeTabFixture>(*ca, seed, Home::TabMessage, listPath, std::move(h));
        f->buildHome();
    }
    void cleanup() { f.reset(); }

    // Numbers are days back, one per conversation. A day opens with "date"; its cards are "one"
    // when alone, else "top", "middle" for those between, and "bottom". For {0, 0, 0, 1, 2, 2}
    // that is a card of three, a single one and a card of two.
    void cardsAndSeams_data() {
        QTest::addColumn<QList<int>>("first");
        QTest::addColumn<QList<int>>("second"); // absent: a single page
        QTest::addColumn<QStringList>("markers");
        using L = QList<int>;
        QTest::newRow("one row") << L{0} << L{} << QStringList{QStringLiteral("date"), QStringLiteral("one")};
        QTest::newRow("several days")
            << L{0, 0, 0, 1, 2, 2} << L{}
            << QStringList{QStringLiteral("date"),   QStringLiteral("top"),  QStringLiteral("middle"),
                           QStringLiteral("bottom"), QStringLiteral("date"), QStringLiteral("one"),
                           QStringLiteral("date"),   QStringLiteral("top"),  QStringLiteral("bottom")};
        // Page 1 alone would end in "bottom". Page 2 goes on with the same day, so that row has to
        // turn into "middle" and the new "bottom" is the second row of page 2.
        QTest::newRow("day continues at the seam")
            << L{0, 0} << L{0, 0, 1}
            << QStringList{QStringLiteral("date"),   QStringLiteral("top"),    QStringLiteral("middle"),
                           QStringLiteral("middle"), QStringLiteral("bottom"), QStringLiteral("date"),
                           QStringLiteral("one")};
        QTest::newRow("new day at the seam")
            << L{0, 0} << L{1, 1}
            << QStringList{QStringLiteral("date"), QStringLiteral("top"), QStringLiteral("bottom"),
                           QStringLiteral("date"), QStringLiteral("top"), QStringLiteral("bottom")};
        // Here the last row of page 1 is alone on its day, so the seam turns "one" into "top",
        // while the older header and card before it stay as they are.
        QTest::newRow("two-row later page of the same day")
            << L{1, 0} << L{0, 0}
            << QStringList{QStringLiteral("date"), QStringLiteral("one"),    QStringLiteral("date"),
                           QStringLiteral("top"),  QStringLiteral("middle"), QStringLiteral("bottom")};
        QTest::newRow("one-row later page of the same day")
            << L{0} << L{0}
            << QStringList{QStringLiteral("date"), QStringLiteral("top"), QStringLiteral("bottom")};
        QTest::newRow("empty first page") << L{} << L{} << QStringList{};
        // An empty second list already means a single page, so {-1} marks a second page that
        // exists but has no rows.
        QTest::newRow("empty later page")
            << L{0, 0} << L{-1}
            << QStringList{QStringLiteral("date"), QStringLiteral("top"), QStringLiteral("bottom")};
    }
    void cardsAndSeams() {
        QFETCH(QList<int>, first);
        QFETCH(QList<int>, second);
        QFETCH(QStringList, markers);
        // Read before the {-1} mark is cleared below; the other way round, the empty later page
        // would count as no page at all.
        const bool twoPages = !second.isEmpty();
        if (second == QList<int>{-1})
            second.clear();
        // Scripted before the tab is reached, because the arrival itself asks for page 1.
        f->replies.replaced.insert(1, Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"),
                                                      pageOf(first, twoPages ? 2 : 1)));
        // Seqs of page 2 start at 100, clear of page 1, which counts from 1.
        if (twoPages)
            f->replies.replaced.insert(
                2, Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), pageOf(second, 2, 100)));
        arriveAndSettle(twoPages ? 2 : 1);
        if (twoPages) {
            view()->scrollToEnd();
            QTRY_COMPARE(askedPages(), (QList<qint64>{1, 2}));
            QVERIFY(f->api.settle());
            // An empty page 2 counts as loaded too: the page number moves on although no row was
            // added.
            QCOMPARE(controller()->list.page(), 2);
        }
        // The fetched column hides the member function of the same name, hence this->.
        QCOMPARE(this->markers(), markers);
        // The cards on screen draw those markers, after a refresh of the rows the seam changed.
        int drawn = 0;
        // Only built rows have widgets. View rows and markers share one index, and the cast passes
        // over the day headers, which are no cards.
        for (int i = 0; i < view()->builtRowCount(); ++i)
            if (auto *card = qobject_cast<MessageListItem *>(view()->rowWidget(i))) {
                QCOMPARE(card->viewType(), markers[i]);
                ++drawn;
            }
        // Guards the loop above, which would pass without comparing anything if no card had been
        // built. An empty list must draw none and show the empty text instead.
        QCOMPARE(drawn > 0, !markers.isEmpty());
        QCOMPARE(view()->emptyText()->isVisibleTo(view()), markers.isEmpty());
    }

    void seededListAndUnreadFilter() {
        arriveAndSettle();
        // One request for the whole arrival, with an empty readType, which means unfiltered.
        QCOMPARE(asked(), (QList<QPair<qint64, QString>>{{1, QString()}}));
        QCOMPARE(f->api.server->requestsTo(listPath).first().queryValue(QStringLiteral("size")),
                 QStringLiteral("100"));
        QCOMPARE(shown(), 100);
        const QList<MessageData> rows = HomeTabFixture::withoutDays(controller()->list.rows());
        // Newest first: conversation i is the i-th; every third is unread, and its row has the dot.
        for (int i = 0; i < 100; ++i) {
            QCOMPARE(rows[i].messageSeq, 50000 + i);
            QCOMPARE(rows[i].unreadBadge.value(), i % 3 == 0 ? 1 : 0);
        }
        // The four kinds of title: a name, a bare number with its hyphens, and two sorts of group
        // message with a count in brackets.
        QCOMPARE(getContactName(rows[0]), QStringLiteral("김민준"));
        QCOMPARE(getContactName(rows[1]), QStringLiteral("010-8000-0001"));
        QCOMPARE(getContactName(rows[4]), QStringLiteral("단체문자(3)"));
        QCOMPARE(getContactName(rows[6]), QStringLiteral("그룹문자(5)"));
        // View row 0 is the header of the newest day, so the first conversation is view row 1.
        QCOMPARE(textOf(view()->rowWidget(0)),
                 QDate::currentDate().toString(QStringLiteral("yyyy년 MM월 dd일")));
        int dots = 0;
        for (int i = 0; i < view()->builtRowCount(); ++i)
            if (auto *card = qobject_cast<MessageListItem *>(view()->rowWidget(i)))
                dots += !card->unreadDot()->isHidden();
        QVERIFY(dots > 0);

        chooseFilter(1);
        QVERIFY(f->api.settle());
        QCOMPARE(asked().last(), qMakePair(qint64(1), QStringLiteral("N")));
        const QList<MessageData> unread = HomeTabFixture::withoutDays(controller()->list.rows());
        // Unread are 0, 3, 6 ... 249, which is 249 / 3 + 1 = 84. They fit in one page of 100, so
        // the total falls from 3 to 1.
        QCOMPARE(unread.size(), 84);
        for (const MessageData &row : unread)
            QVERIFY(row.unreadCount > 0 && row.unreadBadge.value() > 0);
        QCOMPARE(controller()->list.totalPages(), 1);

        // The filter survives a tab switch: the arrival reloads page 1 still filtered.
        f->leaveTab();
        f->reachTab();
        QVERIFY(f->api.settle());
        QCOMPARE(asked().last(), qMakePair(qint64(1), QStringLiteral("N")));
        QCOMPARE(controller()->readType(), QStringLiteral("N"));
        QCOMPARE(shown(), 84);
        // The popup is opened again only to see which row it marks: the second check has to carry
        // the chosen image. It is then closed without a choice, so the filter stays.
        tap(page()->findChild<QWidget *>(QStringLiteral("homeAppbarFilter")));
        QTRY_VERIFY(f->screens.navigator->topDialog());
        const auto checks = f->screens.navigator->topDialog()->findChildren<CustomIconButton *>(
            QStringLiteral("messageFilterCheck"));
        QCOMPARE(checks.size(), 2);
        QCOMPARE(checks[1]->imagePath(), QStringLiteral("assets/images/img_check.png"));
        f->screens.navigator->dialogOf(f->screens.navigator->topDialog()).close();
        QTRY_COMPARE(f->screens.navigator->dialogCount(), 0);

        // A tap opens that conversation, once.
        const int depth = f->screens.navigator->depth();
        // View row 1 is conversation 0. It is unread, so it is still first under the filter, and
        // its room is R-101-C-0.
        tap(view()->rowWidget(1)->findChild<CInkWell *>(QStringLiteral("messageListTap")));
        QCOMPARE(f->screens.navigator->depth(), depth + 1);
        auto *conversation = qobject_cast<MessageDetail *>(f->screens.navigator->topPage());
        QVERIFY(conversation);
        QCOMPARE(conversation->controller()->arguments().value(QStringLiteral("roomId")).toString(),
                 QStringLiteral("R-101-C-0"));
    }

    void pagingTheLongList() {
        arriveAndSettle();
        // Rows are built as needed; with all of them built at once, scrolling would not be tested
        // on a partly built list.
        QVERIFY(view()->builtRowCount() < view()->rowCount());
        view()->scrollToEnd();
        QTRY_COMPARE(shown(), 200);
        view()->scrollToEnd();
        QTRY_COMPARE(shown(), totalConversations);
        // Scrolling on after the last page must ask for nothing more, which the exact page list
        // below proves.
        for (int i = 0; i < 3; ++i)
            view()->scrollToEnd();
        QVERIFY(f->api.settle());
        QCOMPARE(askedPages(), (QList<qint64>{1, 2, 3}));
        const QList<MessageData> rows = HomeTabFixture::withoutDays(controller()->list.rows());
        // An unbroken run of seqs over all three pages shows that no conversation was lost,
        // repeated or moved at a seam.
        for (int i = 0; i < totalConversations; ++i)
            QCOMPARE(rows[i].messageSeq, 50000 + i);
        // Conversations 98..104 are one day across the first seam: one header, one card.
        const QString seamDay = dayKey(*rows[98].sendDate);
        QStringList seam;
        int headers = 0;
        for (const MessageData &row : controller()->list.rows()) {
            if (dayKey(*row.sendDate) != seamDay)
                continue;
            if (row.viewType == ViewType::date)
                ++headers;
            else
                seam << row.viewType;
        }
        QCOMPARE(headers, 1);
        QCOMPARE(seam, (QStringList{QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("middle"),
                                    QStringLiteral("middle"), QStringLiteral("middle"),
                                    QStringLiteral("middle"), QStringLiteral("bottom")}));
    }

    // A new reservation's close: page 1 again without repeats after three pages; with no list
    // controller yet, one is made and loads page 1.
    void closingANewReservationBringsPageOneBack() {
        arriveAndSettle();
        view()->scrollToEnd();
        QTRY_COMPARE(shown(), 200);
        view()->scrollToEnd();
        QTRY_COMPARE(shown(), totalConversations);
        QVERIFY(f->api.settle());
        // Putting the controller in and removing it stands for opening and closing the reservation
        // page; the removal is what triggers the reload.
        Get::put<MessageReserveSendController>(std::make_unique<MessageReserveSendController>());
        QVERIFY(Get::remove<MessageReserveSendController>());
        QTRY_COMPARE(askedPages(), (QList<qint64>{1, 2, 3, 1}));
        // The count has to fall from 250 to 100: page 1 replaces the rows and is not added to
        // them.
        QTRY_COMPARE(shown(), 100);
        const QList<MessageData> rows = HomeTabFixture::withoutDays(controller()->list.rows());
        QSet<qint64> seqs;
        for (const MessageData &row : rows)
            seqs.insert(row.messageSeq);
        QCOMPARE(seqs.size(), 100);

        // Second half: with the list controller gone, the same close has to make a new one.
        Get::remove<PageMessageController>();
        Get::put<MessageReserveSendController>(std::make_unique<MessageReserveSendController>());
        QVERIFY(Get::remove<MessageReserveSendController>());
        QTRY_VERIFY(controller() && shown() == 100);
        QCOMPARE(askedPages().last(), qint64(1));
    }

    void refusedPageIsAskedAgain() {
        arriveAndSettle();
        const qsizetype before = controller()->list.rows().size();
        // The refusal answers one request for page 2; the next one gets the seeded page.
        f->replies.replaced.insert(
            2, Reply::envelope(QStringLiteral("9999"), QStringLiteral("잠시 후 다시 시도하세요.")));
        view()->scrollToEnd();
        QVERIFY(f->api.settle());
        QCOMPARE(askedPages(), (QList<qint64>{1, 2}));
        QVERIFY(f->api.ui.log().contains(QStringLiteral("error:잠시 후 다시 시도하세요.")));
        // The page number must stay at 1 after a refusal. Had it moved to 2, the next scroll would
        // ask for page 3 and leave a gap of 100 conversations.
        QCOMPARE(controller()->list.page(), 1);
        QCOMPARE(controller()->list.rows().size(), before);
        view()->scrollToEnd();
        QTRY_COMPARE(shown(), 200);
        QCOMPARE(askedPages(), (QList<qint64>{1, 2, 2}));
    }

    void unreadableReplyChangesNothing() {
        arriveAndSettle();
        const qsizetype before = controller()->list.rows().size();
        // Emptied so that the log can be compared whole: exactly one message is expected.
        f->api.ui.clear();
        // The second row has no sendDate. One such row turns down the whole reply, so the good row
        // before it is not shown either, and the scripted total of 1 does not replace the 3.
        f->replies.replaced.insert(
            1,
            Reply::envelope(
                QStringLiteral("000"), QStringLiteral("성공"),
                R"({"content":[{"messageSeq":1,"sendDate":"2024-03-02 10:00:00"},{"messageSeq":2}],"totalPages":1})"));
        controller()->loadData();
        QVERIFY(f->api.settle());
        QCOMPARE(f->api.ui.log(), QStringList{QStringLiteral("internal")});
        QCOMPARE(controller()->list.rows().size(), before);
        QCOMPARE(controller()->list.totalPages(), 3);
    }

    void latePageOneIsDropped() {
        arriveAndSettle();
        // Total 1 and seq 99999 occur nowhere in the seeded data, so either would give the late
        // reply away.
        f->replies.replaced.insert(
            1, Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), pageOf({0}, 1, 99999)));
        f->replies.delayedPages = {1};
        controller()->init();
        // The delayed request has to reach the server before the next is sent; otherwise it would
        // not be clear which of the two is the older.
        QTRY_COMPARE(askedPages().size(), 2);
        // A newer page 1 comes first; the late one changes nothing.
        controller()->loadData();
        QTRY_COMPARE(askedPages().size(), 3);
        // Waits past the delay with 300 ms to spare. Checked earlier, the list would look right
        // only because the late reply had not come yet.
        QTest::qWait(int(f->replies.delay.count()) + 300);
        QVERIFY(f->api.settle());
        QCOMPARE(controller()->list.totalPages(), 3);
        QCOMPARE(shown(), 100);
        for (const MessageData &row : controller()->list.rows())
            QVERIFY(row.messageSeq != 99999);
    }

    void unreadCountReloadsThroughTheStartUpHook() {
        // The start-up's hand-over, in place of the fixture's double.
        ApiHandover::instance().messageListToFirstPage = f->api.programHandover.messageListToFirstPage;
        // The tab was not reached in this test, so a controller seen later can only come from the
        // unread count.
        QVERIFY(!controller());
        f->api.api->getUnreadCount();
        // The count is above 0: the controller is made (its own page 1), and 500 ms later page 1 again.
        QTRY_VERIFY(controller());
        QTRY_VERIFY(askedPages().size() >= 2);
        QVERIFY(f->api.settle());
        for (const qint64 p : askedPages())
            QCOMPARE(p, 1);
        QVERIFY(f->api.handover.dots.contains(true));
        QCOMPARE(shown(), 100);
        // A controller that is gone by then is not reached.
        const auto reload = ApiHandover::instance().messageListToFirstPage();
        Get::remove<PageMessageController>();
        reload();
        QVERIFY(!controller());
    }

    void sessionEndRemovesTheController() {
        arriveAndSettle();
        chooseFilter(1);
        QVERIFY(f->api.settle());
        // A page of this session still under way when it ends.
        f->replies.replaced.insert(
            1, Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), pageOf({0}, 1, 99999)));
        f->replies.delayedPages = {1};
        controller()->init();
        // The third request, after the arrival and the filter. It has to be under way before the
        // session ends, or no old reply would be left to drop.
        QTRY_COMPARE(askedPages().size(), 3);
        f->api.server->scriptHandler(
            "GET", QStringLiteral("/message/unReadCount/101"), [](const RecordedRequest &) {
                return Reply::envelope(QStringLiteral("700"),
                                       QStringLiteral("다른 기기에서 로그인되었습니다."));
            });
        HomeServices::instance().getUnreadCount();
        QTRY_VERIFY(f->api.ui.log().contains(QStringLiteral("restart:다른 기기에서 로그인되었습니다.")));
        // The recording UI only notes the dialog, so its confirmation is run by hand; that is what
        // leads to the intro and removes the controller.
        for (const auto &shown : f->api.ui.shown)
            if (shown.kind == RecordingApiReplyUi::Kind::RestartDialog)
                shown.onConfirm();
        QCOMPARE(f->api.handover.toIntro, 1);
        QVERIFY(!controller());
        // The page holds its own reference to the controller, which has to be let go as well as
        // the registered one.
        QTRY_VERIFY(!page()->controller());

        // The next sign-in starts empty and unfiltered; the old reply never shows.
        f->api.server->scriptHandler(
            "GET", QStringLiteral("/message/unReadCount/101"),
            [this](const RecordedRequest &r) { return f->api.server->seededService()->handle(r); });
        QVERIFY(signInOnFirstLine(f->api));
        // f->home has to point at the new screen, since page() and view() search from there.
        f->home = new Home;
        f->screens.navigator->replaceAll(f->home);
        QCoreApplication::processEvents();
        f->reachTab();
        QVERIFY(controller());
        // Checked right after the arrival, before page 1 is in, so rows left over from the old
        // session would show here.
        QVERIFY(controller()->list.rows().isEmpty());
        QCOMPARE(controller()->readType(), QString());
        QTRY_COMPARE(controller()->list.totalPages(), 3);
        QTest::qWait(int(f->replies.delay.count()) + 300);
        QVERIFY(f->api.settle());
        QCOMPARE(shown(), 100);
        for (const MessageData &row : controller()->list.rows())
            QVERIFY(row.messageSeq != 99999);
    }

private:
    // Gives the day header's text, or an empty string for a row without that label, such as a
    // conversation card.
    static QString textOf(QWidget *row) {
        auto *text = row->findChild<CustomText *>(QStringLiteral("messageListHeader"));
        return text ? text->text() : QString();
    }
};

QTEST_MAIN(TstMessageListService)
#include "tst_message_list_service.moc"
