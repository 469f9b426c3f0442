// The group screens on the real REST client against the seeded stand-in: a new group, a group of
// 150 members paged at the last row and messaged whole, the edit's name and removals, adding
// members past whole pages of school cards, and deleting groups with the option popup.
#include "group_fixture.h"
#include "scoped.h"
#include "type_keys.h"

#include "core/widgets/design_units.h"
#include "network/data/contact_mobile.h"
#include "ui/address/group/group_add.h"
#include "ui/address/group/group_delete.h"
#include "ui/address/group/group_delete_controller.h"
#include "ui/address/group/group_delete_option_popup.h"
#include "ui/address/group/group_detail_controller.h"
#include "ui/address/group/group_edit.h"
#include "ui/address/group/group_edit_controller.h"
#include "ui/address/group/group_member_add.h"
#include "ui/address/group/group_member_add_controller.h"
#include "ui/custom/card_box.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/mainpage/home_services.h"
#include "ui/mainpage/page_address_controller.h"
#include "ui/mainpage/page_call_controller.h"
#include "ui/message/message_services.h"

#include <QLineEdit>

using namespace marvik::sandbox;
using namespace marvik::data;
using Json = nlohmann::ordered_json;

namespace {

// Requests are told apart by path and HTTP method together. listPath serves two askers, the
// contacts tab and a group's member pages, so counting its GETs alone does not say who asked.
const QString listPath = QStringLiteral("/contact/list/101");
const QString groupPath = QStringLiteral("/contact/group/101");
const QString memberPath = QStringLiteral("/contact/group-member/101");
// The group with 150 members. The edit checks also spell its id out, as "/207" in the path and
// "207" in the body, so a change here has to be made there too.
constexpr qint64 generatedGroup = 207;

// The false argument turns exceptions off: a body that is not JSON gives a discarded value instead
// of throwing at the parse.
Json bodyOf(const RecordedRequest &r) {
    return Json::parse(r.body.toStdString(), nullptr, false);
}

// One marker for each row in row order, so an index into the result is the row's own index.
QStringList markersOf(const QList<AddressData> &rows) {
    QStringList out;
    for (const AddressData &r : rows)
        out << r.viewType;
    return out;
}

} // namespace

// init builds a GroupFixture for every slot and cleanup takes it down again; ca alone is kept for
// the whole run. The slots lean on the seeded groups and their order: deleteGroups, for one,
// starts from six groups and picks them by row number.
class TstGroupsServer : public QObject {
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<GroupFixture> f;
    // The argument maps handed to the replaced openMessageDetail, oldest first. init empties the
    // list, so within one slot the index tells which opening it was.
    QList<QVariantMap> conversations;
    int messageListRefreshes = 0;
    std::unique_ptr<Scoped<HomeServices>> homeScope;
    std::unique_ptr<Scoped<MessageServices>> messageScope;

    ApiFixture &api() { return f->api; }
    // The group's member pages asked for, in order.
    QList<qint64> memberPages(qint64 groupSeq) const {
        // Reads the request log, so the result covers what was sent since the last clearRequests.
        // A list of {1, 2} therefore proves the order and also that no page was asked for twice. A
        // request without groupSeq reads as 0 and drops out, as the ids passed in are not 0.
        QList<qint64> pages;
        for (const RecordedRequest &r : f->to(listPath, "GET"))
            // The contacts tab's filtered list carries a keyword; the member pages do not.
            if (r.queryValue(QStringLiteral("groupSeq")).toLongLong() == groupSeq &&
                !r.hasQuery(QStringLiteral("keyword")))
                pages << r.queryValue(QStringLiteral("page")).toLongLong();
        return pages;
    }
    void setName(CustomTextField *field, const QString &text) {
        // A failed check in a helper returns from the helper alone; the calling slot runs on to
        // its next line with the failure recorded.
        QVERIFY(field && field->editor());
        // The old text has to go first, since the typed keys add to what is there. The new text
        // arrives as key events in the focused editor, the way a user enters it, and not through
        // setText.
        field->setText(QString());
        field->editor()->setFocus();
        typeKeys(field->editor(), text);
    }
    void openMenuEntry(GroupDetail *detail, const char *entry) {
        GroupFixture::tap(detail->findChild<QWidget *>(QStringLiteral("appbarMoreMenu")));
        // The entries are looked up inside the overlay, so the menu has to be showing before the
        // second tap.
        QTRY_VERIFY(detail->menuController()->isShowing());
        GroupFixture::tap(
            detail->menuController()->overlay()->findChild<CInkWell *>(QString::fromLatin1(entry)));
    }
    // Walks the whole way from the group list through the detail and its menu to the edit screen.
    // The detail stays open underneath, and editGroup relies on that when it looks up the detail's
    // controller. The result is null when the detail or the edit screen does not come up, or when
    // no member rows arrive within ten seconds.
    GroupEdit *openEdit(qint64 groupSeq) {
        GroupDetail *detail = f->openDetail(f->openManage(), groupSeq);
        if (!detail)
            return nullptr;
        openMenuEntry(detail, "groupDetailMenuEdit");
        auto *edit = f->top<GroupEdit>();
        if (!edit ||
            !QTest::qWaitFor([edit] { return !edit->controller()->memberList.rows().isEmpty(); }, 10000))
            return nullptr;
        // Lets outstanding replies come in before the screen is handed over, so that late loading
        // does not mix with the requests a caller goes on to count.
        api().settle();
        return edit;
    }
    // The index counts the rows as they stand now. Rows after a removed one move up, so a caller
    // removing several by their original positions has to go from the highest index down.
    void removeRow(GroupEdit *edit, int index) {
        QWidget *row = edit->listView()->rowWidget(index);
        GroupFixture::tap(row ? row->findChild<CInkWell *>(QStringLiteral("groupEditDelete")) : nullptr);
    }

private Q_SLOTS:
    void initTestCase() {
        // Made once, since the fixtures of all slots share it. If this fails, Qt Test skips the
        // slots.
        ca = TestCa::create();
        QVERIFY(ca);
        // Sizes in design units follow from this, so it is fixed before the first screen is built.
        DesignUnits::update(QSize(324, 720));
    }

    void init() {
        // Has to come first: api() reaches through f, and the preference lines below use it.
        f = std::make_unique<GroupFixture>(*ca);
        conversations.clear();
        messageListRefreshes = 0;
        // Works on a copy of the current services and swaps a single callback, so the others keep
        // what they had. The same goes for the message services below.
        HomeServices home = HomeServices::instance();
        home.openMessageDetail = [this](const QVariantMap &arguments) { conversations << arguments; };
        homeScope = std::make_unique<Scoped<HomeServices>>(home);
        MessageServices messages = MessageServices::instance();
        // Counts the call and refreshes nothing. editGroup reads the counter to tell a shortened
        // refresh from a full one.
        messages.initMessageList = [this] { ++messageListRefreshes; };
        messageScope = std::make_unique<Scoped<MessageServices>>(messages);
        // Group 0 with the name "전체" is the unfiltered state. Slots that watch the stored filter
        // set their own group first, and the delete slots expect to land back on exactly these two
        // values.
        api().preference->setGroupSeq(0);
        api().preference->setGroupName(QStringLiteral("전체"));
    }

    void cleanup() {
        // The screens go first, while the replaced services they may call are still in place. The
        // scopes follow in the reverse order of their making, and the registry is emptied last.
        f.reset();
        messageScope.reset();
        homeScope.reset();
        Get::reset();
    }

    // The name goes out trimmed and the success text quotes it; its confirm returns to the list,
    // which already shows the new group. A blank name sends nothing.
    void addGroup() {
        GroupManage *manage = f->openManage();
        QVERIFY(manage);
        // Taken from the live list, so the check for one more row below does not depend on how
        // many groups are seeded.
        const qsizetype before = manage->controller()->groupDataList().size();
        GroupFixture::tap(manage->findChild<CInkWell *>(QStringLiteral("groupManageAdd")));
        auto *add = f->top<GroupAdd>();
        QVERIFY(add);
        f->server().clearRequests();

        // Three spaces trim down to an empty name, so this is the blank case although the field is
        // not empty.
        setName(add->nameField(), QStringLiteral("   "));
        GroupFixture::press(GroupFixture::button(add, "groupAddDone"));
        QCOMPARE(f->dialogMessage(), QStringLiteral("그룹명을 입력해주세요."));
        QVERIFY(f->confirm(QStringLiteral("그룹명을 입력해주세요.")));
        // Settling comes before the look at the log; a POST still under way would otherwise be
        // missed and the check would pass too early.
        QVERIFY(api().settle());
        QVERIFY(f->to(groupPath, "POST").isEmpty());

        // Two spaces in front and one behind are dropped, while the one between the words stays:
        // the request and the message both carry "방과후 모임".
        setName(add->nameField(), QStringLiteral("  방과후 모임 "));
        GroupFixture::press(GroupFixture::button(add, "groupAddDone"));
        QVERIFY(f->confirm(QStringLiteral("'방과후 모임' 그룹이 추가되었습니다.")));
        const auto posts = f->to(groupPath, "POST");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts[0].queryValue(QStringLiteral("groupName")), QStringLiteral("방과후 모임"));
        // Compares the pointer, so the screen underneath has to be the same one as before and not
        // a newly built list.
        QTRY_COMPARE(f->top<GroupManage>(), manage);
        QTRY_COMPARE(manage->controller()->groupDataList().size(), before + 1);
        QCOMPARE(manage->controller()->groupDataList().last().groupName.value_or(QString()),
                 QStringLiteral("방과후 모임"));
        // The new group is the last row, so it has to take over the marker that closes the card.
        QCOMPARE(manage->controller()->groupDataList().last().viewType, QStringLiteral("bottom"));
        // Closing the screen must also take its controller out of the registry.
        QVERIFY(!Get::isRegistered<GroupAddController>());

        // The same name again: the server refuses it and the screen stays with the name.
        GroupFixture::tap(manage->findChild<CInkWell *>(QStringLiteral("groupManageAdd")));
        // The first add screen was closed by its confirm, so the pointer is fetched again for the
        // second opening.
        add = f->top<GroupAdd>();
        setName(add->nameField(), QStringLiteral("방과후 모임"));
        GroupFixture::press(GroupFixture::button(add, "groupAddDone"));
        QVERIFY(api().settle());
        QVERIFY(f->confirm(QStringLiteral("이미 있는 그룹명입니다.")));
        QCOMPARE(f->top<GroupAdd>(), add);
        QCOMPARE(add->controller()->groupNameField(), QStringLiteral("방과후 모임"));
    }

    // 150 members: 100 first, the second page at the last row, and the former last card "middle".
    void memberPaging() {
        GroupDetail *detail = f->openDetail(f->openManage(), generatedGroup);
        QVERIFY(detail);
        GroupDetailController *c = detail->controller();
        QCOMPARE(c->memberList.rows().size(), 100);
        QCOMPARE(c->memberList.rows()[99].viewType, QStringLiteral("bottom"));
        // Opening the detail asks for the first page alone; the second waits until the list
        // reaches its end.
        QCOMPARE(memberPages(generatedGroup), QList<qint64>{1});

        detail->listView()->scrollToEnd();
        QTRY_COMPARE(c->memberList.rows().size(), 150);
        QVERIFY(api().settle());
        // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
        QCOMPARE(memberPages(generatedGroup), (QList<qint64>{1, 2}));
        const QStringList markers = markersOf(c->memberList.rows());
        QCOMPARE(markers.first(), QStringLiteral("top"));
        // Indexes 99 and 100 lie on either side of the page seam. Row 99 was "bottom" while it was
        // the last of 100 and has to change once row 100 follows it.
        QCOMPARE(markers[99], QStringLiteral("middle"));
        QCOMPARE(markers[100], QStringLiteral("middle"));
        QCOMPARE(markers.last(), QStringLiteral("bottom"));
        // The row's widget was built while the row was still the last one, so the changed marker
        // has to reach the card on screen as well as the data.
        QCOMPARE(qobject_cast<CardBox *>(detail->listView()->rowWidget(99))->viewType(),
                 QStringLiteral("middle"));
        // Every number carries its card's name.
        const AddressData &last = c->memberList.rows().last();
        QCOMPARE(last.contactMobileList->first().contactName, last.contactName);
        // With all 150 rows loaded, reaching the end once more must send nothing: the log still
        // reads 1, 2.
        detail->listView()->scrollToEnd();
        QVERIFY(api().settle());
        QCOMPARE(memberPages(generatedGroup), (QList<qint64>{1, 2}));
    }

    // A member page without resultData leaves the list as it was, with the internal-error message;
    // the page is asked again at the next reach.
    void unreadableMemberPage() {
        GroupDetail *detail = f->openDetail(f->openManage(), generatedGroup);
        QVERIFY(detail);
        // Scripted after the detail has opened, so page 1 loads normally and the one-time reply
        // falls on page 2. It is readable JSON and lacks just the resultData.
        f->server().scriptOnce("GET", listPath, Reply::json(R"({"resultCode":"000","resultMessage":"ok"})"));
        detail->listView()->scrollToEnd();
        QVERIFY(api().settle());
        QVERIFY(f->confirm(QStringLiteral("내부 오류가 발생하였습니다.")));
        QCOMPARE(detail->controller()->memberList.rows().size(), 100);
        // The page number must not move on a failed load. At 1 the next reach asks for page 2
        // again; at 2 it would go on to page 3 and leave out rows 100 to 149.
        QCOMPARE(detail->controller()->memberList.page(), 1);
        detail->listView()->scrollToEnd();
        QTRY_COMPARE(detail->controller()->memberList.rows().size(), 150);
    }

    // The group message of more than 100 members loads the remaining page first and carries every
    // number; a single number opens the conversation with its five keys.
    void groupMessage() {
        GroupDetail *detail = f->openDetail(f->openManage(), generatedGroup);
        QVERIFY(detail);
        QCOMPARE(detail->controller()->memberList.rows().size(), 100);
        openMenuEntry(detail, "groupDetailMenuMessage");
        QTRY_COMPARE(conversations.size(), 1);
        // Page 2 was asked for without any scrolling, so it was the message entry that loaded it.
        QCOMPARE(memberPages(generatedGroup), (QList<qint64>{1, 2}));
        // value() gives an empty list when the variant holds another type, so the size check below
        // covers the type as well.
        const auto numbers =
            conversations[0].value(QStringLiteral("opponents")).value<QList<ContactMobile>>();
        QCOMPARE(numbers.size(), 150);
        QCOMPARE(numbers.first().contactMobile.value_or(QString()), QStringLiteral("01070000000"));
        // The generated numbers count up from 01070000000 in member order, so the 150th, at index
        // 149, ends in 149. First and last together show that the order is kept across the two
        // pages.
        QCOMPARE(numbers.last().contactMobile.value_or(QString()), QStringLiteral("01070000149"));

        // "동료 교사" (204) has one card with one number.
        f->closeScreens();
        GroupDetail *single = f->openDetail(f->openManage(), 204);
        QVERIFY(single);
        openMenuEntry(single, "groupDetailMenuMessage");
        // The list still holds the group conversation from the first half of the slot, hence 2
        // here and index 1 below.
        QTRY_COMPARE(conversations.size(), 2);
        QCOMPARE(conversations[1].value(QStringLiteral("opponentNumber")).toString(),
                 QStringLiteral("01034560002"));
        QCOMPARE(conversations[1].value(QStringLiteral("contactName")).toString(), QStringLiteral("최수아"));
        // For one number the arguments name it directly, under opponentNumber and contactName, and
        // the opponents list must be absent.
        QVERIFY(!conversations[1].contains(QStringLiteral("opponents")));
    }

    // A refused rename sends no removal; a saved one sends the PUT before the DELETE and runs the
    // first three refresh steps only; a second "완료" sends the name alone and refreshes all.
    void editGroup() {
        // Makes the renamed group the stored filter; without this the rename would have no stored
        // name to carry over at the end.
        api().preference->setGroupSeq(generatedGroup);
        api().preference->setGroupName(QStringLiteral("생성 그룹"));
        GroupEdit *edit = openEdit(generatedGroup);
        QVERIFY(edit);
        auto *detailController = Get::existing<GroupDetailController>();
        QVERIFY(detailController);
        QCOMPARE(edit->controller()->groupNameField(), QStringLiteral("생성 그룹"));
        // Brings up the contacts and calls controllers so that a refresh has them to reach.
        // Otherwise the missing call-list request after the first save would prove nothing.
        PageAddressController::arrive();
        PageCallController::arrive();
        QVERIFY(api().settle());

        // Row 2 goes before row 0 on purpose: the other way round, the index 2 would hit the card
        // that started at index 3.
        removeRow(edit, 2);
        removeRow(edit, 0);
        QCOMPARE(edit->controller()->removedList.size(), 2);
        const qint64 first = edit->controller()->removedList[0].clazzSeq;
        const qint64 second = edit->controller()->removedList[1].clazzSeq;
        // The card that began the list is gone, so the next one has to take over "top".
        QCOMPARE(edit->controller()->memberList.rows().first().viewType, QStringLiteral("top"));

        // "학부모 상담" is another group's name.
        f->server().clearRequests();
        setName(edit->nameField(), QStringLiteral("학부모 상담"));
        GroupFixture::press(GroupFixture::button(edit, "groupEditDone"));
        // One PUT and no DELETE after settling shows that the removals wait for the answer to the
        // rename and are held back when it is refused.
        QVERIFY(api().settle());
        QVERIFY(f->confirm(QStringLiteral("이미 있는 그룹명입니다.")));
        QCOMPARE(f->to(groupPath + QStringLiteral("/207"), "PUT").size(), 1);
        QVERIFY(f->to(memberPath, "DELETE").isEmpty());
        QCOMPARE(detailController->groupData->value().groupName.value_or(QString()),
                 QStringLiteral("생성 그룹"));

        f->server().clearRequests();
        GroupFixture::tap(edit->findChild<CInkWell *>(QStringLiteral("groupEditClear")));
        // Checked before setName, which empties the field itself and would hide a clear button
        // that does nothing.
        QCOMPARE(edit->controller()->groupNameField(), QString());
        setName(edit->nameField(), QStringLiteral(" 새 이름 "));
        GroupFixture::press(GroupFixture::button(edit, "groupEditDone"));
        QVERIFY(f->confirm(QStringLiteral("그룹 편집이 완료되었습니다.")));
        QVERIFY(api().settle());
        QList<QByteArray> order;
        // Only the two changing methods are kept, because the GETs of the refresh also land in
        // this log and are counted separately below.
        for (const RecordedRequest &r : f->server().requests())
            if (r.method == "PUT" || r.method == "DELETE")
                order << r.method + ' ' + r.path.toUtf8();
        QCOMPARE(order,
                 (QList<QByteArray>{"PUT /contact/group/101/207", "DELETE /contact/group-member/101"}));
        QCOMPARE(f->to(groupPath + QStringLiteral("/207"), "PUT")[0].queryValue(QStringLiteral("groupName")),
                 QStringLiteral("새 이름"));
        const Json removal = bodyOf(f->to(memberPath, "DELETE")[0]);
        // dump() compares the JSON text, so the order of the ids counts, and so does their type: a
        // number prints as 207, a string would print with quotes.
        QCOMPARE(removal["clazzSeq"].dump(), Json::array({first, second}).dump());
        QCOMPARE(removal["groupSeq"].dump(), std::string("207"));
        // Steps 1 to 3: the detail, the group list and the contacts tab; not the calls nor messages.
        QCOMPARE(memberPages(generatedGroup), QList<qint64>{1});
        QCOMPARE(f->to(groupPath, "GET").size(), 1);
        // Two GETs on the shared path: the member page counted above and the contacts tab's own
        // list.
        QCOMPARE(f->to(listPath, "GET").size(), 2);
        QVERIFY(f->to(QStringLiteral("/call/list/101"), "GET").isEmpty());
        QCOMPARE(messageListRefreshes, 0);
        QCOMPARE(f->top<GroupEdit>(), edit);
        // The shared record, the detail's title and the stored filter follow the new name.
        QCOMPARE(detailController->groupData->value().groupName.value_or(QString()),
                 QStringLiteral("새 이름"));
        QCOMPARE(f->navigator.findChild<GroupDetail *>()->title()->text(), QStringLiteral("새 이름"));
        QCOMPARE(api().preference->getGroupName(), QStringLiteral("새 이름"));
        // 148 members are left of 150, so the reloaded first page is full again at 100.
        QTRY_COMPARE(detailController->memberList.rows().size(), 100);

        // The removal is saved once.
        f->server().clearRequests();
        GroupFixture::press(GroupFixture::button(edit, "groupEditDone"));
        QVERIFY(f->confirm(QStringLiteral("그룹 편집이 완료되었습니다.")));
        QVERIFY(api().settle());
        QCOMPARE(f->to(groupPath + QStringLiteral("/207"), "PUT").size(), 1);
        QVERIFY(f->to(memberPath, "DELETE").isEmpty());
        // With no removals to send, the save now reaches the calls and the messages, the two steps
        // that were left out above.
        QCOMPARE(f->to(QStringLiteral("/call/list/101"), "GET").size(), 1);
        QCOMPARE(messageListRefreshes, 1);
        QCOMPARE(f->top<GroupEdit>(), edit);
    }

    // Whole first pages of school cards: the personal cards of later pages still show, and the
    // request lists the ticked cards in tick order, across keyword changes.
    void addMembers() {
        GroupDetail *detail = f->openDetail(f->openManage(), 204);
        QVERIFY(detail);
        f->server().clearRequests();
        GroupFixture::tap(detail->findChild<CInkWell *>(QStringLiteral("groupDetailAddMember")));
        auto *add = f->top<GroupMemberAdd>();
        QVERIFY(add);
        GroupMemberAddController *c = add->controller();
        QTRY_VERIFY(!c->addressList.rows().isEmpty());
        QVERIFY(api().settle());
        // The list was not scrolled, yet it stands at page 3: loading went on by itself past the
        // pages that had nothing to show.
        QCOMPARE(c->addressList.page(), 3);
        QStringList names;
        for (const AddressData &card : c->addressList.rows()) {
            QCOMPARE(card.contactSection.value_or(QString()), QStringLiteral("PERSONAL"));
            names << card.contactName.value_or(QString());
        }
        QCOMPARE(names.first(), QStringLiteral("박지훈"));
        QCOMPARE(c->addressList.rows().first().viewType, QStringLiteral("top"));
        // The cards to choose from are the general contact list, so its requests must not be
        // narrowed to a group.
        for (const RecordedRequest &r : f->to(listPath, "GET"))
            QVERIFY(!r.hasQuery(QStringLiteral("groupSeq")));

        // Finds the row by name in a copy of the rows and scrolls to it before asking for its
        // widget. An unknown name fails the test, but QFAIL leaves just this lambda.
        const auto tickNamed = [&](const QString &name) {
            const QList<AddressData> rows = c->addressList.rows();
            for (int i = 0; i < rows.size(); ++i)
                if (rows[i].contactName == name) {
                    add->listView()->scrollToRow(i);
                    QWidget *row = add->listView()->rowWidget(i);
                    GroupFixture::tap(row ? row->findChild<CInkWell *>(QStringLiteral("memberCheckTap"))
                                          : nullptr);
                    return;
                }
            QFAIL(qPrintable(name));
        };
        // Typing starts the search after a delay. Settling at once would find nothing under way,
        // so the wait runs 100 ms past the delay first.
        const auto search = [&](const QString &keyword) {
            setName(add->searchField(), keyword);
            QTest::qWait(GroupMemberAddController::searchDelayMs + 100);
            QVERIFY(api().settle());
        };
        // 박지훈 is in "학부모 상담" already.
        tickNamed(QStringLiteral("박지훈"));
        QVERIFY(f->confirm(QStringLiteral("이미 그룹에 속해있는 연락처 입니다.")));
        search(QStringLiteral("홍길동 19"));
        // The ten hits are 190 to 199 in order, so a row's index is the last digit of its name:
        // row 5 is 195, row 1 is 191, row 3 is 193.
        QCOMPARE(c->addressList.rows().size(), 10);
        tickNamed(QStringLiteral("홍길동 195"));
        tickNamed(QStringLiteral("홍길동 191"));
        search(QStringLiteral("정하은"));
        tickNamed(QStringLiteral("정하은"));
        search(QStringLiteral("홍길동 19"));
        // These rows come from a new search, so their ticks must have been remembered outside the
        // list that the search for "정하은" replaced. Row 3 is the counter-check, not yet ticked.
        QVERIFY(c->addressList.rows()[5].isChecked);
        QVERIFY(c->addressList.rows()[1].isChecked);
        QVERIFY(!c->addressList.rows()[3].isChecked);
        tickNamed(QStringLiteral("홍길동 193"));
        f->server().clearRequests();
        GroupFixture::press(GroupFixture::button(add, "groupMemberDone"));
        QVERIFY(f->confirm(QStringLiteral("그룹원이 추가되었습니다.")));
        const auto posts = f->to(memberPath, "POST");
        QCOMPARE(posts.size(), 1);
        const Json body = bodyOf(posts[0]);
        // 홍길동 195, 191, 193 are the generated cards 194, 190 and 192; 정하은 is 305.
        QCOMPARE(body["clazzSeq"].dump(), std::string("[6194,6190,305,6192]"));
        QCOMPARE(body["groupSeq"].dump(), std::string("204"));
        QTRY_COMPARE(f->top<GroupDetail>(), detail);
        // One card was there before and four were added.
        QTRY_COMPARE(detail->controller()->memberList.rows().size(), 5);
    }

    // A search still pending when the screen closes sends nothing.
    void searchCancelledOnClose() {
        GroupDetail *detail = f->openDetail(f->openManage(), 204);
        QVERIFY(detail);
        GroupFixture::tap(detail->findChild<CInkWell *>(QStringLiteral("groupDetailAddMember")));
        auto *add = f->top<GroupMemberAdd>();
        QVERIFY(add);
        QTRY_VERIFY(!add->controller()->addressList.rows().isEmpty());
        QVERIFY(api().settle());
        f->server().clearRequests();
        // Typing starts the delay, and the back tap follows directly, well before it has run out.
        setName(add->searchField(), QStringLiteral("홍길동"));
        GroupFixture::tap(add->findChild<QWidget *>(QStringLiteral("appbarBack")));
        QTRY_COMPARE(f->top<GroupDetail>(), detail);
        // Waits 200 ms past the delay, so a search that had survived the closing would be in the
        // log by now. The empty log also shows that coming back does not reload the members, which
        // use the same path.
        QTest::qWait(GroupMemberAddController::searchDelayMs + 200);
        QVERIFY(f->to(listPath, "GET").isEmpty());
    }

    // The delete screen: a row that cannot be deleted answers so, "A" goes out with the ticked
    // groups in list order, the popup opened again starts at "D", and the filter of a deleted group
    // falls back to "전체".
    void deleteGroups() {
        // 204 is one of the two groups deleted below, so the stored filter loses its group.
        api().preference->setGroupSeq(204);
        api().preference->setGroupName(QStringLiteral("동료 교사"));
        GroupManage *manage = f->openManage();
        QVERIFY(manage);
        GroupFixture::tap(manage->findChild<QWidget *>(QStringLiteral("appbarDelete")));
        auto *screen = f->top<GroupDelete>();
        QVERIFY(screen);
        GroupDeleteController *c = screen->controller();
        QTRY_COMPARE(c->groups().size(), 6);
        QVERIFY(api().settle());
        const auto tapRow = [&](int index) {
            QWidget *row = screen->listView()->rowWidget(index);
            GroupFixture::tap(row ? row->findChild<CInkWell *>(QStringLiteral("groupCheckTap")) : nullptr);
        };
        // 201 and 202 are the class's, 203, 204 and 207 the teacher's, 206 the "EMPTY" group.
        tapRow(0);
        QVERIFY(f->confirm(QStringLiteral("해당 그룹은 삭제 할 수 없습니다.")));
        // Ticked from the bottom up, 207 in row 5 and then 204 in row 3, so that the body
        // [204,207] can only come from the list's order and not from the order of the taps.
        tapRow(5);
        tapRow(3);
        QVERIFY(!c->isAllSelected());
        f->server().clearRequests();
        GroupFixture::press(GroupFixture::button(screen, "groupDeleteDone"));
        QWidget *popup = f->navigator.topDialog();
        QCOMPARE(popup ? popup->objectName() : QString(), QStringLiteral("groupDeleteOptionPopup"));
        QCOMPARE(popup->findChild<QWidget *>(QStringLiteral("groupDeleteOptionDTick"))->property("imagePath"),
                 QStringLiteral("assets/images/img_check.png"));
        GroupFixture::tap(popup->findChild<CInkWell *>(QStringLiteral("groupDeleteOptionA")));
        // The choice changes with the tap, before the confirm sends it.
        QCOMPARE(Get::existing<GroupDeleteOptionPopupController>()->choice(), QStringLiteral("A"));
        GroupFixture::press(GroupFixture::button(popup, "groupDeleteOptionConfirm"));
        QTRY_COMPARE(f->to(groupPath, "DELETE").size(), 1);
        const Json body = bodyOf(f->to(groupPath, "DELETE")[0]);
        QCOMPARE(body["flag"].dump(), std::string("\"A\""));
        QCOMPARE(body["groupSeq"].dump(), std::string("[204,207]"));
        QVERIFY(api().settle());
        QCOMPARE(api().preference->getGroupSeq(), 0);
        QCOMPARE(api().preference->getGroupName(), QStringLiteral("전체"));
        // Any dialog would not do: the option popup may still be on top, so this waits until the
        // message has taken its place before pressing confirm.
        QTRY_VERIFY(f->navigator.topDialog() &&
                    f->navigator.topDialog()->objectName() != QStringLiteral("groupDeleteOptionPopup"));
        GroupFixture::tap(f->navigator.topDialog()->findChild<CInkWell *>(QStringLiteral("popupConfirm")));
        QTRY_COMPARE(c->groups().size(), 4);
        QVERIFY(api().settle());
        QCOMPARE(f->top<GroupDelete>(), screen);
        // The ticks belong to the deleted selection and must not carry over to the reloaded rows.
        for (const GroupData &g : c->groups())
            QVERIFY(!g.isSelected);
        // The group list beneath was reloaded by the refresh.
        QCOMPARE(manage->controller()->groupDataList().size(), 4);

        // Opened again, the popup starts at "D"; "확인" untouched sends it.
        tapRow(2);
        GroupFixture::press(GroupFixture::button(screen, "groupDeleteDone"));
        popup = f->navigator.topDialog();
        QCOMPARE(popup ? popup->objectName() : QString(), QStringLiteral("groupDeleteOptionPopup"));
        // "A" was chosen last time and must not be remembered.
        QCOMPARE(Get::existing<GroupDeleteOptionPopupController>()->choice(), QStringLiteral("D"));
        f->server().clearRequests();
        GroupFixture::press(GroupFixture::button(popup, "groupDeleteOptionConfirm"));
        QTRY_COMPARE(f->to(groupPath, "DELETE").size(), 1);
        QCOMPARE(bodyOf(f->to(groupPath, "DELETE")[0])["flag"].dump(), std::string("\"D\""));
        QCOMPARE(bodyOf(f->to(groupPath, "DELETE")[0])["groupSeq"].dump(), std::string("[203]"));
    }

    // The detail's "삭제" sends "D" when the popup is left untouched; the confirm of its message
    // returns to the group list, where the group is gone, and the stored filter falls back.
    void deleteFromDetail() {
        api().preference->setGroupSeq(203);
        api().preference->setGroupName(QStringLiteral("학부모 상담"));
        GroupManage *manage = f->openManage();
        GroupDetail *detail = f->openDetail(manage, 203);
        QVERIFY(detail);
        f->server().clearRequests();
        openMenuEntry(detail, "groupDetailMenuDelete");
        QWidget *popup = f->navigator.topDialog();
        QCOMPARE(popup ? popup->objectName() : QString(), QStringLiteral("groupDeleteOptionPopup"));
        GroupFixture::press(GroupFixture::button(popup, "groupDeleteOptionConfirm"));
        QTRY_COMPARE(f->to(groupPath, "DELETE").size(), 1);
        const Json body = bodyOf(f->to(groupPath, "DELETE")[0]);
        QCOMPARE(body["flag"].dump(), std::string("\"D\""));
        QCOMPARE(body["groupSeq"].dump(), std::string("[203]"));
        QVERIFY(api().settle());
        QCOMPARE(api().preference->getGroupSeq(), 0);
        QCOMPARE(api().preference->getGroupName(), QStringLiteral("전체"));
        QTRY_VERIFY(f->navigator.topDialog());
        GroupFixture::tap(f->navigator.topDialog()->findChild<CInkWell *>(QStringLiteral("popupConfirm")));
        QTRY_COMPARE(f->top<GroupManage>(), manage);
        QVERIFY(api().settle());
        // Looks for the id and not for a count, so the check holds whatever else the list
        // contains.
        for (const GroupData &g : manage->controller()->groupDataList())
            QVERIFY(g.groupSeq != 203);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the generated .moc has to be included after it
// for the program to link.
QTEST_MAIN(TstGroupsServer)
#include "tst_groups_server.moc"
