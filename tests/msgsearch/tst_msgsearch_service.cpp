// The search page on the real REST client against the seeded stand-in: every page of a long room
// in order, the search request, a refused page ending the chain, and a page closed mid-chain.
#include "conversation_fixture.h"

#include "core/widgets/design_units.h"
#include "type_keys.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text_field.h"
#include "ui/message/capture_appbar.h"
#include "ui/message/message_services.h"
#include "ui/message/search_message_detail.h"
#include "ui/message/search_message_detail_controller.h"

#include <QAbstractButton>
#include <QTest>

using namespace marvik::sandbox;
using namespace marvik::data;
using namespace std::chrono_literals;

namespace {

const QString longRoom = QStringLiteral("R-101-LONG");
const QString longNumber = QStringLiteral("01099990001");
// Some tests expect no request on this path, which a mistyped path would also satisfy;
// searchRequestAndHits, expecting exactly one, ties it to the path the page really asks.
constexpr const char *searchPath = "/search/call-message-search/101";

// Date dividers share the list with the messages, so the list's own size is larger than the number
// of messages seeded.
qsizetype messagesIn(const QList<MessageData> &rows) {
    return std::count_if(rows.begin(), rows.end(),
                         [](const MessageData &r) { return r.viewType != ViewType::date; });
}

} // namespace

// One certificate authority serves the whole run, while each test builds its own server and client
// through start() with the room length it needs. Tests then wait in two steps: a QTRY check until
// the expected state appears, then settle() until no request is pending, so that a surplus request
// would show in the recorded list.
class TstMsgSearchService : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<ConversationFixture> f;

    // Must come first in a test: the helpers below dereference f, which is null until then and
    // again after cleanup(). The fixture takes the authority by reference, so ca has to outlive
    // it.
    void start(int messages) {
        SeedOptions seed;
        seed.longRoomMessages = messages;
        f = std::make_unique<ConversationFixture>(*ca, seed);
    }
    // As the conversation's search button opens it.
    SearchMessageDetail *openFromConversation() {
        const MessageData row = f->summaryOf(longRoom);
        // Cleared after the summary lookup and before the page opens, so the recorded requests are
        // the page's own.
        f->api.server->clearRequests();
        SearchMessageDetail::open({{QStringLiteral("messageData"), QVariant::fromValue(row)},
                                   {QStringLiteral("roomId"), longRoom},
                                   {QStringLiteral("opponentNumber"), row.opponentNumber.value_or(QString())},
                                   {QStringLiteral("searchWord"), QString()}});
        // Null when another page is on top, so callers can check the result before using it.
        return qobject_cast<SearchMessageDetail *>(f->navigator.topPage());
    }
    QList<RecordedRequest> searches() const {
        return f->api.server->requestsTo(QString::fromLatin1(searchPath));
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        // A failure in initTestCase makes Qt Test skip the test functions, so none of them reaches
        // start() with a null authority.
        QVERIFY(ca);
        DesignUnits::update(QSize(324, 720));
    }
    void cleanup() { f.reset(); }

    // 250 messages: pages 1, 2 and 3 one after the other with the conversation's keys, the rows in
    // the order of the replies, and no search at the start.
    void everyPageInOrder() {
        start(250);
        SearchMessageDetail *page = openFromConversation();
        QVERIFY(page);
        SearchMessageDetailController *c = page->controller();
        // A page holds 100 messages, so 250 arrive as 100, 100 and 50, and the short third page
        // has to end the chain.
        QTRY_COMPARE(messagesIn(c->messageList.rows()), qsizetype(250));
        QVERIFY(f->api.settle());
        QCOMPARE(f->askedPages(), (QList<qint64>{1, 2, 3}));
        for (const RecordedRequest &r : f->details()) {
            // List comparison is sensitive to order, so this fixes the sequence of the keys as
            // well as their presence.
            QCOMPARE(r.queryKeys(),
                     (QStringList{QStringLiteral("phoneNumber"), QStringLiteral("page"),
                                  QStringLiteral("size"), QStringLiteral("roomId"),
                                  QStringLiteral("messageRoomType"), QStringLiteral("groupId")}));
            QCOMPARE(r.queryValue(QStringLiteral("phoneNumber")), longNumber);
            QCOMPARE(r.queryValue(QStringLiteral("roomId")), longRoom);
            QCOMPARE(r.queryValue(QStringLiteral("messageRoomType")), QStringLiteral("PERSONAL"));
        }
        QVERIFY(searches().isEmpty());
        const QList<MessageData> &rows = c->messageList.rows();
        // The list runs from newest to oldest and the seeded numbers grow with age, so 60000 is at
        // index 0. The divider of a day follows that day's messages, which puts a date in the last
        // row.
        QCOMPARE(rows.first().messageSeq, qint64(60000));
        QCOMPARE(rows.last().viewType, ViewType::date);
        qint64 previous = -1;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].rowIndex, i);
            if (rows[i].viewType == ViewType::date)
                continue;
            // Strictly rising numbers across page borders, together with the count of 250, rule
            // out a page that was added twice or out of turn.
            QVERIFY(rows[i].messageSeq > previous);
            previous = rows[i].messageSeq;
        }
        QCOMPARE(page->upImage(), QStringLiteral("assets/images/icon_arrow_up_d.png"));
        QCOMPARE(page->downImage(), QStringLiteral("assets/images/icon_arrow_down_d.png"));
    }

    // A word typed and submitted: the search's three keys; the hits reversed, the last one current
    // and shown at once; a word without hits turns both arrows off.
    void searchRequestAndHits() {
        start(130);
        SearchMessageDetail *page = openFromConversation();
        SearchMessageDetailController *c = page->controller();
        QTRY_COMPARE(messagesIn(c->messageList.rows()), qsizetype(130));
        // Paging has to finish before typing, so that the settle() after the Return key waits for
        // the search alone.
        QVERIFY(f->api.settle());
        QWidget *editor = page->searchField()->editor();
        editor->setFocus();
        typeKeys(editor, QStringLiteral("대화 12"));
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(f->api.settle());
        QCOMPARE(searches().size(), 1);
        const RecordedRequest r = searches().first();
        // The pairs are compared in order, and the key messageId carries the room's id, not a
        // message number.
        QCOMPARE(r.query,
                 (QList<QPair<QString, QString>>{{QStringLiteral("searchGubun"), QStringLiteral("MESSAGE")},
                                                 {QStringLiteral("searchWord"), QStringLiteral("대화 12")},
                                                 {QStringLiteral("messageId"), longRoom}}));
        // "긴 대화 12" and "긴 대화 120" to "129"; the server's first (the newest) comes last.
        QCOMPARE(c->hitList().size(), 11);
        QCOMPARE(c->hitList().last(), qint64(60012));
        QCOMPARE(c->hitIndex(), 10);
        QCOMPARE(c->searchWord(), QStringLiteral("대화 12"));
        QVERIFY(c->isHighlightOn());
        const auto row = c->currentHitRow();
        // The current hit is a message number and has to be translated into a list row, as
        // dividers can shift the rows. The result may be empty, so it is checked before it is
        // dereferenced.
        QVERIFY(row);
        QCOMPARE(c->messageList.rows()[*row].messageSeq, c->hitList().last());
        // The row's widget may not exist yet, so each retry looks it up again and tests it for
        // null before reading the property.
        QTRY_VERIFY(page->bubbleList()->rowWidget(*row) &&
                    page->bubbleList()->rowWidget(*row)->property("hit").toBool());
        // Index 10 is the last of 11 hits: there is nothing further down, while ten hits remain
        // for the up arrow.
        QCOMPARE(page->upImage(), QStringLiteral("assets/images/icon_arrow_up.png"));
        QCOMPARE(page->downImage(), QStringLiteral("assets/images/icon_arrow_down_d.png"));

        c->submit(QStringLiteral("없는 말"));
        QVERIFY(f->api.settle());
        // The count is cumulative: the typed search plus this one.
        QCOMPARE(searches().size(), 2);
        QVERIFY(c->hitList().isEmpty());
        QVERIFY(!c->isHighlightOn());
        QCOMPARE(page->upImage(), QStringLiteral("assets/images/icon_arrow_up_d.png"));
        QCOMPARE(page->downImage(), QStringLiteral("assets/images/icon_arrow_down_d.png"));
    }

    // Page 2 refused: the chain ends there, page 1's rows stay, and reaching the top asks nothing.
    void refusedPageEndsTheChain() {
        start(250);
        // The handler takes over every GET on the detail path, so pages other than 2 are passed on
        // to the seeded service; without that, page 1 would have no rows to keep.
        f->api.server->scriptHandler(
            "GET", QString::fromLatin1(ConversationFixture::detailPath), [this](const RecordedRequest &r) {
                if (r.queryValue(QStringLiteral("page")) == QLatin1String("2"))
                    return Reply::envelope(QStringLiteral("500"),
                                           QStringLiteral("잠시 후 다시 시도해 주세요."));
                return f->api.server->seededService()->handle(r);
            });
        SearchMessageDetail *page = openFromConversation();
        SearchMessageDetailController *c = page->controller();
        QTRY_COMPARE(f->askedPages(), (QList<qint64>{1, 2}));
        QVERIFY(f->api.settle());
        QCOMPARE(messagesIn(c->messageList.rows()), qsizetype(100));
        QCOMPARE(f->api.ui.log(), QStringList{QStringLiteral("error:잠시 후 다시 시도해 주세요.")});
        page->bubbleList()->scrollToEnd();
        // settle() returns at once when nothing is pending, so the fixed wait first gives the
        // scroll time to cause a request.
        QTest::qWait(300);
        QVERIFY(f->api.settle());
        QCOMPARE(f->askedPages(), (QList<qint64>{1, 2}));
    }

    // The page closed while page 1 is on its way: the reply changes nothing and no page follows.
    void closingMidChainAsksNothingMore() {
        start(250);
        f->api.server->scriptHandler("GET", QString::fromLatin1(ConversationFixture::detailPath),
                                     [this](const RecordedRequest &r) {
                                         Reply reply = f->api.server->seededService()->handle(r);
                                         // The delay holds page 1 open long enough for the page to
                                         // be closed between the request's arrival and its reply.
                                         reply.delay = 400ms;
                                         return reply;
                                     });
        SearchMessageDetail *page = openFromConversation();
        QVERIFY(page);
        QTRY_COMPARE(f->askedPages(), QList<qint64>{1});
        f->navigator.maybePop();
        // Only the address is compared, because the closed page may already be deleted.
        QTRY_VERIFY(f->navigator.topPage() != page);
        // Three times the reply's delay, leaving room for the late reply to arrive and for a
        // request for page 2 to follow if the chain were still alive.
        QTest::qWait(1200);
        QVERIFY(f->api.settle());
        QCOMPARE(f->askedPages(), QList<qint64>{1});
        QVERIFY(!Get::isRegistered<SearchMessageDetailController>());
    }

    // The conversation's search button opens the page with the room and an empty word.
    void conversationOpensIt() {
        start(20);
        const MessageData row = f->summaryOf(longRoom);
        f->api.server->clearRequests();
        MessageDetail *screen = f->open(ConversationFixture::listArguments(row));
        QVERIFY(f->api.settle());
        screen->appbar()->findChild<QAbstractButton *>(QStringLiteral("appbarSearch"))->click();
        auto *page = qobject_cast<SearchMessageDetail *>(f->navigator.topPage());
        QVERIFY(page);
        QCOMPARE(page->controller()->roomId, longRoom);
        QCOMPARE(page->controller()->opponentNumber, longNumber);
        QVERIFY(page->searchField()->text().isEmpty());
        QTRY_COMPARE(messagesIn(page->controller()->messageList.rows()), qsizetype(20));
        QVERIFY(f->api.settle());
        // Checked after the rows are in and the client is idle, so an empty word is shown to send
        // no search even once loading is complete.
        QVERIFY(searches().isEmpty());
    }
};

QTEST_MAIN(TstMsgSearchService)
#include "tst_msgsearch_service.moc"
