// The group screens offscreen: the markers and dividers of the group lists, the detail's menu by
// the group's type and section, select-all on the delete screen, the add-members rows, and the
// toasts of rows that cannot be ticked.
#include "navigator_fixture.h"
#include "recording_api_reply_ui.h"
#include "scoped.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "ui/address/group/group_delete_controller.h"
#include "ui/address/group/group_detail.h"
#include "ui/address/group/group_detail_controller.h"
#include "ui/address/group/group_edit_controller.h"
#include "ui/address/group/group_manage_controller.h"
#include "ui/address/group/group_member_add_controller.h"
#include "ui/custom/card_box.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/listitem/group/item_group_add_address_check.h"
#include "ui/listitem/group/item_group_check_list.h"
#include "ui/listitem/group/item_group_list.h"
#include "util/preference.h"
#include "util/widgets/navigation_service.h"
#include "widget_geometry.h"

#include <QTemporaryDir>
#include <QTest>

using namespace marvik::data;

namespace {

// Builds a group with only the fields a test needs. A null type or section leaves that optional
// unset, which is not the same as an empty string, and viewType stays unset until markedGroups()
// or the test fills it in.
GroupData group(qint64 seq, const char *type, const char *section, const char *name = "모임") {
    GroupData g;
    g.groupSeq = seq;
    g.groupName = QString::fromUtf8(name);
    if (type)
        g.groupType = QString::fromUtf8(type);
    if (section)
        g.groupSection = QString::fromUtf8(section);
    return g;
}

// A null groupType leaves the number without a type at all. That is a case of its own beside
// "EMPTY": addMemberRows expects the first to count as grouped and the second as free.
ContactMobile number(const char *mobile, const char *groupType, const char *typeLabel = nullptr) {
    ContactMobile n;
    n.contactMobile = QString::fromUtf8(mobile);
    if (groupType)
        n.groupType = QString::fromUtf8(groupType);
    if (typeLabel)
        n.contactTypeDisplayName = QString::fromUtf8(typeLabel);
    return n;
}

// The list is optional, so a card can have an absent list or an empty one. Mind the call: card(1,
// {}) yields an absent list, because {} builds an empty optional, while QList<ContactMobile>{}
// yields a present list with no entries.
AddressData card(qint64 clazzSeq, std::optional<QList<ContactMobile>> numbers) {
    AddressData c;
    c.clazzSeq = clazzSeq;
    c.contactName = QStringLiteral("카드 %1").arg(clazzSeq);
    c.contactMobileList = std::move(numbers);
    return c;
}

// Flattens the viewType of each group, in list order, so that one QCOMPARE checks a whole sequence
// such as top, middle, bottom.
QStringList markers(const QList<GroupData> &groups) {
    QStringList out;
    for (const GroupData &g : groups)
        out << g.viewType;
    return out;
}

// The same flattening for isSelected; the position in the result is the row index that toggle()
// takes.
QList<bool> ticks(const QList<GroupData> &groups) {
    QList<bool> out;
    for (const GroupData &g : groups)
        out << g.isSelected;
    return out;
}

} // namespace

// Drives the group controllers and row widgets directly, and pushes a real page only where the
// menu needs one. The tests share one navigator, one preference store and one recording reply UI,
// set up once in initTestCase(); cleanup() closes dialogs between tests so that topMessage()
// cannot read a toast left by an earlier one.
class TstGroups : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Owned here but published as a raw pointer through Preference::setInstance(), so the instance
    // has to be cleared before this object goes.
    std::unique_ptr<Preference> prefs;
    RecordingApiReplyUi ui;
    // Built from the address of ui. As ui is declared earlier it is destroyed later, so the
    // pointer stays valid for as long as the scope exists.
    std::unique_ptr<Scoped<ApiReplyUi>> uiScope;
    std::unique_ptr<NavigatorFixture> screens;
    // Borrowed from screens and dangling once screens is reset, so any use of it has to come
    // before that.
    Navigator *navigator = nullptr;

    QString topMessage() const { return topDialogMessage(*navigator); }
    // Closes from the top down until no dialog is left. The loop ends only because close() takes
    // the dialog off the top at once; the events it posts are then run before the next step.
    void closeDialogs() {
        while (QWidget *dialog = navigator->topDialog())
            navigator->dialogOf(dialog).close();
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    // The order matters: the design size is fixed first, so that DesignUnits::w() gives the same
    // pixels on every run, and the preferences and reply UI are in place before the navigator is
    // built.
    void initTestCase() {
        DesignUnits::update(QSize(324, 720));
        prefs = std::make_unique<Preference>(dir.filePath(QStringLiteral("prefs.ini")));
        Preference::setInstance(prefs.get());
        uiScope = std::make_unique<Scoped<ApiReplyUi>>(&ui);
        screens = std::make_unique<NavigatorFixture>();
        navigator = screens->navigator.get();
    }

    // Undoes the setup in reverse. Dialogs and pages go while navigator is still valid, then the
    // fixture that owns it, then the reply UI scope, and the preference instance is cleared last.
    void cleanupTestCase() {
        closeDialogs();
        navigator->popUntilFirst();
        screens.reset();
        uiScope.reset();
        Preference::setInstance(nullptr);
    }

    // Qt Test runs this after each test function and each data row, also when a check failed and
    // returned early, so a dialog left open does not reach the next row.
    void cleanup() { closeDialogs(); }

    // One reply marks every group list (the list, the delete screen); each row draws the border of
    // its marker and a divider only under "top" and "middle".
    void groupListMarkers_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("none") << 0 << QStringList();
        QTest::newRow("one") << 1 << QStringList{QStringLiteral("one")};
        QTest::newRow("two") << 2 << QStringList{QStringLiteral("top"), QStringLiteral("bottom")};
        QTest::newRow("three") << 3
                               << QStringList{QStringLiteral("top"), QStringLiteral("middle"),
                                              QStringLiteral("bottom")};
        QTest::newRow("five") << 5
                              << QStringList{QStringLiteral("top"), QStringLiteral("middle"),
                                             QStringLiteral("middle"), QStringLiteral("middle"),
                                             QStringLiteral("bottom")};
    }
    void groupListMarkers() {
        QFETCH(int, count);
        QFETCH(QStringList, expected);
        ResultGroupList reply;
        // With a count of 0 resultData stays absent rather than empty, so the "none" row checks
        // that markedGroups() turns a reply without data into an empty list.
        if (count > 0) {
            reply.resultData.emplace();
            for (int i = 0; i < count; ++i)
                reply.resultData->append(group(200 + i, "GENERAL", "PERSONAL"));
        }
        const QList<GroupData> groups = GroupManageController::markedGroups(reply);
        // Also guards the loop below: once the two lists are equal they have the same length, so
        // expected[i] is in range for every group.
        QCOMPARE(markers(groups), expected);
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const bool divided =
                expected[i] == QStringLiteral("top") || expected[i] == QStringLiteral("middle");
            // Both rows are built without a parent, so the unique_ptrs own them and free them at
            // the end of each pass.
            const std::unique_ptr<QWidget> listRow(itemGroupList(groups[i]));
            const std::unique_ptr<QWidget> checkRow(itemGroupCheckList(groups[i], int(i)));
            for (QWidget *row : {listRow.get(), checkRow.get()}) {
                QCOMPARE(qobject_cast<CardBox *>(row)->viewType(), expected[i]);
                // The divider is found by the row's own object name plus "Divider", which lets one
                // check serve both row types. Comparing presence with divided also fails if a
                // "one" or "bottom" row has a divider.
                QCOMPARE(row->findChild<QWidget *>(row->objectName() + QStringLiteral("Divider")) != nullptr,
                         divided);
            }
        }
    }

    void groupRowTexts() {
        GroupData nameless = group(1, "GENERAL", "PERSONAL");
        nameless.groupName.reset();
        // Set by hand because this group does not pass through markedGroups(). With the name and
        // the count both absent, the row has to show an empty text and "0".
        nameless.viewType = QStringLiteral("one");
        const std::unique_ptr<QWidget> row(itemGroupList(nameless));
        QCOMPARE(row->findChild<CustomText *>(QStringLiteral("groupListName"))->text(), QString());
        QCOMPARE(row->findChild<CustomText *>(QStringLiteral("groupListCount"))->text(), QStringLiteral("0"));

        // On the delete screen a group that cannot be deleted is grey and light.
        GroupData school = group(2, "STUDENT", "SCHOOL");
        // STUDENT in SCHOOL is a group that cannot be deleted. The count is set here to show that
        // the grey row still prints the real number, 27.
        school.groupContactCount = 27;
        const std::unique_ptr<QWidget> grey(itemGroupCheckList(school, 0));
        const CustomTextStyle &style =
            grey->findChild<CustomText *>(QStringLiteral("groupCheckName"))->style();
        QCOMPARE(style.fontColor, QColor(0xFF888888));
        QCOMPARE(style.fontFamily, QStringLiteral("Light"));
        QCOMPARE(grey->findChild<CustomText *>(QStringLiteral("groupCheckCount"))->text(),
                 QStringLiteral("27"));
        // The counterpart: GENERAL in PERSONAL can be deleted, so its name is in "Medium" instead
        // of "Light".
        const std::unique_ptr<QWidget> own(itemGroupCheckList(group(3, "GENERAL", "PERSONAL"), 0));
        QCOMPARE(own->findChild<CustomText *>(QStringLiteral("groupCheckName"))->style().fontFamily,
                 QStringLiteral("Medium"));
    }

    // "편집" and "삭제" only for the teacher's own ordinary groups; "문자 보내기" always.
    void menuEntries_data() {
        // An empty section in this table stands for a group with no section; menuEntries() leaves
        // the field unset for it. Only GENERAL together with PERSONAL is editable: changing either
        // one alone, as "school general" and "guardians 2" do, takes the two entries away.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("editable");
        QTest::newRow("own general") << "GENERAL"
                                     << "PERSONAL" << true;
        QTest::newRow("school general") << "GENERAL"
                                        << "SCHOOL" << false;
        QTest::newRow("students") << "STUDENT"
                                  << "SCHOOL" << false;
        QTest::newRow("guardians 1") << "GUARDIAN1"
                                     << "SCHOOL" << false;
        QTest::newRow("guardians 2") << "GUARDIAN2"
                                     << "PERSONAL" << false;
        QTest::newRow("no group") << "EMPTY"
                                  << "PERSONAL" << false;
        QTest::newRow("no section") << "GENERAL"
                                    << "" << false;
    }
    void menuEntries() {
        QFETCH(QString, type);
        QFETCH(QString, section);
        QFETCH(bool, editable);
        // Starts with type and section unset and fills them from the row, because group() takes C
        // strings and the columns hold QString.
        GroupData g = group(5, nullptr, nullptr);
        g.groupType = type;
        if (!section.isEmpty())
            g.groupSection = section;
        auto *detail = new GroupDetail(g);
        navigator->push(detail);
        QCoreApplication::processEvents();
        // The add-member button is expected for every type and section, unlike the edit and delete
        // entries.
        QVERIFY(detail->findChild<QWidget *>(QStringLiteral("groupDetailAddMember")));
        // The menu is opened by a real click and may not be up when the click returns, so the
        // overlay is fetched only after isShowing() turns true.
        QTest::mouseClick(detail->findChild<QWidget *>(QStringLiteral("appbarMoreMenu")), Qt::LeftButton);
        QTRY_VERIFY(detail->menuController()->isShowing());
        QWidget *menu = detail->menuController()->overlay();
        QCOMPARE(menu->findChild<QWidget *>(QStringLiteral("groupDetailMenuEdit")) != nullptr, editable);
        QCOMPARE(menu->findChild<QWidget *>(QStringLiteral("groupDetailMenuDelete")) != nullptr, editable);
        QVERIFY(menu->findChild<QWidget *>(QStringLiteral("groupDetailMenuMessage")));
        // 140 units wide and wholly inside the window, whatever its entries.
        QWidget *panel = menu->findChild<QWidget *>(QStringLiteral("menuPanel"));
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(panel->width(), DesignUnits::w(140));
        // The message gives the left and right edges, so a panel that sticks out shows on which
        // side and by how much.
        QVERIFY2(windowRect(panel).contains(rectInWindow(panel)),
                 qPrintable(QStringLiteral("menu at %1..%2")
                                .arg(rectInWindow(panel).left())
                                .arg(rectInWindow(panel).right())));
        // Hides the menu before its page is popped, then waits until the page's controller has
        // left the registry, so that the next data row does not start with the previous group's
        // controller still registered.
        detail->menuController()->hideMenu();
        navigator->popUntilFirst();
        QCoreApplication::processEvents();
        QTRY_VERIFY(!Get::isRegistered<GroupDetailController>());
    }

    // Select-all ticks the deletable groups only and follows the single ticks.
    void selectAll() {
        // Only groupSeq 2 and 4 can be deleted here. The others fail by type (1 and 3), or by
        // section (5, whose section is removed below although its type is GENERAL).
        GroupDeleteController c;
        QList<GroupData> groups{group(1, "STUDENT", "SCHOOL"), group(2, "GENERAL", "PERSONAL"),
                                group(3, "EMPTY", "PERSONAL"), group(4, "GENERAL", "PERSONAL"),
                                group(5, "GENERAL", "SCHOOL")};
        groups[4].groupSection.reset();
        c.groups.update([&groups](QList<GroupData> &list) { list = groups; });
        // allSelect() applies the current value of isAllSelected and does not flip it, so the flag
        // is set first. True ticks rows 1 and 3; false, further down, clears them again.
        c.isAllSelected.set(true);
        c.allSelect();
        QCOMPARE(ticks(c.groups()), (QList<bool>{false, true, false, true, false}));
        QVERIFY(c.checkData());
        // The list holds group numbers, not row indexes: rows 1 and 3 give 2 and 4.
        QCOMPARE(c.groupSeqList(), (QList<qint64>{2, 4}));
        c.isAllSelected.set(false);
        c.allSelect();
        QCOMPARE(ticks(c.groups()), (QList<bool>{false, false, false, false, false}));
        QVERIFY(!c.checkData());

        // toggle() takes a row index. Row 3 alone is one of two deletable groups, so the flag
        // stays false; row 1 completes the pair and raises it; unticking row 3 drops it again
        // while row 1 stays ticked.
        c.toggle(3);
        QVERIFY(!c.isAllSelected());
        c.toggle(1);
        QVERIFY(c.isAllSelected());
        c.toggle(3);
        QVERIFY(!c.isAllSelected());
        QCOMPARE(ticks(c.groups()), (QList<bool>{false, true, false, false, false}));
    }

    void selectAllWithoutDeletable() {
        GroupDeleteController c;
        c.groups.update([](QList<GroupData> &list) {
            list = {group(1, "STUDENT", "SCHOOL"), group(2, "EMPTY", "PERSONAL")};
        });
        // With no deletable group there is none left unticked, so the check comes out true
        // although nothing is ticked. allSelect() then still leaves both rows alone.
        c.allSelectCheck();
        QVERIFY(c.isAllSelected());
        c.isAllSelected.set(true);
        c.allSelect();
        QCOMPARE(ticks(c.groups()), (QList<bool>{false, false}));
    }

    // The toasts of a row that cannot be deleted and of "삭제" with nothing ticked; nothing changes.
    void deleteToasts() {
        GroupDeleteController c;
        c.groups.update([](QList<GroupData> &list) {
            list = {group(1, "GUARDIAN1", "SCHOOL"), group(2, "GENERAL", "PERSONAL")};
        });
        // Row 0 is a GUARDIAN1 group, so the tap answers with a toast. The other group could be
        // deleted and has to stay unticked as well.
        c.toggle(0);
        QCOMPARE(topMessage(), QStringLiteral("해당 그룹은 삭제 할 수 없습니다."));
        QCOMPARE(ticks(c.groups()), (QList<bool>{false, false}));
        // Without this the first toast would still be open when the next message is read.
        closeDialogs();
        c.askDelete();
        QCOMPARE(topMessage(), QStringLiteral("삭제할 그룹을 선택해 주세요."));
        // askDelete() stopped at the toast, and the flag still holds "D".
        QCOMPARE(c.deleteFlag(), QStringLiteral("D"));
    }

    // A card is in a group by its first number only; a card without numbers can be ticked.
    void addMemberRows_data() {
        // The "second" column is the text under the name: the type label, a space and the number
        // with hyphens. Without a label the space remains, hence the leading blank in "
        // 010-1234-5678".
        QTest::addColumn<std::optional<QList<ContactMobile>>>("numbers");
        QTest::addColumn<bool>("member");
        QTest::addColumn<QString>("second");
        QTest::newRow("first free") << std::optional(QList{number("01012345678", "EMPTY", "어머니"),
                                                           number("0212345678", "GENERAL")})
                                    << false << QStringLiteral("어머니 010-1234-5678");
        // The free second number does not help: the first one is GENERAL, so the card counts as a
        // member.
        QTest::newRow("first grouped")
            << std::optional(QList{number("01012345678", "GENERAL"), number("0212345678", "EMPTY")}) << true
            << QStringLiteral(" 010-1234-5678");
        // Only the type "EMPTY" marks a number as free, so an absent type counts as grouped.
        QTest::newRow("first without type") << std::optional(QList{number("01012345678", nullptr)}) << true
                                            << QStringLiteral(" 010-1234-5678");
        // A present but empty list and, in the next row, an absent one have to give the same
        // result: not a member, and no number text.
        QTest::newRow("no numbers") << std::optional(QList<ContactMobile>{}) << false << QString();
        QTest::newRow("absent numbers") << std::optional<QList<ContactMobile>>() << false << QString();
    }
    void addMemberRows() {
        QFETCH(std::optional<QList<ContactMobile>>, numbers);
        QFETCH(bool, member);
        QFETCH(QString, second);
        AddressData c = card(7, numbers);
        // card() leaves the marker unset; "middle" is one of the markers that draw a divider,
        // which the last check looks for.
        c.viewType = QStringLiteral("middle");
        QCOMPARE(GroupMemberAddController::isGroupMember(c), member);
        const std::unique_ptr<QWidget> row(groupAddAddressCheck(c, 0));
        QCOMPARE(row->findChild<CustomText *>(QStringLiteral("memberCheckNumber"))->text(), second);
        // Only the name's colour depends on membership; the number is expected in "Light" either
        // way.
        const QColor colour = member ? QColor(0xFF888888) : QColor(0xFF141414);
        QCOMPARE(row->findChild<CustomText *>(QStringLiteral("memberCheckName"))->style().fontColor, colour);
        QCOMPARE(row->findChild<CustomText *>(QStringLiteral("memberCheckNumber"))->style().fontFamily,
                 QStringLiteral("Light"));
        QVERIFY(row->findChild<QWidget *>(QStringLiteral("groupAddAddressCheckDivider")));
    }

    // Ticks and the picked list on the add-members screen: the grey card answers and stays unticked,
    // an unticked card leaves the picked list.
    void addMemberTicks() {
        GroupMemberAddController c;
        QList<AddressData> rows{card(1, QList{number("01011112222", "GENERAL")}),
                                card(2, QList{number("01033334444", "EMPTY")}),
                                card(3, QList<ContactMobile>{})};
        c.addressList.rows.update([&rows](QList<AddressData> &list) { list = rows; });
        c.toggle(0);
        QCOMPARE(topMessage(), QStringLiteral("이미 그룹에 속해있는 연락처 입니다."));
        closeDialogs();
        // Row 2 is ticked before row 1 to show that the picked list keeps the order of ticking:
        // clazzSeq 3, then 2, not the order of the rows. Row 2 has no numbers and can still be
        // picked.
        c.toggle(2);
        c.toggle(1);
        QCOMPARE(c.pickedList().size(), 2);
        QCOMPARE(c.pickedList()[0].clazzSeq, 3);
        QCOMPARE(c.pickedList()[1].clazzSeq, 2);
        // A second toggle of the same row unticks it, so clazzSeq 3 leaves the list and 2 moves up
        // to the front.
        c.toggle(2);
        QCOMPARE(c.pickedList().size(), 1);
        QCOMPARE(c.pickedList()[0].clazzSeq, 2);
        // The ticks live on the rows as well as in the picked list, so both are checked; row 0,
        // refused above, never got one.
        QVERIFY(!c.addressList.rows()[0].isChecked);
        QVERIFY(c.addressList.rows()[1].isChecked);
        QVERIFY(!c.addressList.rows()[2].isChecked);
        // A fresh controller has nothing picked, so memberAdd() has to stop at the toast.
        GroupMemberAddController empty;
        empty.memberAdd();
        QCOMPARE(topMessage(), QStringLiteral("추가할 그룹원을 선택해주세요."));
    }

    // Removals on the edit screen: the rest is marked again as one card.
    void editRemovals() {
        GroupEditController c;
        QList<AddressData> rows{card(1, {}), card(2, {}), card(3, {})};
        c.memberList.rows.update([&rows](QList<AddressData> &list) { list = rows; });
        // remove() takes the index in the current list, and later rows move up. Of 1, 2, 3 this
        // drops clazzSeq 2, leaving 1 as "top" and 3 as "bottom"; the next remove(0) drops 1,
        // leaving 3 as "one".
        c.remove(1);
        QCOMPARE(c.memberList.rows()[0].viewType, QStringLiteral("top"));
        QCOMPARE(c.memberList.rows()[1].viewType, QStringLiteral("bottom"));
        c.remove(0);
        QCOMPARE(c.memberList.rows()[0].viewType, QStringLiteral("one"));
        c.remove(0);
        QVERIFY(c.memberList.rows().isEmpty());
        // removedList gathers the cards in the order they were removed, so it reads 2, 1, 3.
        QCOMPARE(c.removedList.size(), 3);
        QCOMPARE(c.removedList[0].clazzSeq, 2);
        QCOMPARE(c.removedList[1].clazzSeq, 1);
        QCOMPARE(c.removedList[2].clazzSeq, 3);
    }

    // The group message's arguments: the five keys of one number, "opponents" for several.
    void messageArguments() {
        ContactMobile only = number("01055556666", "GENERAL");
        only.contactSeq = 44;
        only.contactName = QStringLiteral("최수아");
        // The two type names differ on purpose: the contactTypeDisplayName argument below has to
        // carry contactMobileTypeName, not the field that shares its name.
        only.contactMobileTypeName = QStringLiteral("휴대폰");
        only.contactTypeDisplayName = QStringLiteral("다른 이름");
        // The second card has no number list and adds nothing, so one number remains from two
        // cards and the single form is used.
        const auto single = GroupDetailController::messageArguments({card(1, QList{only}), card(2, {})});
        QVERIFY(single);
        QCOMPARE(single->keys(), (QStringList{QStringLiteral("contactName"), QStringLiteral("contactSeq"),
                                              QStringLiteral("contactTypeDisplayName"),
                                              QStringLiteral("opponentNumber"), QStringLiteral("roomId")}));
        QCOMPARE(single->value(QStringLiteral("roomId")).toString(), QString());
        QCOMPARE(single->value(QStringLiteral("contactSeq")).toLongLong(), 44);
        QCOMPARE(single->value(QStringLiteral("contactTypeDisplayName")).toString(),
                 QStringLiteral("휴대폰"));
        QCOMPARE(single->value(QStringLiteral("opponentNumber")).toString(), QStringLiteral("01055556666"));

        // Numbers are counted, not cards: one card with two numbers already gives the "opponents"
        // form, which carries the whole numbers in place of the five keys.
        const auto several =
            GroupDetailController::messageArguments({card(1, QList{only, number("0212345678", "GENERAL")})});
        QVERIFY(several);
        QCOMPARE(several->keys(), QStringList{QStringLiteral("opponents")});
        QCOMPARE(several->value(QStringLiteral("opponents")).value<QList<ContactMobile>>().size(), 2);
        // When no card has a number the result is empty, so a caller has to test it before reading
        // a key.
        QVERIFY(!GroupDetailController::messageArguments({card(1, {}), card(2, std::nullopt)}));
    }
};

// Supplies main() and runs the private slots above. The moc output is included after it because
// the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TstGroups)
#include "tst_groups.moc"
