// The contact search on the real REST client against the seeded stand-in: the typing debounce,
// counting and paging, late replies, the ways in from the dial pad, and a card's quick actions
// with the number chooser.
#include "address_search_fixture.h"
#include "gallery.h"
#include "scoped.h"
#include "type_keys.h"

#include "controller/session_end.h"
#include "core/widgets/design_units.h"
#include "ui/address/dialog_address_detail.h"
#include "ui/address/dialog_address_detail_controller.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/custom_text_field.h"
#include "ui/mainpage/keypad_controller.h"
#include "ui/mainpage/page_keypad.h"
#include "ui/message/message_detail.h"
#include "ui/message/message_detail_controller.h"
#include "ui/search/search.h"
#include "ui/search/search_controller.h"

#include <QLineEdit>

using namespace marvik::sandbox;
using namespace marvik::data;
using namespace std::chrono_literals;

// Opens the contact search over a server with 236 cards and works it as a user would, by typing,
// scrolling and tapping, up to calling or messaging a number. Typed text leaves as one request
// after a wait, so the helpers count requests before typing and let the reply arrive before
// reading rows. Popups sit on the navigator above the search and are found by object name in the
// top dialog. The tests judge by the recorded requests, the controller's rows and the arguments a
// conversation was opened with.
class TstAddressSearch : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<AddressSearchFixture> f;
    // What the conversation on top was opened with; empty without one.
    QVariantMap conversation() const {
        auto *page = qobject_cast<MessageDetail *>(f->navigator().topPage());
        return page ? page->controller()->arguments() : QVariantMap();
    }
    // Keeps the changed home hooks from init() to cleanup(); its end puts the former ones back.
    std::unique_ptr<Scoped<HomeServices>> home;

    Search *search() const { return qobject_cast<Search *>(f->navigator().topPage()); }
    // Needs the search as the top page, and so do the helpers built on it; with a conversation on
    // top, search() is null.
    ISearchController *controller() const { return search()->controller(); }
    QLineEdit *edit() const { return qobject_cast<QLineEdit *>(search()->field()->editor()); }
    int shown() const { return int(controller()->list.rows().size()); }

    // Returns once the opening search with its first keyword has been answered, so a test can
    // count on rows being there.
    void open(const QVariantMap &arguments = {}) {
        Search::open(arguments);
        QVERIFY(search());
        QVERIFY(f->settle());
    }
    // Searches text and waits for its reply.
    void searchFor(const QString &text) {
        const int before = int(f->searches().size());
        // Selecting all and inserting replaces the text in one change, so one more request is
        // expected, whatever stood in the field before.
        edit()->selectAll();
        edit()->insert(text);
        QTRY_COMPARE(f->searches().size(), before + 1);
        QVERIFY(f->settle());
    }
    // The tap area inside the row, or null when the list has built no widget for that index.
    QWidget *row(int index) const {
        QWidget *built = search()->listView()->rowWidget(index);
        return built ? built->findChild<CInkWell *>(QStringLiteral("searchItemTap")) : nullptr;
    }
    QWidget *dialogChild(const char *name) const {
        QWidget *top = f->navigator().topDialog();
        // The dialog itself may carry the name, and findChild() looks at descendants only, so the
        // top widget is compared first.
        if (top && top->objectName() == QLatin1String(name))
            return top;
        return top ? top->findChild<QWidget *>(QString::fromLatin1(name)) : nullptr;
    }
    QString dialogText(const char *name) const {
        auto *label = qobject_cast<CustomText *>(dialogChild(name));
        // A text that differs from an empty label, so a failed comparison tells a missing label
        // from a blank one.
        return label ? label->text() : QStringLiteral("<none>");
    }
    QList<CInkWell *> chooserRows() const {
        QWidget *top = f->navigator().topDialog();
        return top ? top->findChildren<CInkWell *>(QStringLiteral("addressNumberItem")) : QList<CInkWell *>();
    }
    // One entry for each number in the chooser, in the order of its rows. An empty list means that
    // no chooser is on top.
    QList<bool> marks() const {
        QList<bool> checked;
        for (CInkWell *r : chooserRows())
            checked << r->property("checked").toBool();
        return checked;
    }
    // Calling a number sends this check, so its count tells how many calls were started.
    QList<RecordedRequest> numberChecks() const {
        return f->server().requestsTo(QStringLiteral("/call/phone-number-check"));
    }
    // Opens the quick actions of the only card matching name.
    void openPopupOf(const QString &name) {
        // The name must match exactly one card, because the tap goes to row 0 without looking at
        // who is in it.
        searchFor(name);
        QCOMPARE(shown(), 1);
        AddressSearchFixture::tap(row(0));
        QTRY_VERIFY(dialogChild("addressDetailPopup"));
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        DesignUnits::update(QSize(324, 720));
    }
    void init() {
        f = std::make_unique<AddressSearchFixture>(*ca);
        HomeServices hooks = HomeServices::instance();
        // The real settings tab is not part of these screens.
        hooks.makeSettingPage = {};
        home = std::make_unique<Scoped<HomeServices>>(std::move(hooks));
    }
    void cleanup() {
        f->settle();
        // The fixture with its pages goes before the hooks are put back, so the pages do not meet
        // other hooks while they close.
        f.reset();
        home.reset();
    }

    void typingBurstSendsOneSearchAfterTheLastKey() {
        open();
        QCOMPARE(f->searchedKeywords(), QStringList{QString()});
        const RecordedRequest first = f->searches().first();
        QCOMPARE(first.queryValue(QStringLiteral("page")), QStringLiteral("1"));
        QVERIFY(!first.hasQuery(QStringLiteral("groupSeq")));
        // 230 generated and 6 seeded cards. The count comes from the server's total, since a page
        // brings no more than 100.
        QCOMPARE(search()->countLine()->text(), QStringLiteral("연락처(236)"));

        QTest::keyClick(edit(), Qt::Key_1);
        QTest::qWait(200);
        QTest::keyClick(edit(), Qt::Key_2);
        QTest::qWait(200);
        // A cursor move is a change too: it restarts the wait.
        QTest::keyClick(edit(), Qt::Key_Left);
        // At the next check at least 800 ms have passed since the first key and 600 since the
        // second, but only about 400 since the cursor moved. Nothing may have been sent by then.
        QTest::qWait(400);
        QCOMPARE(f->searches().size(), 1);
        QTRY_COMPARE(f->searches().size(), 2);
        QCOMPARE(f->searchedKeywords().last(), QStringLiteral("12"));
        QVERIFY(f->settle());
        // Waits once more to see that the burst does not lead to a second request of its own.
        QTest::qWait(600);
        QCOMPARE(f->searches().size(), 2);

        // Emptying the field is a search like any other and brings the whole list back.
        edit()->clear();
        QTRY_COMPARE(f->searches().size(), 3);
        QCOMPARE(f->searchedKeywords().last(), QString());
        QVERIFY(f->settle());
        QCOMPARE(controller()->totalCount(), 236);
        QCOMPARE(shown(), 100);
    }

    // Opened over a page whose field had the focus (the dial pad's): hiding that page hands the
    // focus on to the search field, and the empty keyword is still asked for once.
    void theEmptyKeywordIsAskedOnceAtOpening() {
        // Plays the part of a field that holds the focus on the page below. It belongs to that
        // page and is hidden along with it.
        auto *typed = new QLineEdit(f->navigator().topPage());
        typed->show();
        f->navigator().activateWindow();
        // A widget has the keyboard focus only in an active window, so without this wait the focus
        // checks would depend on chance.
        QVERIFY(QTest::qWaitForWindowActive(&f->navigator()));
        typed->setFocus();
        QTRY_VERIFY(typed->hasFocus());
        open();
        QTRY_VERIFY(edit()->hasFocus());
        QCOMPARE(f->searchedKeywords(), QStringList{QString()});
        // Longer than the typing wait: a second request would have left by now.
        QTest::qWait(ISearchController::debounceMs + 300);
        QVERIFY(f->settle());
        QCOMPARE(f->searchedKeywords(), QStringList{QString()});
    }

    // The search opens with the keyboard in its field: typing goes there without a click.
    void fieldHasTheFocusWhenTheSearchOpens() {
        open();
        // Asks the window which of its widgets would get the keys. Unlike hasFocus(), this does
        // not need the window to be active.
        QTRY_COMPARE(search()->window()->focusWidget(), edit());
        // The key goes to whatever widget holds the focus, not to the field directly, so the text
        // arrives only if the focus is right.
        typeKeys(search()->window()->focusWidget(), QStringLiteral("김"));
        QCOMPARE(edit()->text(), QStringLiteral("김"));
    }

    void noMatchShowsTheEmptyTextWithoutCount() {
        open();
        searchFor(QStringLiteral("없는이름"));
        QCOMPARE(shown(), 0);
        QVERIFY(search()->listView()->emptyText()->isVisible());
        QCOMPARE(search()->listView()->emptyText()->text(),
                 QStringLiteral("검색조건에 맞는 연락처가 없습니다."));
        // With no match the count line is hidden instead of showing a zero.
        QVERIFY(!search()->countLine()->isVisible());
    }

    // The count is complete with the first page, while the rows grow from 100 to 200 to 230.
    void manyMatchesCountAtOnceAndPageInHundreds() {
        open();
        searchFor(QStringLiteral("홍길동"));
        QCOMPARE(search()->countLine()->text(), QStringLiteral("연락처(230)"));
        QVERIFY(search()->countLine()->isVisible());
        QCOMPARE(shown(), 100);
        search()->listView()->scrollToEnd();
        QTRY_COMPARE(shown(), 200);
        search()->listView()->scrollToEnd();
        QTRY_COMPARE(shown(), 230);
        // All three pages are in, so this scroll must not send a fourth request.
        search()->listView()->scrollToEnd();
        QVERIFY(f->settle());
        QStringList pages;
        // Leaves out the search with the empty keyword that went out at opening.
        for (const RecordedRequest &r : f->searches())
            if (r.queryValue(QStringLiteral("keyword")) == QStringLiteral("홍길동"))
                pages << r.queryValue(QStringLiteral("page"));
        QCOMPARE(pages, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        const QList<AddressData> &rows = controller()->list.rows();
        QCOMPARE(rows.first().viewType, ViewType::top);
        // Index 100 is the first row of the second page. It must join the card above and not start
        // a new one.
        QCOMPARE(rows[100].viewType, ViewType::middle);
        QCOMPARE(rows.last().viewType, ViewType::bottom);
        QCOMPARE(search()->countLine()->text(), QStringLiteral("연락처(230)"));
    }

    void lateReplyForAnEarlierKeywordIsDropped() {
        open();
        // Answers come from the seeded service as usual; the handler just holds back those for one
        // keyword by 1.5 seconds.
        f->server().scriptHandler("GET", AddressSearchFixture::listPath, [this](const RecordedRequest &r) {
            Reply reply = f->server().seededService()->handle(r);
            if (r.queryValue(QStringLiteral("keyword")) == QStringLiteral("홍길동"))
                reply.delay = 1500ms;
            return reply;
        });
        edit()->insert(QStringLiteral("홍길동"));
        // Waits until the slow request has reached the server, so that its reply is still open
        // when the next text is typed.
        QTRY_COMPARE(f->searchedKeywords().last(), QStringLiteral("홍길동"));
        // Clearing and inserting follow without a pause, so the field passes through empty within
        // one typing wait.
        edit()->clear();
        edit()->insert(QStringLiteral("박지훈"));
        QTRY_COMPARE(f->searchedKeywords().last(), QStringLiteral("박지훈"));
        QVERIFY(f->settle());
        // Had the held-back reply been taken over, there would be 100 rows and a count of 230.
        QCOMPARE(shown(), 1);
        QCOMPARE(controller()->list.rows().first().contactName,
                 std::optional<QString>(QStringLiteral("박지훈")));
        QCOMPARE(search()->countLine()->text(), QStringLiteral("연락처(1)"));
    }

    void dialPadOpensTheSearchEmptyOrWithItsDigits() {
        // The pad sits inside a plain page because it is a part of a screen here, not a page of
        // its own. Nothing lays it out, so it is given the navigator's size and shown by hand.
        auto *host = new QWidget;
        auto *pad = new PageKeypad(host);
        f->navigator().push(host);
        pad->resize(f->navigator().size());
        pad->show();
        AddressSearchFixture::tap(pad->findChild<QWidget *>(QStringLiteral("homeAppbarSearch")));
        QTRY_VERIFY(search());
        QVERIFY(f->settle());
        QCOMPARE(search()->field()->text(), QString());
        QCOMPARE(f->searchedKeywords(), QStringList{QString()});
        f->navigator().pop();
        // The controller has to be gone before the search opens again, so that the second opening
        // starts with one of its own.
        QTRY_VERIFY(!Get::isRegistered<ISearchController>());

        // Without this, first() further down would still find the empty keyword of the first
        // opening.
        f->server().clearRequests();
        for (const QChar digit : QStringLiteral("0107000")) {
            AddressSearchFixture::tap(pad->key(QString(digit)));
        }
        QCOMPARE(Get::find<KeypadController>()->digits(), QStringLiteral("0107000"));
        AddressSearchFixture::tap(pad->findChild<QWidget *>(QStringLiteral("keypadMoreLine")));
        QTRY_VERIFY(search());
        QCOMPARE(search()->field()->text(), QStringLiteral("0107000"));
        QTRY_VERIFY(!f->searches().isEmpty());
        // The digits are the first keyword sent: the search does not ask for the whole list before
        // it.
        QCOMPARE(f->searchedKeywords().first(), QStringLiteral("0107000"));
        QVERIFY(f->settle());
        // The digits match the numbers of all generated cards and of none of the six seeded ones.
        QCOMPARE(controller()->totalCount(), AddressSearchFixture::generated);
        // Typing another text searches that next.
        searchFor(QStringLiteral("최수아"));
        QCOMPARE(f->searchedKeywords().last(), QStringLiteral("최수아"));
    }

    // With a single number there is nothing to choose, so both buttons act directly and no chooser
    // comes up.
    void oneNumberCardCallsAndMessagesAtOnce() {
        open();
        openPopupOf(QStringLiteral("최수아"));
        QVERIFY(!dialogChild("addressDetailPopupBadge"));
        QCOMPARE(dialogText("addressDetailPopupNumber"), QStringLiteral("01034560002"));
        AddressSearchFixture::tap(dialogChild("addressDetailPopupCall"));
        QVERIFY(f->settle());
        QCOMPARE(numberChecks().size(), 1);
        QVERIFY(numberChecks().first().body.contains("01034560002"));
        QVERIFY(!f->navigator().topDialog());

        AddressSearchFixture::tap(row(0));
        QTRY_VERIFY(dialogChild("addressDetailPopup"));
        // Closing may delete the popup, so it is watched through a pointer that turns null then.
        // The check below accepts either a deleted popup or a closed one.
        const QPointer<QWidget> popup = dialogChild("addressDetailPopup");
        // Taken while the popup is open. The depth must still grow by exactly one when the popup
        // closes and the conversation opens, so it counts pages and not dialogs.
        const int depth = f->navigator().depth();
        AddressSearchFixture::tap(dialogChild("addressDetailPopupMessage"));
        // The popup closed under one conversation.
        QVERIFY(!popup || !f->navigator().dialogOf(popup).isOpen());
        QCOMPARE(f->navigator().depth(), depth + 1);
        QCOMPARE(conversation().value(QStringLiteral("opponentNumber")).toString(),
                 QStringLiteral("01034560002"));
        QCOMPARE(conversation().value(QStringLiteral("contactName")).toString(), QStringLiteral("최수아"));
    }

    // Covers the chooser left without a mark, a changed mark, and the choice used for a call and
    // then for a message.
    void severalNumbersAskWhichOneAndDialOnlyTheLastTapped() {
        open();
        openPopupOf(QStringLiteral("김민준"));
        // The card has three numbers: the first is shown, and the badge counts the other two.
        QCOMPARE(dialogText("addressDetailPopupBadgeText"), QStringLiteral("+2"));
        QCOMPARE(dialogText("addressDetailPopupNumber"), QStringLiteral("01023450001"));
        AddressSearchFixture::tap(dialogChild("addressDetailPopupCall"));
        QTRY_VERIFY(dialogChild("addressNumberListPopup"));
        QCOMPARE(marks(), (QList<bool>{false, false, false}));
        auto *first = chooserRows().first()->findChild<CustomText *>(QStringLiteral("addressNumberItemText"));
        // The chooser shows the number with hyphens, whereas the popup showed plain digits.
        QCOMPARE(first->text(), QStringLiteral("010-2345-0001"));
        AddressSearchFixture::tap(dialogChild("chooserDone"));
        QTRY_COMPARE(f->topPopupMessage().contains(QStringLiteral("번호를 선택해주세요.")), true);
        // Confirming without a mark leads to the message alone; no call is started.
        QCOMPARE(numberChecks().size(), 0);
        f->navigator().pop();

        AddressSearchFixture::tap(row(0));
        QTRY_VERIFY(dialogChild("addressDetailPopup"));
        AddressSearchFixture::tap(dialogChild("addressDetailPopupCall"));
        QTRY_VERIFY(dialogChild("addressNumberListPopup"));
        // Opened again, nothing is marked.
        QCOMPARE(marks(), (QList<bool>{false, false, false}));
        AddressSearchFixture::tap(chooserRows()[1]);
        QTRY_COMPARE(marks(), (QList<bool>{false, true, false}));
        // Tapping another number moves the mark, so at most one is set at any time.
        AddressSearchFixture::tap(chooserRows()[2]);
        QTRY_COMPARE(marks(), (QList<bool>{false, false, true}));
        AddressSearchFixture::tap(dialogChild("chooserDone"));
        QVERIFY(f->settle());
        QCOMPARE(numberChecks().size(), 1);
        // The third number, the last one tapped, goes out as plain digits without the hyphens of
        // its row.
        QVERIFY(numberChecks().first().body.contains("\"calleeNumber\":\"01023450003\""));

        // Messaging the chosen number passes its label, nickname first.
        AddressSearchFixture::tap(row(0));
        QTRY_VERIFY(dialogChild("addressDetailPopup"));
        AddressSearchFixture::tap(dialogChild("addressDetailPopupMessage"));
        QTRY_VERIFY(dialogChild("addressNumberListPopup"));
        AddressSearchFixture::tap(chooserRows()[1]);
        QTRY_COMPARE(marks(), (QList<bool>{false, true, false}));
        // Read with the chooser still open, so the step of one afterwards stands for the
        // conversation alone.
        const int depth = f->navigator().depth();
        AddressSearchFixture::tap(dialogChild("chooserDone"));
        QCOMPARE(f->navigator().depth(), depth + 1);
        QCOMPARE(conversation().value(QStringLiteral("contactTypeDisplayName")).toString(),
                 QStringLiteral("어머니"));
        QCOMPARE(conversation().value(QStringLiteral("opponentNumber")).toString(),
                 QStringLiteral("01023450002"));
    }

    // Closing the popup leaves its controller registered for the next card; the end of the session
    // is what removes it.
    void popupControllerLastsUntilTheSessionEnds() {
        open();
        openPopupOf(QStringLiteral("최수아"));
        f->navigator().pop();
        QVERIFY(Get::isRegistered<AddressDetailPopupController>());
        SessionEnd::run();
        QVERIFY(!Get::isRegistered<AddressDetailPopupController>());
    }

    void gallery() {
        open();
        // Matches the ten names from 010 to 019, enough to fill the picture with similar cards.
        searchFor(QStringLiteral("홍길동 01"));
        QVERIFY(gallery::save(&f->navigator(), QStringLiteral("search_results")));
        searchFor(QStringLiteral("없는이름"));
        QVERIFY(gallery::save(&f->navigator(), QStringLiteral("search_empty")));
        openPopupOf(QStringLiteral("김민준"));
        AddressSearchFixture::tap(dialogChild("addressDetailPopupCall"));
        QTRY_VERIFY(dialogChild("addressNumberListPopup"));
        AddressSearchFixture::tap(chooserRows()[1]);
        // Waits for the mark to be drawn on the second number before the picture is taken.
        QTRY_COMPARE(marks(), (QList<bool>{false, true, false}));
        QVERIFY(gallery::save(&f->navigator(), QStringLiteral("search_number_chooser")));
        // The chooser was left open on purpose for the picture, so every remaining dialog is
        // popped before the next popup is shown.
        while (f->navigator().dialogCount())
            f->navigator().pop();

        // A name of 40 syllables wraps inside the popup's side margins.
        marvik::data::ContactMobile mother;
        mother.contactTypeDisplayName = QStringLiteral("어머니");
        mother.contactMobile = QStringLiteral("01023450002");
        // A copy of the first number, of which just the label and the digits are then changed.
        marvik::data::ContactMobile father = mother;
        father.contactTypeDisplayName = QStringLiteral("아버지");
        father.contactMobile = QStringLiteral("01023450003");
        marvik::data::AddressData card;
        card.contactName = QStringLiteral(
            "가나다라마바사아자차카타파하거너더러머버서어저처커터퍼허고노도로모보소오조초코토");
        // Guards the test text itself: a shorter name might fit on one line and prove nothing
        // about wrapping.
        QCOMPARE(card.contactName->size(), 40);
        card.contactMobileList = QList<marvik::data::ContactMobile>{mother, father};
        // Shown directly with a card made here, as the popup takes its data from the card and
        // needs no search result.
        AddressDetailPopup::show(card);
        QWidget *name = dialogChild("addressDetailPopupName");
        QVERIFY(name);
        QTRY_VERIFY(name->isVisible());
        const QWidget *sheet = dialogChild("addressDetailPopup");
        // The name's position is translated into the popup's own coordinates, so the margins can
        // be measured from the popup's edges.
        const QRect nameArea(name->mapTo(sheet, QPoint(0, 0)), name->size());
        // At least 20 design units stay free on each side. QRect::right() is the last pixel inside
        // the box, left + width - 1, hence the strict comparison on that side.
        QVERIFY(nameArea.left() >= DesignUnits::w(20) &&
                nameArea.right() < sheet->width() - DesignUnits::w(20));
        QVERIFY(gallery::save(&f->navigator(), QStringLiteral("search_quick_actions")));
    }
};

QTEST_MAIN(TstAddressSearch)
#include "tst_address_search.moc"
