/*
 * Builds the recent-calls page in a window of its own, feeds it hand-made rows and checks what it
 * draws and which screens its taps open. A test either draws a single row with callListItem() and
 * reads its named child widgets, or passes calls to show(), which groups them by day and writes
 * them into the controller's list that the page displays. Taps then go to real widgets through
 * simulated mouse clicks, and openedWith() hands back the arguments of the screen that came up.
 * Each run gets a fresh clock, preferences file, navigator and page from init(), and cleanup()
 * takes them down in an order that matters.
 */
#include "manual_clock.h"
#include "navigator_fixture.h"
#include "opened_screen.h"
#include "scoped.h"

#include "controller/address/address_detail_renew_controller.h"
#include "core/get.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "network/api/api_controller.h"
#include "network/data/list_position.h"
#include "network/parser/day_grouping.h"
#include "ui/address/address_detail_renew.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text.h"
#include "ui/dialog/common_popup.h"
#include "ui/mainpage/call_list_item.h"
#include "ui/mainpage/home_services.h"
#include "ui/mainpage/page_call.h"
#include "ui/mainpage/page_call_controller.h"
#include "ui/message/message_detail.h"
#include "ui/message/message_detail_controller.h"
#include "ui/search/search.h"
#include "ui/search/search_controller.h"
#include "ui/softphone/common_recoding_controller.h"
#include "ui/softphone/recoding_call.h"
#include "util/preference.h"
#include "util/widgets/navigation_service.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace marvik::data;

namespace {

// A null pointer and "" differ here: the first gives no value at all, the second a present but
// empty text. The nickname rows in rowTexts_data() test both.
std::optional<QString> opt(const char *text) {
    return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
}

// nullptr stands for an absent field.
CallData call(qint64 contactSeq, const char *name, const char *number, qint64 count,
              const char *type = "RECV", const char *nickname = nullptr) {
    // The fixed time puts all calls made here on one day, so show() yields a single header, and
    // the card's time reads "오후 2:05".
    CallData row;
    row.contactSeq = contactSeq;
    row.contactName = opt(name);
    row.opponentNumber = opt(number);
    row.callCount = count;
    row.callType = opt(type);
    row.contactNickname = opt(nickname);
    row.callTime = QStringLiteral("2024-03-02 14:05:00");
    row.viewType = ViewType::one;
    return row;
}

QString textOf(QWidget *item, const char *name) {
    auto *text = item->findChild<CustomText *>(QLatin1String(name));
    return text ? text->text() : QStringLiteral("<none>");
}

// The colour drawn at a point of the card.
QColor at(QWidget *card, QPoint point) {
    // grab() draws the card afresh into an image, and the point is then used as an image pixel. It
    // matches a widget position only while one widget unit is one pixel.
    return card->grab().toImage().pixelColor(point);
}

} // namespace

// Qt Test takes a slot ending in _data as the table for the slot of the same name, and calls
// init() and cleanup() around each row of that table, so no row sees what an earlier one left
// behind.
class TstCallHistory : public QObject {
    Q_OBJECT
private:
    // These live for one run: init() fills them, cleanup() empties them. The navigator pointer is
    // borrowed from screens, and page is a QPointer, so it turns null by itself once the page is
    // destroyed.
    std::unique_ptr<ManualClockScope> clock;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Preference> prefs;
    std::unique_ptr<NavigatorFixture> screens;
    Navigator *navigator = nullptr;
    QPointer<PageCall> page;
    std::unique_ptr<Scoped<HomeServices>> hooks;

    // Looked up on each call instead of being kept, so a test never holds the controller of an
    // earlier run.
    PageCallController *controller() { return Get::existing<PageCallController>(); }
    // Rows of one day, grouped as a first page.
    void show(const QList<CallData> &calls) {
        // The grouping adds the day's header in front of the calls. Three calls become four rows:
        // the header at 0 and the calls at 1 to 3. An empty list stays empty, with no header.
        QList<CallData> rows;
        groupByDay(rows, std::optional<QList<CallData>>(calls), true);
        // As a reply does: the loading is over, then the rows change.
        controller()->list.load.set(ListLoad::Idle);
        // The whole list is replaced, not appended to, so a second show() in the same test acts as
        // a reload.
        controller()->list.rows.update([&rows](QList<CallData> &list) { list = rows; });
    }
    // The index counts headers too: after show() the first call is row(1), not row(0).
    QWidget *row(int index) { return page->listView()->rowWidget(index); }
    // A missing control fails the test here, before the null pointer could be clicked. QVERIFY2
    // returns from this helper only, so the calling test still runs on to its next line.
    void tap(QWidget *item, const char *name) {
        auto *well = item->findChild<CInkWell *>(QLatin1String(name));
        QVERIFY2(well, name);
        QTest::mouseClick(well, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // The test clock moves on after each click, so two taps in a row are 400 apart on it
        // however fast the test runs.
        clock->clock.advance(400);
    }
    // An empty result means that no such screen was opened, while an empty map means that it
    // opened without arguments. Tests tap the same page again right afterwards, so they count on
    // it being in front once more.
    template <class Screen> std::optional<QVariantMap> openedWith() {
        return leaveOpened<Screen>(*navigator, page);
    }
    // A row counts as open when its strip widget exists, whatever the model's isOpen says, so this
    // checks what is drawn. Rows that the view has not built yet are not looked at.
    QList<int> openRows() {
        QList<int> open;
        for (int i = 0; i < page->listView()->builtRowCount(); ++i)
            if (row(i)->findChild<QWidget *>(QStringLiteral("callListStrip")))
                open << i;
        return open;
    }

private Q_SLOTS:
    // Expected sizes are computed with DesignUnits::w(), so the scale has to be set before the
    // first widget is built.
    void initTestCase() { DesignUnits::update(QSize(324, 720)); }

    void init() {
        // The clock, the preferences and the home hooks are put in place before the page is
        // created, so nothing the page does while it is built can miss them.
        clock = std::make_unique<ManualClockScope>();
        clock->clock.advance(100000);
        dir = std::make_unique<QTemporaryDir>();
        // The file lies in a new temporary directory, so settings stored by one run do not reach
        // the next.
        prefs = std::make_unique<Preference>(dir->filePath(QStringLiteral("prefs.ini")));
        Preference::setInstance(prefs.get());
        hooks = std::make_unique<Scoped<HomeServices>>(HomeServices{});

        screens = std::make_unique<NavigatorFixture>(QSize(324, 631), QString());
        navigator = screens->navigator.get();
        page = new PageCall;
        navigator->push(page);
        // Clicks and visibility checks need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(navigator));
        // No token is stored: the arrival sends nothing, and the rows come from the test.
        PageCallController::arrive();
        // The page must use the very controller that controller() finds. Otherwise show() would
        // fill a list that the page does not draw.
        QCOMPARE(page->controller(), controller());
    }
    // The screens go first, and the deferred deletions are carried out at once, while the
    // preferences and the clock still exist for any destructor that reads them.
    void cleanup() {
        screens.reset();
        navigator = nullptr;
        hooks.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The shared pointer is cleared before the object behind it is destroyed, so it never
        // dangles.
        Preference::setInstance(nullptr);
        prefs.reset();
        clock.reset();
    }

    void rowTexts_data() {
        QTest::addColumn<CallData>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("iconSize");
        // Only a count above one is written out: 3 gives "김민준 (3)", while 1 and 0 both give the
        // name and a blank.
        QTest::newRow("contact, three calls") << call(7, "김민준", "01023450002", 3) << "김민준 (3)"
                                              << "010-2345-0002"
                                              << "assets/images/img_recv.png" << 17;
        QTest::newRow("contact, one call: a trailing blank")
            << call(7, "김민준", "01023450002", 1, "SEND") << "김민준 "
            << "010-2345-0002"
            << "assets/images/img_send.png" << 17;
        QTest::newRow("contact without name") << call(7, nullptr, "01023450002", 0, "REJECT") << "알수없음 "
                                              << "010-2345-0002"
                                              << "assets/images/img_reject.png" << 17;
        QTest::newRow("nickname before the number")
            << call(7, "김민준", "01023450002", 2, "NOT_CONNECTED", "민준 어머니") << "김민준 (2)"
            << "민준 어머니 010-2345-0002"
            << "assets/images/img_not_connected.png" << 17;
        // An empty nickname is treated like an absent one: the number line starts with the number,
        // without a leading blank.
        QTest::newRow("empty nickname: the number alone")
            << call(7, "김민준", "01023450002", 1, "MISSED", "") << "김민준 "
            << "010-2345-0002"
            << "assets/images/img_missed.png" << 20;
        // The contact number 0 decides, not the name: the name given here is ignored, and the
        // formatted phone number takes its place, followed by the count. The separate number line
        // is then not created.
        QTest::newRow("no contact: the number, no number line")
            << call(0, "무시됨", "01099998888", 2, "SPAM") << "010-9999-8888 (2)"
            << "<none>"
            << "" << 20;
        // With every text absent the card must still be built: the name is empty, and only the
        // blank after it remains.
        QTest::newRow("no contact, no number, no kind") << call(0, nullptr, nullptr, 1, nullptr) << " "
                                                        << "<none>"
                                                        << "" << 20;
    }
    void rowTexts() {
        QFETCH(CallData, row);
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QString, icon);
        QFETCH(int, iconSize);
        // The item has no parent, so the test owns it and frees it even when a comparison returns
        // early.
        std::unique_ptr<QWidget> item(callListItem(row, {}));
        QCOMPARE(textOf(item.get(), "callListName"), name);
        QCOMPARE(textOf(item.get(), "callListNumber"), number);
        QCOMPARE(textOf(item.get(), "callListTime"), QStringLiteral("오후 2:05"));
        auto *image = item->findChild<CustomIconButton *>(QStringLiteral("callListIcon"));
        QVERIFY(image);
        QCOMPARE(image->imagePath(), icon);
        QCOMPARE(image->width(), DesignUnits::w(iconSize));
        // Without a summary the widget is not created at all. The same row is then built again
        // with one, so the summary is the only difference between the two cards.
        QCOMPARE(textOf(item.get(), "callListSummary"), QStringLiteral("<none>"));
        row.sttSummarization = QStringLiteral("체험학습 문의");
        std::unique_ptr<QWidget> summarised(callListItem(row, {}));
        QCOMPARE(textOf(summarised.get(), "callListSummary"), QStringLiteral("체험학습 문의"));
    }

    // A name that holds tags must reach the card character for character. The blank at the end of
    // the expected text comes from the count of 1.
    void outsideTextIsPlain() {
        std::unique_ptr<QWidget> item(callListItem(call(7, "<b>굵게</b>", "01023450002", 1), {}));
        // CustomText never reads markup: the text is kept as given.
        QCOMPARE(textOf(item.get(), "callListName"), QStringLiteral("<b>굵게</b> "));
    }

    void headers_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("header");
        // The test clock's day is 2026-03-02.
        QTest::newRow("today") << "2026-03-02 08:00:00"
                               << "오늘";
        QTest::newRow("2nd of March 2024") << "2024-03-02 23:59:59"
                                           << "2024년 03월 02일";
        // Only the clock's own day is replaced by a word. One second before its midnight already
        // shows as a full date.
        QTest::newRow("yesterday") << "2026-03-01 23:59:59"
                                   << "2026년 03월 01일";
    }
    void headers() {
        QFETCH(QString, time);
        QFETCH(QString, header);
        CallData row;
        row.callTime = time;
        row.viewType = ViewType::date;
        std::unique_ptr<QWidget> item(callListItem(row, {}));
        QCOMPARE(textOf(item.get(), "callListHeader"), header);
        // A header has no card and no tap.
        QVERIFY(!item->findChild<CInkWell *>());
        QVERIFY(!qobject_cast<CallListItem *>(item.get()));
    }

    // The cards of a day join into one block: an edge that meets a neighbouring card has no border
    // line, and the divider appears where another card follows below. A lone card has all four
    // sides and no divider.
    void borders_data() {
        QTest::addColumn<QString>("viewType");
        QTest::addColumn<CardBorder>("sides");
        QTest::addColumn<bool>("divider");
        QTest::newRow("one") << ViewType::one << CardBorder{true, true, true, true} << false;
        QTest::newRow("top") << ViewType::top << CardBorder{true, true, false, true} << true;
        QTest::newRow("middle") << ViewType::middle << CardBorder{false, true, false, true} << true;
        QTest::newRow("bottom") << ViewType::bottom << CardBorder{false, true, true, true} << false;
    }
    void borders() {
        QFETCH(QString, viewType);
        QFETCH(CardBorder, sides);
        QFETCH(bool, divider);
        CallData row = call(7, "김민준", "01023450002", 1);
        row.viewType = viewType;
        std::unique_ptr<QWidget> card(callListItem(row, {}));
        // The test sets the size itself, since no layout does it here. The pixels probed below lie
        // on the outermost row or column of this size.
        card->resize(284, card->sizeHint().height());
        card->show();
        const QColor line = QColor::fromRgba(cardBorderColor);
        const QColor white(Qt::white);
        const int w = card->width();
        const int h = card->height();
        // Left of the divider, which stands in from the sides.
        const int x = DesignUnits::w(8);
        QCOMPARE(at(card.get(), {x, 0}), sides.top ? line : white);
        QCOMPARE(at(card.get(), {w - 1, h / 2}), sides.right ? line : white);
        QCOMPARE(at(card.get(), {x, h - 1}), sides.bottom ? line : white);
        QCOMPARE(at(card.get(), {0, h / 2}), sides.left ? line : white);
        // The cast turns the found pointer into present or absent, which is the type the table
        // holds.
        QCOMPARE(bool(card->findChild<QWidget *>(QStringLiteral("callListDivider"))), divider);
    }

    void oneStripAtATime() {
        show({call(7, "가", "01000000001", 1), call(8, "나", "01000000002", 1),
              call(9, "다", "01000000003", 1)});
        // One header and three calls.
        QCOMPARE(page->listView()->rowCount(), 4);
        QVERIFY(openRows().isEmpty());
        tap(row(1), "callListMain");
        QCOMPARE(openRows(), QList<int>{1});
        tap(row(2), "callListMain");
        QCOMPARE(openRows(), QList<int>{2});
        // The view and the list share their indices, so the closed state is checked in the model
        // at the same position as the tapped row.
        QVERIFY(!controller()->list.rows().at(1).isOpen);
        tap(row(2), "callListMain");
        QVERIFY(openRows().isEmpty());
        // A reload's rows start closed.
        tap(row(3), "callListMain");
        show({call(7, "가", "01000000001", 1)});
        QVERIFY(openRows().isEmpty());
    }

    // The first row has every text, the second almost none, so each screen's arguments are checked
    // both for values passed on and for their handling when absent.
    void stripOpensTheConversationAndTheDetail() {
        CallData row1 = call(7, "김민준", "01023450002", 1, "RECV", "민준 어머니");
        row1.roomId = QStringLiteral("room-7");
        row1.groupSection = QStringLiteral("SCHOOL");
        row1.contactMobileTypeName = QStringLiteral("휴대폰");
        CallData row2 = call(0, nullptr, nullptr, 1);
        row2.contactMobileTypeName = QStringLiteral("휴대폰");
        show({row1, row2});

        tap(row(1), "callListMain");
        tap(row(1), "callListMessage");
        const std::optional<QVariantMap> conversation1 = openedWith<MessageDetail>();
        // The strip is still open after coming back from the conversation, so the second control
        // is tapped without opening the row again.
        tap(row(1), "callListInfo");
        const std::optional<QVariantMap> detail1 = openedWith<AddressDetailRenew>();
        tap(row(2), "callListMain");
        tap(row(2), "callListMessage");
        const std::optional<QVariantMap> conversation2 = openedWith<MessageDetail>();
        tap(row(2), "callListInfo");
        const std::optional<QVariantMap> detail2 = openedWith<AddressDetailRenew>();
        // All four must have opened before any is dereferenced below.
        QVERIFY(conversation1 && conversation2 && detail1 && detail2);

        const QVariantMap &c1 = *conversation1;
        // QVariantMap keeps its keys sorted, so the expected list is alphabetical. Comparing the
        // whole list also catches an argument too many.
        QCOMPARE(c1.keys(),
                 (QStringList{QStringLiteral("contactName"), QStringLiteral("contactSeq"),
                              QStringLiteral("contactTypeDisplayName"), QStringLiteral("opponentNumber"),
                              QStringLiteral("opponents"), QStringLiteral("roomId")}));
        QCOMPARE(c1.value(QStringLiteral("roomId")).toString(), QStringLiteral("room-7"));
        QCOMPARE(c1.value(QStringLiteral("contactSeq")).toLongLong(), 7);
        QCOMPARE(c1.value(QStringLiteral("contactName")).toString(), QStringLiteral("김민준"));
        // The nickname wins over the mobile type name, which this row has as well.
        QCOMPARE(c1.value(QStringLiteral("contactTypeDisplayName")).toString(),
                 QStringLiteral("민준 어머니"));
        QCOMPARE(c1.value(QStringLiteral("opponentNumber")).toString(), QStringLiteral("01023450002"));
        const auto opponents = c1.value(QStringLiteral("opponents")).value<QList<ContactMobile>>();
        // The size is checked first because the lines below read element 0.
        QCOMPARE(opponents.size(), 1);
        QCOMPARE(opponents[0].contactMobile, std::optional<QString>(QStringLiteral("01023450002")));
        QCOMPARE(opponents[0].contactSeq, 7);
        QCOMPARE(opponents[0].groupSeq, 0);
        QCOMPARE(opponents[0].roomId, std::optional<QString>(QStringLiteral("room-7")));

        // Absent texts: the empty text where the conversation needs one, the nickname's fallback.
        const QVariantMap &c2 = *conversation2;
        QCOMPARE(c2.value(QStringLiteral("roomId")), QVariant(QString()));
        QCOMPARE(c2.value(QStringLiteral("opponentNumber")), QVariant(QString()));
        // isNull() also holds for a key that is not in the map, so this asks only that no name
        // arrives.
        QVERIFY(c2.value(QStringLiteral("contactName")).isNull());
        QCOMPARE(c2.value(QStringLiteral("contactTypeDisplayName")).toString(), QStringLiteral("휴대폰"));

        const QVariantMap &d1 = *detail1;
        QCOMPARE(d1.keys(), (QStringList{QStringLiteral("contactSeq"), QStringLiteral("groupSection"),
                                         QStringLiteral("isModify"), QStringLiteral("phoneNumber")}));
        QCOMPARE(d1.value(QStringLiteral("contactSeq")).toLongLong(), 7);
        QCOMPARE(d1.value(QStringLiteral("phoneNumber")).toString(), QStringLiteral("01023450002"));
        QCOMPARE(d1.value(QStringLiteral("groupSection")).toString(), QStringLiteral("SCHOOL"));
        QCOMPARE(d1.value(QStringLiteral("isModify")), QVariant(true));
        QCOMPARE(detail2->value(QStringLiteral("contactSeq")).toLongLong(), 0);
        QVERIFY(detail2->value(QStringLiteral("phoneNumber")).isNull());
    }

    void headerOpensTheSearchAndAllRecordings() {
        auto *header = page->findChild<QWidget *>(QStringLiteral("homeAppbarSearch"));
        QVERIFY(header);
        QTest::mouseClick(header, Qt::LeftButton);
        // Comparing with an optional that holds an empty map checks two things at once: the screen
        // opened, and it was given no arguments.
        QCOMPARE(openedWith<Search>(), std::optional(QVariantMap()));
        QTest::mouseClick(page->findChild<QWidget *>(QStringLiteral("homeAppbarRecord")), Qt::LeftButton);
        QCOMPARE(openedWith<RecodingCall>(), std::optional(QVariantMap()));
    }

    void callWithoutNumberSendsNothing() {
        show({call(0, nullptr, nullptr, 1)});
        tap(row(1), "callListMain");
        tap(row(1), "callListCall");
        // The popup may come up only after further events, so this polls for it instead of
        // checking once.
        QTRY_VERIFY(navigator->topDialog());
        auto *popup = qobject_cast<CommonPopup *>(navigator->topDialog());
        QVERIFY(popup);
        const auto texts = popup->findChildren<CustomText *>();
        // The popup's texts are searched by content, so neither their number nor their order
        // matters.
        QVERIFY(std::any_of(texts.begin(), texts.end(), [](CustomText *t) {
            return t->text() == QStringLiteral("연락할 전화번호를 입력하세요.");
        }));
        QCOMPARE(Get::existing<APIController>()->pendingRequests(), 0);
    }

    // show() ends the loading state before it sets the rows, so an empty list here means that
    // there are no calls, not that they are still on their way.
    void emptyTabShowsOnlyItsText() {
        show({});
        QVERIFY(page->listView()->emptyText()->isVisible());
        QCOMPARE(page->listView()->emptyText()->text(), QStringLiteral("최근 통화목록이 없습니다."));
        QCOMPARE(page->listView()->builtRowCount(), 0);
        show({call(7, "가", "01000000001", 1)});
        QVERIFY(!page->listView()->emptyText()->isVisible());
    }
};

QTEST_MAIN(TstCallHistory)
#include "tst_call_history.moc"
