// The contacts tab on the real REST client against the seeded stand-in with 250 cards on the line:
// paging at the last row, pull-to-refresh, the stored group filter, failed and unreadable pages,
// the header's openers, and the end of the session.
#include "paged_tab_replies.h"
#include "recordings_fixture.h"
#include "scoped.h"

#include "controller/session_end.h"
#include "core/widgets/design_units.h"
#include "seeded_service.h"
#include "ui/address/address_services.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/busy_spinner.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/card_box.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/mainpage/home_services.h"
#include "ui/mainpage/page_address.h"
#include "ui/mainpage/page_address_controller.h"
#include "ui/search/search.h"
#include "ui/search/search_controller.h"
#include "widget_geometry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace marvik::sandbox;
using namespace marvik::data;
using namespace std::chrono_literals;

namespace {

// Runs the contacts tab against a test server and compares what the server was asked, what the
// controller holds and what the widgets show. Each test gets a new fixture and a page built before
// there is any controller; the controller appears once arrive() runs the home screen's hook. From
// then on a test acts through the view, the header or the controller, and canned replies can stand
// in for single pages. Counts and rows are read after settle() or a retrying check, because
// replies come through the event loop.
constexpr int totalCards = 250;
const QString listPath = QStringLiteral("/contact/list/101");

// Asks for 250 - 6 = 244 generated cards. With 100 cards to a page the whole list is then three
// pages of 100, 100 and 50, and the last generated name carries the number 244.
SeedOptions seed() {
    SeedOptions s;
    // Six seeded cards on the line and these.
    s.generatedContacts = totalCards - 6;
    return s;
}

} // namespace

class TstAddressTab : public QObject {
    Q_OBJECT
private:
    // Made once and lent to every fixture by reference, so it has to outlive f; being declared
    // first, it is also destroyed last.
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<RecordingsFixture> f;
    // Does not own the page, and turns null by itself if the page is deleted. After a second
    // buildPage() it follows the newer page.
    QPointer<PageAddress> page;
    // Qt Test runs all test functions on one object, so this member lives through the whole run
    // and init() installs it on each new server.
    PagedTabReplies replies;

    // Gives null before the first arrival and after the session's end. Several tests check exactly
    // that, so this lookup must not create the controller.
    PageAddressController *controller() const { return Get::existing<PageAddressController>(); }
    PagedListView *view() const { return page->listView(); }
    ApiFixture &api() { return f->api; }
    QList<RecordedRequest> requests() const { return replies.requests(); }
    QList<qint64> askedPages() const { return replies.askedPages(); }
    int shown() const { return int(controller()->list.rows().size()); }
    // What the home screen runs on an arrival at the tab.
    void arrive() { HomeServices::instance().tabArrival[0](); }
    // For tests that start from the unfiltered list. The null check comes first because the
    // arrival is what brings the controller into being; 3 is the page count of 250 cards, so a
    // filtered list with fewer pages would make this wait fail.
    void arriveAndSettle() {
        arrive();
        QTRY_VERIFY(controller() && controller()->list.totalPages() == 3);
        QVERIFY(api().settle());
    }
    // Pushes a new page and runs the pending events once, so that visibility and geometry can be
    // read straight afterwards. It does not arrive at the tab, so no list is loaded yet.
    void buildPage() {
        page = new PageAddress;
        f->navigator.push(page);
        QCoreApplication::processEvents();
    }
    // Presses near the top left corner, then keeps the event loop running for 320 ms so that what
    // the tap started can take effect before the caller goes on. A null widget fails the check
    // instead of crashing the click.
    void tap(QWidget *well) {
        QVERIFY(well);
        QTest::mouseClick(well, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::qWait(320);
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        // Set before any page is built: the menu test compares a panel's width with
        // DesignUnits::w(140), so both sides must come from the same screen size.
        DesignUnits::update(QSize(324, 720));
    }

    void init() {
        f = std::make_unique<RecordingsFixture>(*ca, seed());
        // Installed before the page exists, so that the very first list request already passes
        // through replies. The clearing after it drops what the fixture's own start sent, and each
        // test counts from zero.
        replies.install(*api().server, listPath);
        api().server->clearRequests();
        buildPage();
    }
    void cleanup() {
        // Lets open requests end while the server still exists. The result is not checked, since a
        // failed test may leave some behind.
        api().settle();
        f.reset();
    }

    // Follows the row count through 100, 200 and 250, and the asked pages through 1, 2 and 3.
    void pagesComeAtRows100And200AndNoneAfter() {
        QVERIFY(!controller());
        // Until the arrival has loaded it, the list says it is coming, not that it is empty.
        QVERIFY(!view()->emptyText()->isVisible());
        QVERIFY(view()->loadingMark()->isVisible());
        QCOMPARE(view()->emptyText()->text(), QStringLiteral("연락처 목록이 없습니다."));
        arriveAndSettle();
        QCOMPARE(shown(), 100);
        QVERIFY(!view()->emptyText()->isVisible());
        QCOMPARE(askedPages(), QList<qint64>{1});
        const RecordedRequest first = requests().first();
        // With no group filter stored there is no groupSeq key at all, not even an empty one.
        QCOMPARE(first.queryKeys(),
                 (QStringList{QStringLiteral("page"), QStringLiteral("size"), QStringLiteral("keyword")}));
        QCOMPARE(first.queryValue(QStringLiteral("size")), QStringLiteral("100"));
        // The list builds widgets for part of its rows, so a row's index can be valid in the
        // controller while no widget exists for it.
        QVERIFY(view()->builtRowCount() < view()->rowCount());

        view()->scrollToEnd();
        QTRY_COMPARE(shown(), 200);
        view()->scrollToEnd();
        QTRY_COMPARE(shown(), totalCards);
        // Page 3 of 3 is loaded, so further scrolling to the end must not ask for a page 4.
        for (int i = 0; i < 3; ++i)
            view()->scrollToEnd();
        QVERIFY(api().settle());
        QCOMPARE(askedPages(), (QList<qint64>{1, 2, 3}));

        // One card from the first row to the last, each card once in the server's order; the school
        // cards come before the generated personal ones.
        const QList<AddressData> &rows = controller()->list.rows();
        // The view type tells each row its place in the one joined card. Appending a page has to
        // turn the former last row, such as row 100 after the first page, from bottom into middle.
        QCOMPARE(rows.first().viewType, ViewType::top);
        QCOMPARE(rows.last().viewType, ViewType::bottom);
        for (int i = 1; i < rows.size() - 1; ++i)
            QCOMPARE(rows[i].viewType, ViewType::middle);
        // Rows 0 to 5 are the six seeded cards, so index 6 is the first generated one.
        QCOMPARE(rows[6].contactName, std::optional<QString>(QStringLiteral("홍길동 001")));
        QCOMPARE(rows.last().contactName, std::optional<QString>(QStringLiteral("홍길동 244")));
        // Each number carries its card's name as well. A card without a number list counts as an
        // empty list here and passes.
        for (const AddressData &card : rows)
            for (const ContactMobile &n : card.contactMobileList.value_or(QList<ContactMobile>()))
                QCOMPARE(n.contactName, card.contactName);
        // Checks the built widgets against the rows; going by builtRowCount() keeps the index
        // within rows that have a widget.
        for (int i = 0; i < view()->builtRowCount(); ++i)
            QCOMPARE(qobject_cast<CardBox *>(view()->rowWidget(i))->viewType(), rows[i].viewType);
    }

    // Loads two pages first, so a refresh that appended, or kept the page counter at 2, would show
    // in the counts.
    void pullToRefreshGivesTheFirstHundredAgain() {
        arriveAndSettle();
        view()->scrollToEnd();
        QTRY_COMPARE(shown(), 200);
        // The pull has to begin at the top of the list; further down, the same drag would be a
        // scroll.
        view()->scrollArea()->verticalScrollBar()->setValue(0);
        pullDown(view()->rowWidget(1), 200);
        QTRY_COMPARE(askedPages(), (QList<qint64>{1, 2, 1}));
        QVERIFY(api().settle());
        QCOMPARE(shown(), 100);
        QCOMPARE(controller()->list.page(), 1);
        // Row 100 was a middle row while 200 were loaded and has to close the card again.
        QCOMPARE(controller()->list.rows().last().viewType, ViewType::bottom);
    }

    // A groupSeq of -2 is this table's own mark for storing nothing. An empty "sent" means that
    // the query must hold no groupSeq, which goes for a stored 0 as well.
    void storedFilterIsSentAndShown_data() {
        QTest::addColumn<qint64>("groupSeq");
        QTest::addColumn<QString>("groupName");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("shownName");
        QTest::newRow("stored group") << qint64(203) << "학부모 상담"
                                      << "&groupSeq=203"
                                      << "학부모 상담";
        QTest::newRow("none stored") << qint64(-2) << ""
                                     << ""
                                     << "전체";
        QTest::newRow("전체 stored") << qint64(0) << "전체"
                                     << ""
                                     << "전체";
    }
    // Follows the filter through a page built before the arrival, the arrival itself, a choice
    // made by hand and a second arrival.
    void storedFilterIsSentAndShown() {
        QFETCH(qint64, groupSeq);
        QFETCH(QString, groupName);
        QFETCH(QString, sent);
        QFETCH(QString, shownName);
        if (groupSeq != -2) {
            api().preference->setGroupSeq(groupSeq);
            api().preference->setGroupName(groupName);
        }
        // A page built before the first arrival already names the filter the arrival loads.
        buildPage();
        QVERIFY(!controller());
        QCOMPARE(page->groupName()->text(), shownName);
        // The name's box is its one line, on the centre line of "그룹 선택".
        const QRect name = rectInWindow(page->groupName());
        // Equal to the height the text needs at this width, so the label has no spare space above
        // or below that could shift its centre.
        QCOMPARE(name.height(), page->groupName()->heightForWidth(name.width()));
        // One pixel of difference is allowed, as the centres of boxes with odd and even heights
        // round differently.
        QVERIFY(qAbs(name.center().y() -
                     rectInWindow(page->findChild<QWidget *>(QStringLiteral("addressGroupButton")))
                         .center()
                         .y()) <= 1);
        // Not arriveAndSettle(): that waits for three pages, and the stored group has a single
        // member.
        arrive();
        QVERIFY(api().settle());
        QCOMPARE(page->groupName()->text(), shownName);
        const QByteArray query = requests().last().rawQuery;
        if (sent.isEmpty()) {
            QVERIFY2(!query.contains("groupSeq"), query.constData());
            QCOMPARE(controller()->list.totalPages(), 3);
        } else {
            // The filter has to be the last parameter, so the end of the raw, undecoded query is
            // compared.
            QVERIFY2(query.endsWith(sent.toLatin1()), query.constData());
            // The group's one member.
            QCOMPARE(shown(), 1);
            // A single card is first and last at once, which has its own view type.
            QCOMPARE(controller()->list.rows().first().viewType, ViewType::one);
        }
        // A filter chosen since is kept by the record and replaced by the stored one at init.
        GroupData chosen;
        chosen.groupSeq = 204;
        chosen.groupName = QStringLiteral("동료 교사");
        chosen.isSelected = true;
        // Choosing sends a new request at once. The stored preference stays as it was, which is
        // why the next arrival brings the former name back.
        controller()->chooseFilter(chosen);
        QVERIFY(api().settle());
        QVERIFY(requests().last().rawQuery.endsWith("&groupSeq=204"));
        QCOMPARE(page->groupName()->text(), QStringLiteral("동료 교사"));
        arrive();
        QVERIFY(api().settle());
        QCOMPARE(page->groupName()->text(), shownName);
        QVERIFY(controller()->filterGroup().isSelected);
    }

    // A refused page must leave the page counter at 1; otherwise the next scroll would ask for
    // page 3 and skip a hundred cards.
    void failedLaterPageIsAskedAgain() {
        arriveAndSettle();
        replies.replaced.insert(
            2, Reply::envelope(QStringLiteral("9999"), QStringLiteral("잠시 후 다시 시도하세요.")));
        view()->scrollToEnd();
        QVERIFY(api().settle());
        QCOMPARE(askedPages(), (QList<qint64>{1, 2}));
        QCOMPARE(controller()->list.page(), 1);
        QCOMPARE(shown(), 100);
        QCOMPARE(controller()->list.rows().last().viewType, ViewType::bottom);
        // The server's message in its popup.
        QTRY_COMPARE(f->navigator.dialogCount(), 1);
        f->navigator.dialogOf(f->navigator.topDialog()).close();
        QTRY_COMPARE(f->navigator.dialogCount(), 0);
        // The canned refusal was used up by the first request, so the same page 2 now comes from
        // the seeded data.
        view()->scrollToEnd();
        QTRY_COMPARE(shown(), 200);
        QCOMPARE(askedPages(), (QList<qint64>{1, 2, 2}));
    }

    // Each row goes out under the success code "000", so the data itself has to be what stops the
    // reply from being taken over.
    void unreadableReplyChangesNothing_data() {
        QTest::addColumn<QByteArray>("resultData");
        QTest::newRow("no resultData") << QByteArray("null");
        QTest::newRow("no totalPages") << QByteArray(R"({"content":[]})");
        QTest::newRow("wrong type") << QByteArray(R"({"content":[{"clazzSeq":"one"}],"totalPages":1})");
        QTest::newRow("numbers not a list")
            << QByteArray(R"({"content":[{"clazzSeq":1,"contactMobileList":{}}],"totalPages":1})");
    }
    void unreadableReplyChangesNothing() {
        QFETCH(QByteArray, resultData);
        arriveAndSettle();
        // A copy, not a reference, so it still holds the old rows if the controller changes its
        // own.
        const QList<AddressData> before = controller()->list.rows();
        // Both pages are replaced, so the reload by init() and the append by scrolling each meet
        // the unreadable data.
        for (const qint64 p : {1, 2})
            replies.replaced.insert(
                p, Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), resultData));
        controller()->init();
        QVERIFY(api().settle());
        view()->scrollToEnd();
        QVERIFY(api().settle());
        // After the failed reload the list still stands at page 1 of 3, so the scroll goes on to
        // page 2.
        QCOMPARE(askedPages(), (QList<qint64>{1, 1, 2}));
        QCOMPARE(controller()->list.page(), 1);
        QCOMPARE(controller()->list.totalPages(), 3);
        QCOMPARE(shown(), before.size());
        QCOMPARE(controller()->list.rows().first().contactName, before.first().contactName);
    }

    // Here the reply has totalPages 0 and no content and is a valid empty list, unlike content
    // without totalPages, which changes nothing.
    void emptyFirstPageEmptiesTheList() {
        arriveAndSettle();
        replies.replaced.insert(1, Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"),
                                                   R"({"totalPages":0,"totalElements":0,"last":true})"));
        controller()->init();
        QVERIFY(api().settle());
        QCOMPARE(shown(), 0);
        QVERIFY(view()->emptyText()->isVisible());
    }

    void headerAndGroupRowOpenTheirScreens() {
        QStringList opened;
        // The screen a tap opened, by name (a search with its argument count), then back to the tab.
        const auto screenOpened = [&] {
            QWidget *top = f->navigator.topPage();
            QString name = top->objectName();
            if (auto *search = qobject_cast<Search *>(top))
                name += QStringLiteral(" %1").arg(search->controller()->arguments().size());
            opened << name;
            while (f->navigator.topPage() != page || f->navigator.topDialog())
                f->navigator.pop();
        };
        AddressServices hooks;
        // The hook only notes its argument and never answers, so no further screen follows the
        // plus button and screenOpened() is not needed for it.
        hooks.openKindChooser = [&](const QString &info, AddressServices::KindChosen) {
            opened << QStringLiteral("kinds [%1]").arg(info);
        };
        hooks.openGroupList = [&](const QString &mode, const QString &room) {
            opened << QStringLiteral("groups [%1][%2]").arg(mode, room);
        };
        // Keeps the hooks in place until the function ends. It needs a name, since an unnamed
        // temporary would be gone at the end of this line.
        const Scoped<AddressServices> scope(std::move(hooks));
        api().preference->setClassInfo(QStringLiteral("3학년 2반"));
        arriveAndSettle();

        tap(page->findChild<QWidget *>(QStringLiteral("homeAppbarPlus")));
        tap(page->findChild<QWidget *>(QStringLiteral("homeAppbarSearch")));
        screenOpened();
        tap(page->findChild<QWidget *>(QStringLiteral("addressGroupRow")));
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("homeAppbarFilter")));
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("homeAppbarRecord")));
        // Choosing an entry closes the menu, so it is opened anew for each of the two.
        for (const char *entry : {"addressMenuDelete", "addressMenuGroups"}) {
            qobject_cast<QAbstractButton *>(page->findChild<QWidget *>(QStringLiteral("homeAppbarMore")))
                ->click();
            QTRY_VERIFY(page->menuController()->isShowing());
            // 140 units wide and wholly inside the window.
            QWidget *panel =
                page->menuController()->overlay()->findChild<QWidget *>(QStringLiteral("menuPanel"));
            QVERIFY(panel);
            QCOMPARE(panel->width(), DesignUnits::w(140));
            QVERIFY(windowRect(panel).contains(rectInWindow(panel)));
            tap(page->menuController()->overlay()->findChild<QWidget *>(QLatin1String(entry)));
            QVERIFY(!page->menuController()->isShowing());
            screenOpened();
        }
        // One list for hooks and screens together, so the order of the taps is checked too.
        QCOMPARE(opened, (QStringList{QStringLiteral("kinds [3학년 2반]"), QStringLiteral("search 0"),
                                      QStringLiteral("groups [][]"), QStringLiteral("addressDelete"),
                                      QStringLiteral("groupManage")}));
    }

    void afterSignOutTheControllerIsGoneAndALateReplyShowsNowhere() {
        arriveAndSettle();
        // Long enough for the sign-out and the next sign-in to happen while the old reply is still
        // on its way.
        replies.delay = 3000ms;
        replies.replaced.insert(1,
                                Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"),
                                                R"({"content":[{"clazzSeq":99999,"contactName":"늦은 답"}],)"
                                                R"("totalPages":1,"totalElements":1,"last":true})"));
        replies.delayedPages = {1};
        controller()->init();
        // The first load and this reload make two. Waiting for the second makes sure that the
        // request has reached the server before the session ends.
        QTRY_COMPARE(askedPages().size(), 2);
        SessionEnd::run();
        QVERIFY(!controller());
        QVERIFY(!Get::isRegistered<PageAddressController>());

        // The next teacher signs in before the old reply comes.
        QVERIFY(signInOnFirstLine(api()));
        arrive();
        QTRY_VERIFY(controller() && controller()->list.totalPages() == 3);
        // Waits 3000 + 300 ms from here, past the moment the old reply is due. Its card number
        // 99999 would give it away in the new list.
        QTest::qWait(int(replies.delay.count()) + 300);
        QVERIFY(api().settle());
        for (const AddressData &card : controller()->list.rows())
            QVERIFY(card.clazzSeq != 99999);
        // The page outlived the sign-out and has to be bound to the new controller, not to the one
        // that is gone.
        QCOMPARE(page->controller(), controller());
        QCOMPARE(view()->rowCount(), 100);
    }
};

QTEST_MAIN(TstAddressTab)
#include "tst_address_tab.moc"
