// The conversation on the real REST client against the seeded stand-in: the page request, paging
// of a long room at its top row, refused and late pages, the address-book group room and its
// menu, the call check, and a home screen started with a room.
#include "conversation_fixture.h"
#include "scoped.h"

#include "conversation_rows.h"
#include "core/get.h"
#include "core/widgets/design_units.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/home_services.h"
#include "ui/message/capture_appbar.h"
#include "ui/message/message_detail_controller.h"
#include "ui/message/message_services.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

using namespace marvik::sandbox;
using namespace marvik::data;
using namespace std::chrono_literals;

namespace {

const QString personalRoom = QStringLiteral("R-101-01056780002");
const QString grandmother = QStringLiteral("01056780002");

// Counts messages only, because day rows and the read marker stand in the same list. The personal
// room's 11 rows, for example, hold three day rows and one marker, which leaves 7.
qsizetype messagesIn(const QList<MessageData> &rows) {
    return std::count_if(rows.begin(), rows.end(), [](const MessageData &r) {
        return r.viewType != ViewType::date && r.viewType != ViewType::read;
    });
}

} // namespace

// There is no init() here: each test calls start() itself, so that it can choose its own seed
// before the fixture is built.
class TstConversationService : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<ConversationFixture> f;
    std::unique_ptr<Scoped<MessageServices>> messageHooks;
    // The arguments of each request to show the recipients, kept by the hook that start() installs
    // in place of a real screen.
    QList<QVariantMap> receiverViews;

    // Must run before anything else in a test. The test object lives through all the tests, so
    // what an earlier one recorded is cleared here, and the hooks are held in a member so that
    // they last until cleanup().
    void start(SeedOptions seed = {}) {
        f = std::make_unique<ConversationFixture>(*ca, seed);
        receiverViews.clear();
        MessageServices hooks;
        hooks.showReserveReceiver = [this](const QVariantMap &a) { receiverViews << a; };
        messageHooks = std::make_unique<Scoped<MessageServices>>(std::move(hooks));
    }
    // Reads the text of the drawn title widget, so a title that the controller knows but the
    // screen has not taken over would be noticed.
    static QString titleOf(MessageDetail *screen) {
        return screen->findChild<CustomText *>(QStringLiteral("messageDetailTitle"))->text();
    }
    // The menu is looked up in the controller's overlay and not under the screen. Events are
    // processed once between the click and the lookup, and the result is null if no menu is found
    // there.
    QWidget *openMenu(MessageDetail *screen) {
        screen->appbar()->findChild<QAbstractButton *>(QStringLiteral("appbarMoreMenu"))->click();
        QCoreApplication::processEvents();
        return screen->menuController()->overlay()->findChild<QWidget *>(QStringLiteral("messageDetailMenu"));
    }
    QStringList entriesOf(QWidget *menu) {
        QStringList names;
        // isVisibleTo(menu) asks whether the entry would show if the menu did. Entries hidden for
        // this kind of room are left out, whether or not the window itself is on screen.
        for (auto *entry : menu->findChildren<CInkWell *>())
            if (entry->objectName().startsWith(QStringLiteral("messageMenu")) && entry->isVisibleTo(menu))
                names << entry->objectName();
        return names;
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        DesignUnits::update(QSize(324, 720));
    }
    // The hooks go first, while the fixture they were installed after still exists.
    void cleanup() {
        messageHooks.reset();
        f.reset();
    }

    // "/message/detail/{line}" with its six keys in order, and page 1 as rows with day rows and
    // the read marker.
    void pageRequestAndRows() {
        start();
        // Only these two fields are set. The room type has to turn up in the query and in the
        // controller, the contact number in the controller alone.
        MessageData record;
        record.messageRoomType = QStringLiteral("PERSONAL");
        record.contactSeq = 407;
        // Taken before the screen opens, because opening it may already raise the counter.
        const int busyBefore = f->api.ui.busyShown;
        MessageDetail *screen = f->open({{QStringLiteral("roomId"), personalRoom},
                                         {QStringLiteral("opponentNumber"), grandmother},
                                         {QStringLiteral("messageData"), QVariant::fromValue(record)}});
        MessageDetailController *c = screen->controller();
        QTRY_VERIFY(!c->messageList.rows().isEmpty());
        QCOMPARE(f->details().size(), 1);
        const RecordedRequest r = f->details().first();
        QCOMPARE(r.queryKeys(), (QStringList{QStringLiteral("phoneNumber"), QStringLiteral("page"),
                                             QStringLiteral("size"), QStringLiteral("roomId"),
                                             QStringLiteral("messageRoomType"), QStringLiteral("groupId")}));
        // The record has no group, yet groupId is still sent, as an empty value.
        QCOMPARE(r.query, (QList<QPair<QString, QString>>{
                              {QStringLiteral("phoneNumber"), grandmother},
                              {QStringLiteral("page"), QStringLiteral("1")},
                              {QStringLiteral("size"), QStringLiteral("100")},
                              {QStringLiteral("roomId"), personalRoom},
                              {QStringLiteral("messageRoomType"), QStringLiteral("PERSONAL")},
                              {QStringLiteral("groupId"), QStringLiteral("")}}));
        // Newest first. A day row follows the messages of its day, because the list is drawn
        // upwards and the day then stands above them: 804 and 803 come before d:20261214. The read
        // marker after 805 is likewise drawn just above that message.
        QCOMPARE(rowTokens(c->messageList.rows()),
                 QStringLiteral("807 806 805 read d:20261215 804 803 d:20261214 802 801 d:20261213"));
        QCOMPARE(c->messageRoomType(), QStringLiteral("PERSONAL"));
        QCOMPARE(c->contactSeq(), qint64(407));
        // Read straight from the settings file in the fixture's directory, which shows that the
        // open room's id was stored and not merely held in memory.
        QCOMPARE(QSettings(f->api.dir.filePath(QStringLiteral("Marvik.ini")), QSettings::IniFormat)
                     .value(QStringLiteral("current_room_id"))
                     .toString(),
                 personalRoom);
        QCOMPARE(f->api.ui.busyShown, busyBefore + 1);
        // Drawn from the bottom: the newest lowest, the rows above it as far as the screen reaches.
        PagedListView *view = screen->bubbleList();
        QTRY_VERIFY(view->builtRowCount() >= 3);
        // Fewer widgets than rows means that rows out of view have not been built.
        QVERIFY(view->builtRowCount() < view->rowCount());
        // A larger y is lower on the screen, so row 0, the newest, has to have the greatest top.
        QVERIFY(view->rowWidget(0)->geometry().top() > view->rowWidget(1)->geometry().top());
        QVERIFY(view->rowWidget(1)->geometry().top() > view->rowWidget(2)->geometry().top());
        QCOMPARE(view->rowWidget(3)->objectName(), QStringLiteral("messageDetailRead"));
    }

    void emptyRoomSendsNothing() {
        start();
        // A conversation with a number that has no room yet: there is an opponent but no roomId,
        // so there is nothing to ask the server for.
        const QList<ContactMobile> one{ContactMobile{.contactMobile = QStringLiteral("01077778888")}};
        MessageDetail *screen = f->open({{QStringLiteral("opponents"), QVariant::fromValue(one)},
                                         {QStringLiteral("opponentNumber"), QStringLiteral("01077778888")}});
        QVERIFY(f->api.settle());
        // A request that must not happen cannot be waited for, so the test gives a delayed one
        // time to appear before it looks.
        QTest::qWait(200);
        QVERIFY(f->details().isEmpty());
        QVERIFY(screen->controller()->messageList.rows().isEmpty());
        QCOMPARE(titleOf(screen), QStringLiteral("010-7777-8888"));
    }

    // A room of 130 messages: page 2 is asked when the top row comes into view, once; a refused
    // page 2 is asked again at the next reach; a page-1 reply that comes after a newer page 1 is
    // dropped.
    void longRoomPaging() {
        SeedOptions seed;
        // With 100 messages to a page, 130 make two pages, of 100 and 30.
        seed.longRoomMessages = 130;
        start(seed);
        // The handler below holds this counter and the list after it by reference, so the test
        // steers the server's answers by changing them while it runs.
        int refusals = 1;
        QList<qint64> lateFirstPages;
        f->api.server->scriptHandler(
            "GET", QString::fromLatin1(ConversationFixture::detailPath), [&](const RecordedRequest &r) {
                const qint64 p = r.queryValue(QStringLiteral("page")).toLongLong();
                // The first request for page 2 takes the count from 1 to 0 and is refused. The
                // next one falls through to the seeded answer.
                if (p == 2 && refusals > 0) {
                    --refusals;
                    return Reply::envelope(QStringLiteral("500"),
                                           QStringLiteral("잠시 후 다시 시도해 주세요."));
                }
                // Whatever is not scripted gets the seeded service's own reply, so the paging runs
                // on real room data.
                Reply reply = f->api.server->seededService()->handle(r);
                // Each entry in the list spoils one page-1 request: it is used up here, and the
                // reply becomes a single recognisable message held back for 1.5 seconds.
                if (p == 1 && !lateFirstPages.isEmpty()) {
                    lateFirstPages.removeFirst();
                    reply = Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"),
                                            R"({"content":[{"messageSeq":1,"sendDate":"2026-01-01 10:00:00",)"
                                            R"("messageContent":"늦은 답","sendType":"RECV"}],)"
                                            R"("totalPages":1,"unReadMessageSeq":0})");
                    reply.delay = 1500ms;
                }
                return reply;
            });
        MessageDetail *screen = f->open({{QStringLiteral("roomId"), QStringLiteral("R-101-LONG")},
                                         {QStringLiteral("opponentNumber"), QStringLiteral("01099990001")}});
        MessageDetailController *c = screen->controller();
        PagedListView *view = screen->bubbleList();
        // Messages are counted and not rows, since the day rows would push the number above 100.
        QTRY_COMPARE(messagesIn(c->messageList.rows()), qsizetype(100));
        QVERIFY(f->api.settle());
        QCOMPARE(c->messageList.totalPages(), qint64(2));
        // The bottom shows the newest; the top row is not reached yet.
        QVERIFY(view->builtRowCount() < view->rowCount());
        QCOMPARE(f->askedPages(), QList<qint64>{1});
        auto *bar = view->scrollArea()->verticalScrollBar();
        // The room opens at the bottom, which is the bar's maximum.
        QCOMPARE(bar->value(), bar->maximum());

        // Reaches the top row, which asks for page 2 and meets the scripted refusal.
        view->scrollToEnd();
        QVERIFY(f->api.settle());
        QCOMPARE(f->askedPages(), (QList<qint64>{1, 2}));
        // A refused page leaves the rows already loaded as they were.
        QCOMPARE(messagesIn(c->messageList.rows()), qsizetype(100));
        // The server's own message is shown, and just once. As this is the whole log, nothing else
        // was reported up to here.
        QCOMPARE(f->api.ui.log(), QStringList{QStringLiteral("error:잠시 후 다시 시도해 주세요.")});

        view->scrollToEnd();
        QTRY_COMPARE(messagesIn(c->messageList.rows()), qsizetype(130));
        QVERIFY(f->api.settle());
        // The refused request counts as well, so page 2 appears twice.
        QCOMPARE(f->askedPages(), (QList<qint64>{1, 2, 2}));
        QCOMPARE(c->messageList.page(), qint64(2));
        // At the top again: no page 3.
        view->scrollToEnd();
        QVERIFY(f->api.settle());
        QCOMPARE(f->askedPages().size(), 3);
        const auto &rows = c->messageList.rows();
        // Indexes have to run on without a gap or a repeat where page 2 joins page 1, day rows
        // included.
        for (qsizetype i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i].rowIndex, i);
        // The oldest day's row closes the list, so the room has a date at its very top.
        QCOMPARE(rows.last().viewType, ViewType::date);

        // A late page 1, overtaken by a newer one.
        lateFirstPages << 1;
        c->getMessageDetail(false);
        // The first request must have reached the server before the second is made. Otherwise the
        // second could use up the entry in lateFirstPages and be the delayed one.
        QTRY_COMPARE(f->askedPages().size(), 4);
        c->getMessageDetail(false);
        QTRY_COMPARE(f->askedPages().size(), 5);
        // A new page 1 replaces the list instead of adding to it, which takes the count from 130
        // back to 100.
        QTRY_COMPARE(messagesIn(c->messageList.rows()), qsizetype(100));
        // Longer than the 1.5 second delay, so the late reply has had time to arrive before the
        // rows are checked again.
        QTest::qWait(1800);
        QVERIFY(f->api.settle());
        // Had the late page been taken, it would have replaced the list with its single message.
        QCOMPARE(messagesIn(c->messageList.rows()), qsizetype(100));
        for (const MessageData &row : c->messageList.rows())
            QVERIFY(row.messageContent != QStringLiteral("늦은 답"));
    }

    // The address-book group's room as the message list opens it: "그룹문자(" after page 1, its menu,
    // and "수신인 보기" with what "/message/receivers" needs.
    void contactRoomAndItsRecipients() {
        start();
        const MessageData row = f->summaryOf(QStringLiteral("R-101-G-2"));
        QCOMPARE(row.messageRoomType.value_or(QString()), QStringLiteral("CONTACT"));
        MessageDetail *screen = f->open(ConversationFixture::listArguments(row));
        // Until page 1 has been handled, the title shows one party's name. The group form with its
        // count comes afterwards.
        QCOMPARE(titleOf(screen), QStringLiteral("김민준"));
        QTRY_COMPARE(titleOf(screen), QStringLiteral("그룹문자(3)"));
        QVERIFY(f->api.settle());
        QCOMPARE(rowTokens(screen->controller()->messageList.rows()),
                 QStringLiteral("609 d:20261214 608 d:20261211"));
        QWidget *menu = openMenu(screen);
        // A group room offers no call entry, unlike the personal room in callReachesNumberCheck().
        QCOMPARE(entriesOf(menu),
                 (QStringList{QStringLiteral("messageMenuReceivers"), QStringLiteral("messageMenuCapture")}));
        menu->findChild<CInkWell *>(QStringLiteral("messageMenuReceivers"))->tap();
        QCOMPARE(receiverViews.size(), 1);
        const QVariantMap &view = receiverViews.first();
        QCOMPARE(view.value(QStringLiteral("title")).toString(), QStringLiteral("그룹문자(3)"));
        // The recipients are not handed over. Whoever shows them has to fetch them with the group
        // id and send date, as the request below does.
        QVERIFY(!view.contains(QStringLiteral("receivers")));
        // Stays empty until the callback has run, which tells a missing reply from one without
        // data.
        std::optional<ResultReserveReceiver> receivers;
        f->api.api->getReserveReceiver(
            view.value(QStringLiteral("groupId")).toString(),
            [&](const ResultReserveReceiver &r) { receivers = r; },
            view.value(QStringLiteral("sendDate")).toString());
        QTRY_VERIFY(receivers && receivers->resultData);
        QStringList numbers;
        for (const AddressData &card : *receivers->resultData)
            numbers << card.contactMobile.value_or(QString());
        // Three numbers, in agreement with the 3 in the room's title.
        QCOMPARE(numbers, (QStringList{QStringLiteral("01023450002"), QStringLiteral("01023450012"),
                                       QStringLiteral("01056780002")}));
    }

    void callReachesNumberCheck() {
        start();
        MessageDetail *screen = f->open(
            {{QStringLiteral("roomId"), personalRoom}, {QStringLiteral("opponentNumber"), grandmother}});
        // No messageData is passed this time, so the test waits until the controller has the room
        // type before it opens the menu.
        QTRY_COMPARE(screen->controller()->messageRoomType(), QStringLiteral("PERSONAL"));
        QVERIFY(f->api.settle());
        QWidget *menu = openMenu(screen);
        menu->findChild<CInkWell *>(QStringLiteral("messageMenuCall"))->tap();
        QTRY_COMPARE(f->api.handover.placedCalls, QStringList{grandmother});
        // Exactly one check is made for the call, and its body names the number that was dialled.
        const auto checks = f->api.server->requestsTo(QStringLiteral("/call/phone-number-check"));
        QCOMPARE(checks.size(), 1);
        QVERIFY(checks.first().body.contains(grandmother.toUtf8()));
    }

    // The start-up hand-over of a home screen opened from a notice: the conversation of that room.
    void homeWithRoomOpensIt() {
        start();
        // A copy of the current hooks, so that only the ones set below differ while the scope
        // lasts.
        HomeServices hooks = HomeServices::instance();
        hooks.makeSettingPage = nullptr;
        // Stands in for the main page's tab state. It is declared before the scope, so it outlives
        // the hooks that refer to it.
        int tab = 2;
        hooks.setCurrentTab = [&tab](int t) { tab = t; };
        hooks.currentTab = [&tab] { return tab; };
        Scoped<HomeServices> scope(std::move(hooks));
        f->navigator.push(new Home(QVariantMap{{QStringLiteral("roomId"), personalRoom},
                                               {QStringLiteral("opponentNumber"), grandmother}}));
        // The cast gives null as long as another page is on top, so this waits for Home to push
        // the conversation by itself.
        QTRY_VERIFY(qobject_cast<MessageDetail *>(f->navigator.topPage()));
        auto *screen = qobject_cast<MessageDetail *>(f->navigator.topPage());
        QCOMPARE(screen->controller()->roomId, personalRoom);
        // One request in all: starting through Home must not load the room twice.
        QTRY_COMPARE(f->details().size(), 1);
        QCOMPARE(f->details().first().queryValue(QStringLiteral("roomId")), personalRoom);
        QTRY_VERIFY(!screen->controller()->messageList.rows().isEmpty());
        // Lets open requests finish while the tab hooks are still in place.
        QVERIFY(f->api.settle());
    }
};

QTEST_MAIN(TstConversationService)
#include "tst_conversation_service.moc"
