// The contact detail against the seeded stand-in: the registered and the unregistered view with
// their menus, the header without a menu, the delete question and its request, the lists that
// reload after a delete, nothing sent after a failed load, the buttons of a number, and the
// call-history row's way in.
#include "address_fixture.h"
#include "opened_screen.h"
#include "scoped.h"

#include "controller/address/address_detail_renew_controller.h"
#include "core/widgets/design_units.h"
#include "seeded_service.h"
#include "ui/address/address_add_normal.h"
#include "ui/address/address_add_student.h"
#include "ui/address/address_detail_renew.h"
#include "ui/address/address_modify_normal.h"
#include "ui/address/address_modify_student.h"
#include "ui/address/address_services.h"
#include "ui/address/normal_contact_form.h"
#include "ui/address/student_contact_form.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/dialog/common_popup.h"
#include "ui/mainpage/call_list_item.h"
#include "ui/mainpage/page_address_controller.h"
#include "ui/mainpage/page_call_controller.h"
#include "ui/message/message_detail.h"
#include "ui/message/message_detail_controller.h"
#include "ui/message/message_services.h"
#include "ui/softphone/common_recoding_controller.h"
#include "ui/softphone/recoding_call.h"

#include <QAbstractButton>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace marvik::sandbox;
using namespace marvik::data;

namespace {

SeedOptions seed() {
    SeedOptions s;
    s.generatedContacts = 3;
    s.busyContactRows = 130;
    return s;
}

QString textOf(QWidget *root, const char *name) {
    auto *text = root->findChild<CustomText *>(QLatin1String(name));
    return text ? text->text() : QStringLiteral("<none>");
}

QStringList textsOf(QWidget *root, const char *name) {
    QStringList out;
    for (auto *text : root->findChildren<CustomText *>(QLatin1String(name)))
        out << text->text();
    return out;
}

} // namespace

// Each test gets a new server, navigator and set of service hooks from init(). Most tests open the
// page through openLoaded(), act on it by tapping widgets found by object name, and then compare
// three things: the requests the server recorded, the calls noted in opened, and the pages or
// dialogs on the navigator.
class TstAddressDetail : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<AddressFixture> f;
    // Calls that reached the replaced service hooks, in order. Tests compare the whole list, so an
    // extra, missing or reordered call fails.
    QStringList opened;
    std::unique_ptr<Scoped<AddressServices>> hooks;
    std::unique_ptr<Scoped<MessageServices>> messageHooks;

    ApiFixture &api() { return f->api; }
    // Returns without waiting for the load, so a test can still see the loading panel. The result
    // is null if some other page ended up on top, which is why callers verify it first.
    AddressDetailRenew *open(const QVariantMap &arguments) {
        AddressDetailRenew::open(arguments);
        auto *page = qobject_cast<AddressDetailRenew *>(f->navigator.topPage());
        return page;
    }
    AddressDetailRenew *openLoaded(const QVariantMap &arguments) { return f->openLoaded(arguments); }
    static void tap(QWidget *well) { AddressFixture::tap(well); }
    // Opens the menu as a side effect and leaves it open, so a caller can tap an entry in the
    // overlay right after. The list is empty when the header has no menu button, and holds "<not
    // shown>" when the menu has not appeared within two seconds.
    QStringList menuEntries(AddressDetailRenew *page) {
        QStringList entries;
        auto *more = page->findChild<QWidget *>(QStringLiteral("appbarMoreMenu"));
        if (!more)
            return entries;
        if (auto *button = qobject_cast<QAbstractButton *>(more))
            button->click();
        else
            tap(more);
        if (!QTest::qWaitFor([page] { return page->menuController()->isShowing(); }, 2000))
            return {QStringLiteral("<not shown>")};
        for (auto *entry : page->menuController()->overlay()->findChildren<CInkWell *>())
            entries << entry->objectName();
        return entries;
    }
    // Opens the menu itself through menuEntries(), so it is called with the menu still closed.
    void chooseEntry(AddressDetailRenew *page, const char *entry) {
        QVERIFY(!menuEntries(page).isEmpty());
        tap(page->menuController()->overlay()->findChild<QWidget *>(QLatin1String(entry)));
    }
    // The top dialog may be the CommonPopup or a widget that contains it, so both are tried. With
    // no dialog open the result is null, which lets QTRY_VERIFY(popup()) poll until one appears.
    CommonPopup *popup() const {
        QWidget *dialog = f->navigator.topDialog();
        if (auto *popup = qobject_cast<CommonPopup *>(dialog))
            return popup;
        return dialog ? dialog->findChild<CommonPopup *>() : nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        DesignUnits::update(QSize(324, 720));
    }
    void init() {
        f = std::make_unique<AddressFixture>(*ca, seed());
        // Cleared after the fixture is built, so that requests made while setting it up do not
        // count in a test's checks.
        api().server->clearRequests();
        opened.clear();
        // The address services start out blank and get just the hooks set here. The message
        // services below start as a copy of the current instance, so everything but
        // initMessageList keeps its behaviour.
        AddressServices a;
        // Answers NORMAL at once, within the call, so the add form opens without a chooser on
        // screen. The info text is noted in brackets for the test to compare.
        a.openKindChooser = [this](const QString &info, AddressServices::KindChosen chosen) {
            opened << QStringLiteral("kinds [%1]").arg(info);
            chosen(QStringLiteral("NORMAL"));
        };
        a.refreshGroupDetail = [this] { opened << QStringLiteral("refresh groupDetail"); };
        a.refreshGroupManage = [this] { opened << QStringLiteral("refresh groupManage"); };
        hooks = std::make_unique<Scoped<AddressServices>>(std::move(a));
        MessageServices m = MessageServices::instance();
        m.initMessageList = [this] { opened << QStringLiteral("refresh messages"); };
        messageHooks = std::make_unique<Scoped<MessageServices>>(std::move(m));
    }
    // Requests still under way are settled first, while the hooks and the fixture they may reach
    // exist. The rest is then taken down in the reverse order of init().
    void cleanup() {
        api().settle();
        messageHooks.reset();
        hooks.reset();
        f.reset();
    }

    // Uses open() rather than openLoaded(), because the loading panel has to be seen before the
    // reply arrives.
    void registeredView() {
        AddressDetailRenew *page = open({{QStringLiteral("contactSeq"), 401},
                                         {QStringLiteral("contactSection"), QStringLiteral("SCHOOL")},
                                         {QStringLiteral("contactType"), QStringLiteral("STUDENT")},
                                         {QStringLiteral("isModify"), true}});
        QVERIFY(page);
        auto *loading = page->findChild<QWidget *>(QStringLiteral("addressDetailLoading"));
        // Must come before the first waiting check: QTRY_VERIFY runs the event loop, and the reply
        // could then hide the panel.
        QVERIFY(loading->isVisible());
        QCOMPARE(textOf(loading, "addressDetailLoadingText"), QStringLiteral("정보를 불러오는 중 입니다..."));
        QTRY_VERIFY(page->controller()->isLoaded());
        QVERIFY(api().settle());
        QVERIFY(!loading->isVisible());
        const RecordedRequest request =
            api().server->requestsTo(QStringLiteral("/contact/detail/101/401")).first();
        QCOMPARE(request.rawQuery, QByteArray("page=1&size=100"));

        QCOMPARE(textOf(page, "appbarTitle"), QStringLiteral("연락처 보기"));
        QCOMPARE(textOf(page, "addressDetailName"), QStringLiteral("김민준"));
        QCOMPARE(textOf(page, "addressDetailGroup"),
                 page->controller()->address().groupName.value_or(QString()));
        QCOMPARE(textsOf(page, "addressDetailNumberText"),
                 (QStringList{QStringLiteral("010-2345-0001"), QStringLiteral("010-2345-0002"),
                              QStringLiteral("010-2345-0003")}));
        // The nickname, else the type label.
        QCOMPARE(textsOf(page, "addressDetailNumberLabel"),
                 (QStringList{QStringLiteral("학생"), QStringLiteral("어머니"), QStringLiteral("아버지")}));
        // Its guardian's calls and messages, by day.
        QVERIFY(!page->controller()->recentList.rows().isEmpty());
        QCOMPARE(page->controller()->recentList.rows().first().viewType, ViewType::date);
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("addressDetailRecentEmpty"))->isVisible());
        // The menu stays open after this call, and the tap below relies on that.
        QCOMPARE(menuEntries(page), (QStringList{QStringLiteral("addressDetailMenuModify"),
                                                 QStringLiteral("addressDetailMenuDelete")}));

        // Modify opens the student form with the card.
        tap(page->menuController()->overlay()->findChild<QWidget *>(
            QStringLiteral("addressDetailMenuModify")));
        QVERIFY(!page->menuController()->isShowing());
        const std::optional<QVariantMap> form = leaveOpened<AddressModifyStudent>(f->navigator, page);
        QVERIFY(form);
        // The card's clazzSeq, 301, is a different key from the contactSeq, 401, that opened the
        // page. Deleting uses clazzSeq too.
        QCOMPARE(form->value(QStringLiteral("address")).value<AddressData>().clazzSeq, 301);
        // Modifying goes neither through the kind chooser nor through any of the refresh hooks.
        QVERIFY(opened.isEmpty());
    }

    void unregisteredView() {
        // Set before the page opens, since this text must come back as the info handed to the kind
        // chooser.
        api().preference->setClassInfo(QStringLiteral("1학년 3반"));
        CallData call;
        // Zero stands for a number that is not in the address book. The page then asks by phone
        // number on the unregister path instead of by contactSeq.
        call.contactSeq = 0;
        call.opponentNumber = QStringLiteral("01099990000");
        call.groupSection = QStringLiteral("PERSONAL");
        // The call history's "정보" comes through the same opener.
        AddressDetailRenew *page = openLoaded(callDetailArguments(call));
        QVERIFY(page);
        const RecordedRequest request =
            api().server->requestsTo(QStringLiteral("/contact/unregister/detail/101")).first();
        QCOMPARE(request.rawQuery, QByteArray("phoneNumber=01099990000&size=100&page=1"));
        QVERIFY(page->controller()->isUnregistered());
        // With no name to show, the number takes its place. It is sent as plain digits,
        // 01099990000, but displayed with hyphens as 010-9999-0000.
        QCOMPARE(textOf(page, "addressDetailName"), QStringLiteral("010-9999-0000"));
        QCOMPARE(textOf(page, "addressDetailGroup"), QStringLiteral("미등록 연락처"));
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("addressDetailRecentEmpty"))->isVisible());
        QCOMPARE(textOf(page, "addressDetailRecentEmpty"), QStringLiteral("최근기록이 없습니다."));
        QCOMPARE(menuEntries(page), QStringList{QStringLiteral("addressDetailMenuAdd")});
        tap(page->menuController()->overlay()->findChild<QWidget *>(QStringLiteral("addressDetailMenuAdd")));
        QCOMPARE(opened, QStringList{QStringLiteral("kinds [1학년 3반]")});
        // The form opens over the page, which stays as it was.
        QCOMPARE(f->navigator.pageAt(f->navigator.depth() - 2), page);
        // The whole map is compared, so the add form gets the phone number and no other argument.
        QCOMPARE(leaveOpened<AddressAddNormal>(f->navigator, page),
                 std::optional(QVariantMap{{QStringLiteral("phoneNumber"), QStringLiteral("01099990000")}}));
    }

    // The same opener as for the unregistered number, but contactSeq is 401 instead of 0, so the
    // registered card with its own menu is shown.
    void callHistoryOfAContactOffersModifyAndDelete() {
        CallData call;
        call.contactSeq = 401;
        call.opponentNumber = QStringLiteral("01023450002");
        AddressDetailRenew *page = openLoaded(callDetailArguments(call));
        QVERIFY(page);
        // The card itself may not be changed; the call history's true wins.
        QVERIFY(!page->controller()->address().isModify);
        QCOMPARE(menuEntries(page), (QStringList{QStringLiteral("addressDetailMenuModify"),
                                                 QStringLiteral("addressDetailMenuDelete")}));
    }

    void noMoreButtonWhenIsModifyIsFalse() {
        AddressDetailRenew *page =
            openLoaded({{QStringLiteral("contactSeq"), 401}, {QStringLiteral("isModify"), false}});
        QVERIFY(page);
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("appbarMoreMenu")));
        // Without a menu button there is no menu controller either, so code that uses
        // menuController() must allow for null. menuEntries() returns before it reaches that call.
        QVERIFY(!page->menuController());
        // Absent reads as false too.
        AddressDetailRenew *second = openLoaded({{QStringLiteral("contactSeq"), 403}});
        QVERIFY(second);
        QVERIFY(!second->findChild<QWidget *>(QStringLiteral("appbarMoreMenu")));
    }

    // Walks the whole way through: the question, the DELETE request, the refreshes, the result
    // popup and the closing of the page. The arrival at the start is what registers
    // PageAddressController, and the registered controller is why the contact list is loaded again
    // later.
    void deleteAsksSendsAndReloadsOnlyRegisteredLists() {
        // The contacts tab is open; the call history never was.
        PageAddressController::arrive();
        QVERIFY(api().settle());
        AddressDetailRenew *page =
            openLoaded({{QStringLiteral("contactSeq"), 403}, {QStringLiteral("isModify"), true}});
        QVERIFY(page);
        // The first load of the contact list and the detail request are dropped here, so the one
        // list request counted below can only be the reload.
        api().server->clearRequests();
        chooseEntry(page, "addressDetailMenuDelete");
        QTRY_VERIFY(popup());
        QCOMPARE(textOf(popup(), "popupMessage"), QStringLiteral("'박지훈'연락처를\n삭제하시겠습니까?"));
        // The question has two buttons and is not positive, while the result popup further down
        // has one button and is positive.
        QCOMPARE(popup()->options().buttonNum, 2);
        QVERIFY(!popup()->options().isPositive);
        // Choosing the entry only asks. Nothing may be sent until the confirm button is tapped.
        QVERIFY(api().server->requests().isEmpty());
        tap(popup()->findChild<QWidget *>(QStringLiteral("popupConfirm")));
        QVERIFY(api().settle());

        const QList<RecordedRequest> deletes = api().server->requestsTo(QStringLiteral("/contact/101"));
        QCOMPARE(deletes.size(), 1);
        QCOMPARE(deletes.first().method, QByteArray("DELETE"));
        // Both sides are parsed, so spacing in the body does not matter. The key is sent as a list
        // even for one contact, and it is the clazzSeq, 303, not the contactSeq, 403.
        QVERIFY(nlohmann::json::parse(deletes.first().body.toStdString()) ==
                nlohmann::json::parse(R"({"clazzSeq":[303]})"));
        QVERIFY(deletes.first().header("content-type").startsWith("application/json"));
        // The group and message lists are refreshed through their hooks, in this order, while the
        // result popup has yet to be confirmed.
        QCOMPARE(opened,
                 (QStringList{QStringLiteral("refresh groupDetail"), QStringLiteral("refresh groupManage"),
                              QStringLiteral("refresh messages")}));
        QCOMPARE(api().server->requestsTo(QStringLiteral("/contact/list/101")).size(), 1);
        // The call history controller must neither be created by the delete nor send a request.
        // Only lists that are already registered reload.
        QVERIFY(!Get::isRegistered<PageCallController>());
        QVERIFY(api().server->requestsTo(QStringLiteral("/call/list/101")).isEmpty());

        QTRY_VERIFY(popup());
        QCOMPARE(textOf(popup(), "popupMessage"), QStringLiteral("연락처를 삭제하였습니다."));
        QCOMPARE(popup()->options().buttonNum, 1);
        QVERIFY(popup()->options().isPositive);
        // Confirming the result closes and destroys the page. The QPointer turns null at that
        // moment, whereas the plain page pointer must not be used after the tap.
        QPointer<AddressDetailRenew> alive(page);
        tap(popup()->findChild<QWidget *>(QStringLiteral("popupConfirm")));
        QTRY_VERIFY(!alive);
        QCOMPARE(f->navigator.dialogCount(), 0);
        // The controller is removed together with its page, so a later opening starts with a new
        // one.
        QVERIFY(!Get::isRegistered<AddressDetailRenewController>());
    }

    void cancelledDeleteSendsNothing() {
        AddressDetailRenew *page =
            openLoaded({{QStringLiteral("contactSeq"), 403}, {QStringLiteral("isModify"), true}});
        QVERIFY(page);
        api().server->clearRequests();
        chooseEntry(page, "addressDetailMenuDelete");
        QTRY_VERIFY(popup());
        tap(popup()->findChild<QWidget *>(QStringLiteral("popupNegative")));
        QTRY_COMPARE(f->navigator.dialogCount(), 0);
        // Gives a request sent by mistake time to reach the server, so that the empty list below
        // means something.
        QVERIFY(api().settle());
        QVERIFY(api().server->requests().isEmpty());
        QCOMPARE(f->navigator.topPage(), page);
    }

    // An unknown contactSeq makes the load fail, and the page stays open with an empty card. The
    // menu is still there because isModify comes from the arguments, so the delete itself has to
    // refuse.
    void noDeleteAfterAFailedLoad() {
        AddressDetailRenew *page =
            openLoaded({{QStringLiteral("contactSeq"), 999999}, {QStringLiteral("isModify"), true}});
        QVERIFY(page);
        // The server's message, then the empty card.
        QTRY_VERIFY(popup());
        // The error popup has to be closed first, otherwise the later check for zero dialogs could
        // not tell it from a delete question.
        tap(popup()->findChild<QWidget *>(QStringLiteral("popupConfirm")));
        QTRY_COMPARE(f->navigator.dialogCount(), 0);
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("addressDetailLoading"))->isVisible());
        // Zero is the clazzSeq of an empty card, so there is no key that a delete could send.
        QCOMPARE(page->controller()->address().clazzSeq, 0);
        QCOMPARE(textOf(page, "addressDetailName"), QString());
        QVERIFY(textsOf(page, "addressDetailNumberText").isEmpty());
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("addressDetailRecentEmpty"))->isVisible());
        api().server->clearRequests();
        chooseEntry(page, "addressDetailMenuDelete");
        // A fixed wait, because no dialog is expected. A QTRY check for zero would pass at once,
        // before a late question could appear.
        QTest::qWait(200);
        QCOMPARE(f->navigator.dialogCount(), 0);
        // Calls the controller directly, past the menu and the question, to show that it sends
        // nothing for an empty card by itself.
        page->controller()->deleteAddress();
        QVERIFY(api().settle());
        QVERIFY(api().server->requests().isEmpty());
    }

    void numberButtonsOpenTheirScreens() {
        AddressDetailRenew *page =
            openLoaded({{QStringLiteral("contactSeq"), 401}, {QStringLiteral("isModify"), false}});
        QVERIFY(page);
        // Looks the row up anew for each use instead of keeping a pointer across the visit to
        // another page. It gives null unless there are exactly three rows, and rows[1] is the
        // number ending in 0002.
        const auto second = [page] {
            const auto rows = page->findChildren<QWidget *>(QStringLiteral("addressDetailNumber"));
            return rows.size() == 3 ? rows[1] : nullptr;
        };
        QVERIFY(second());
        tap(second()->findChild<QWidget *>(QStringLiteral("addressDetailMessage")));
        const std::optional<QVariantMap> conversation = leaveOpened<MessageDetail>(f->navigator, page);
        QVERIFY(second());
        tap(second()->findChild<QWidget *>(QStringLiteral("addressDetailRecords")));
        const std::optional<QVariantMap> recordings = leaveOpened<RecodingCall>(f->navigator, page);
        QVERIFY(conversation && recordings);
        const QVariantMap &message = *conversation;
        // QVariantMap keeps its keys sorted, so the expected names are in alphabetical order and
        // not in the order they were set.
        QCOMPARE(message.keys(),
                 (QStringList{QStringLiteral("contactName"), QStringLiteral("contactSeq"),
                              QStringLiteral("contactTypeDisplayName"), QStringLiteral("opponentNumber"),
                              QStringLiteral("opponents"), QStringLiteral("roomId")}));
        QCOMPARE(message.value(QStringLiteral("opponentNumber")).toString(), QStringLiteral("01023450002"));
        QCOMPARE(message.value(QStringLiteral("roomId")).toString(), QStringLiteral("R-101-01023450002"));
        QCOMPARE(message.value(QStringLiteral("contactName")).toString(), QStringLiteral("김민준"));
        // The name belongs to the contact, but this label belongs to the tapped number: the row
        // labelled 어머니 on the card of 김민준.
        QCOMPARE(message.value(QStringLiteral("contactTypeDisplayName")).toString(),
                 QStringLiteral("어머니"));
        // Only the tapped number is passed on as an opponent, not all three numbers of the card.
        const auto opponents = message.value(QStringLiteral("opponents")).value<QList<ContactMobile>>();
        QCOMPARE(opponents.size(), 1);
        QCOMPARE(opponents.first().contactMobile, std::optional<QString>(QStringLiteral("01023450002")));
        // The recordings screen gets the contact alone, without the number, and it must be the
        // same contactSeq that the conversation received.
        QCOMPARE(*recordings,
                 (QVariantMap{{QStringLiteral("contactSeq"), message.value(QStringLiteral("contactSeq"))}}));
        // A number without its room passes an empty one.
        ContactMobile bare;
        // numberMessageArguments() is called without a page, so a number lacking its room can be
        // tried without seeding such a contact.
        bare.contactMobile = QStringLiteral("0101");
        QCOMPARE(AddressDetailRenew::numberMessageArguments(bare).value(QStringLiteral("roomId")),
                 QVariant(QString()));
    }

    // Leaves by the back button, where the delete test leaves through its result popup. Both ways
    // must destroy the page and remove its controller.
    void closingRemovesTheController() {
        AddressDetailRenew *page = openLoaded({{QStringLiteral("contactSeq"), 401}});
        QVERIFY(page);
        QVERIFY(Get::isRegistered<AddressDetailRenewController>());
        QPointer<AddressDetailRenew> alive(page);
        tap(page->findChild<QWidget *>(QStringLiteral("appbarBack")));
        // Waits, because the page may be destroyed only once the event loop has run.
        QTRY_VERIFY(!alive);
        QVERIFY(!Get::isRegistered<AddressDetailRenewController>());
    }
};

QTEST_MAIN(TstAddressDetail)
#include "tst_address_detail.moc"
