// The messages tab's rows, read filter and floating menu on real widgets offscreen. The tab's
// controller is real; its requests go to a closed loopback port, and the rows come from the test.
#include "manual_clock.h"
#include "navigator_fixture.h"
#include "opened_screen.h"
#include "recording_api_reply_ui.h"
#include "scoped.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "network/data/list_position.h"
#include "network/parser/day_grouping.h"
#include "ui/address/address_services.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_animated_floating_action_button.h"
#include "ui/custom/custom_floating_action_button.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text.h"
#include "ui/dialog/common_popup.h"
#include "ui/dialog/filter_popup.h"
#include "ui/mainpage/home_services.h"
#include "ui/mainpage/message_list_item.h"
#include "ui/mainpage/page_message.h"
#include "ui/mainpage/page_message_controller.h"
#include "ui/message/message_detail.h"
#include "ui/message/message_detail_controller.h"
#include "ui/message/message_services.h"
#include "ui/search/search.h"
#include "ui/search/search_controller.h"
#include "util/app_settings.h"
#include "util/preference.h"
#include "util/widgets/navigation_service.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantAnimation>

#include <memory>

using namespace marvik::data;

namespace {

// A null pointer gives an absent value, while "" gives a present but empty text. The data rows
// rely on that difference, as with the empty nickname that still has to fall back to the type
// label.
std::optional<QString> opt(const char *text) {
    return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
}

// nullptr stands for an absent field.
MessageData conversation(const char *roomType, qint64 contactSeq, const char *name, const char *number,
                         qint64 groupCnt = 0, const char *nickname = nullptr,
                         const char *typeName = nullptr) {
    // The fields not passed in are the same for every row built here, so a test that needs another
    // date, room or badge changes the returned row before showing it.
    MessageData row;
    row.messageRoomType = opt(roomType);
    row.contactSeq = contactSeq;
    row.contactName = opt(name);
    row.opponentNumber = opt(number);
    row.groupCnt = groupCnt;
    row.contactNickname = opt(nickname);
    row.contactTypeDisplayName = opt(typeName);
    // The expected texts in rowTexts come from this value: 14:05 turns into "오후 2:05" and the day
    // into "2024년 03월 02일". Change them together.
    row.sendDate = QStringLiteral("2024-03-02 14:05:00");
    row.messageContent = QStringLiteral("내일 준비물은 색연필입니다.");
    row.viewType = ViewType::one;
    return row;
}

QString textOf(QWidget *item, const char *name) {
    auto *text = item->findChild<CustomText *>(QLatin1String(name));
    return text ? text->text() : QStringLiteral("<none>");
}

ContactMobile number(const char *mobile, const char *room, qint64 contactSeq, const char *name,
                     const char *typeName) {
    // As in conversation(), a nullptr argument leaves the field absent; contactSeq is the one
    // value that is always there.
    ContactMobile m;
    m.contactMobile = opt(mobile);
    m.roomId = opt(room);
    m.contactSeq = contactSeq;
    m.contactName = opt(name);
    m.contactMobileTypeName = opt(typeName);
    return m;
}

} // namespace

// Qt Test runs init and cleanup around every data row as well as every plain test, so each starts
// with a fresh page, empty records and a manual clock. The hooks installed in init write into the
// records below, and the tests read those instead of waiting for real screens to open.
class TstMessageList : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ManualClockScope> clock;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Preference> prefs;
    // Lives as long as the test object and is installed anew for each test through uiScope, so
    // cleanup has to clear what it recorded.
    RecordingApiReplyUi ui;
    std::unique_ptr<Scoped<ApiReplyUi>> uiScope;
    std::unique_ptr<NavigatorFixture> screens;
    // Borrowed from screens, which owns it; cleanup sets it back to null as soon as the fixture is
    // gone.
    Navigator *navigator = nullptr;
    // Guarded pointer, so it turns null by itself when the page is destroyed along with the
    // screens.
    QPointer<PageMessage> page;
    // Arguments of each call to the home hook that opens a conversation. Tapping a list row must
    // leave this empty, while the group hand-over with at least one number fills it.
    QList<QVariantMap> conversations;
    QList<QVariantMap> receivers;
    QList<QPair<QString, QString>> groupChoosers;
    int reservations = 0;
    int unreadRequests = 0;
    std::unique_ptr<Scoped<HomeServices>> homeHooks;
    std::unique_ptr<Scoped<MessageServices>> messageHooks;
    std::unique_ptr<Scoped<AddressServices>> addressHooks;

    PageMessageController *controller() { return Get::existing<PageMessageController>(); }
    // Replaces the whole list with the given conversations grouped by day. The grouping puts a
    // header in front of each day, so a single conversation sits at index 1 with its header at 0,
    // and two of the same day sit at 1 and 2.
    void show(const QList<MessageData> &conversationRows) {
        QList<MessageData> rows;
        groupByDay(rows, std::optional<QList<MessageData>>(conversationRows), true);
        // As a reply does: the loading is over, then the rows change.
        controller()->list.load.set(ListLoad::Idle);
        // Assigning inside update() swaps the rows in one change, so the page never sees a
        // half-filled list.
        controller()->list.rows.update([&rows](QList<MessageData> &list) { list = rows; });
    }
    // The index counts day headers too, so the first conversation is row 1.
    QWidget *row(int index) { return page->listView()->rowWidget(index); }
    // Clicks near the top left corner, which keeps clear of child widgets in the middle. A failing
    // QVERIFY here returns from this helper alone: the calling test goes on, already marked as
    // failed.
    void tap(QWidget *well) {
        QVERIFY(well);
        QTest::mouseClick(well, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // Time stands still unless a test moves it, so this is what separates one tap from the
        // next on the manual clock.
        clock->clock.advance(400);
    }
    // The click is delivered straight to the given widget, whatever may lie on top of it. Whether
    // a user could hit that point is a separate question, which reached() answers.
    void tapCentre(QWidget *widget) {
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        clock->clock.advance(400);
    }
    // The top dialog may be the popup itself or a wrapper around it, so both are tried. The result
    // is null when no dialog is open or the top one holds no such popup, which lets QTRY_VERIFY
    // poll it.
    CommonPopup *popup() const {
        QWidget *dialog = navigator->topDialog();
        if (auto *p = qobject_cast<CommonPopup *>(dialog))
            return p;
        return dialog ? dialog->findChild<CommonPopup *>() : nullptr;
    }
    AnimatedFloatingActionButton *menu() const { return page->floatingMenu(); }
    // Puts the unfolding at a time of its run.
    void driveTo(int ms) {
        // Pausing comes first, as otherwise the running timer would move the animation on between
        // setting the time and checking the geometry. The direction is kept. A time at the end of
        // the current direction, 200 forwards or 0 backwards, finishes the run instead of leaving
        // it paused.
        menu()->animation()->pause();
        menu()->animation()->setCurrentTime(ms);
    }
    QWidget *sub(int i) const { return menu()->subButtons().at(i); }
    double opacityOf(int i) const {
        // The cast is unchecked: it relies on every sub-button carrying an opacity effect for its
        // whole life.
        return static_cast<QGraphicsOpacityEffect *>(sub(i)->graphicsEffect())->opacity();
    }
    // The widget a tap at the menu's point reaches.
    QWidget *reached(QWidget *target) const {
        // Goes through global coordinates because the target may be nested at any depth below the
        // navigator. childAt then gives the deepest visible child at that point, so a result equal
        // to the target means nothing covers it.
        const QPoint global = target->mapToGlobal(target->rect().center());
        return navigator->childAt(navigator->mapFromGlobal(global));
    }

private Q_SLOTS:
    void initTestCase() {
        // Sizes in design units depend on this, so it is set once before any widget is built.
        DesignUnits::update(QSize(324, 720));
        AppSettings settings;
        // Nothing listens there: every request fails at once.
        settings.apiBaseUrl = QStringLiteral("https://127.0.0.1:9");
        AppSettings::setCurrent(settings);
    }

    void init() {
        // The clock goes in before anything that might read the time, and cleanup takes it out
        // last.
        clock = std::make_unique<ManualClockScope>();
        clock->clock.advance(100000);
        dir = std::make_unique<QTemporaryDir>();
        // The settings file lies in a temporary directory of its own, so nothing stored by one
        // test reaches the next or the user's real settings.
        prefs = std::make_unique<Preference>(dir->filePath(QStringLiteral("prefs.ini")));
        Preference::setInstance(prefs.get());
        uiScope = std::make_unique<Scoped<ApiReplyUi>>(&ui);
        // The same test object serves all the tests, so the records of the previous one have to be
        // emptied by hand.
        conversations.clear();
        receivers.clear();
        groupChoosers.clear();
        reservations = 0;
        unreadRequests = 0;
        // Starts from a default-constructed set with just these two hooks filled in. The message
        // and address services below start from a copy of the current instance instead, so their
        // other hooks keep working.
        HomeServices h;
        h.openMessageDetail = [this](const QVariantMap &a) { conversations << a; };
        h.getUnreadCount = [this] { ++unreadRequests; };
        homeHooks = std::make_unique<Scoped<HomeServices>>(std::move(h));
        MessageServices m = MessageServices::instance();
        m.openSelectReceiver = [this](const QVariantMap &a) { receivers << a; };
        m.openMessageReserve = [this] { ++reservations; };
        messageHooks = std::make_unique<Scoped<MessageServices>>(std::move(m));
        AddressServices a = AddressServices::instance();
        a.openGroupList = [this](const QString &mode, const QString &type) {
            groupChoosers << qMakePair(mode, type);
        };
        addressHooks = std::make_unique<Scoped<AddressServices>>(std::move(a));

        screens = std::make_unique<NavigatorFixture>(QSize(324, 631), QString());
        navigator = screens->navigator.get();
        page = new PageMessage;
        navigator->push(page);
        QVERIFY(QTest::qWaitForWindowExposed(navigator));
        // Pushing the page does not give it a controller. That happens on arrival, so every test
        // starts with exactly one arrival behind it.
        QVERIFY(!page->controller());
        PageMessageController::arrive();
        QCOMPARE(page->controller(), controller());
    }
    void cleanup() {
        // The widgets go first, while the hooks, the reply UI, the preferences and the clock they
        // may still use are in place.
        screens.reset();
        navigator = nullptr;
        homeHooks.reset();
        messageHooks.reset();
        addressHooks.reset();
        // Objects handed to deleteLater() would otherwise survive until the next event loop,
        // inside the following test. They are deleted here, before the reply UI and preferences
        // are withdrawn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        uiScope.reset();
        ui.clear();
        // The global pointer is cleared before the object behind it is destroyed, so it never
        // dangles.
        Preference::setInstance(nullptr);
        prefs.reset();
        clock.reset();
    }

    void firstArrivalInitsOnce() {
        // onInit ran init: the unread count and page 1; a second arrival runs init again.
        QCOMPARE(unreadRequests, 1);
        // The generation goes up by one with every reload, so comparing it before and after counts
        // the reloads without waiting for a reply.
        const quint64 generation = controller()->list.generation();
        PageMessageController::arrive();
        QCOMPARE(unreadRequests, 2);
        QCOMPARE(controller()->list.generation(), generation + 1);
        // No rows were put in by this test, so the 100 is not the number of conversations on show.
        QCOMPARE(controller()->list.size(), 100);
    }

    // The title depends on the room type first. A personal row with a contact takes the contact's
    // name or a placeholder, one with contactSeq 0 takes the number, and the other types take a
    // group wording with the count in brackets.
    void contactName_data() {
        QTest::addColumn<MessageData>("row");
        QTest::addColumn<QString>("title");
        QTest::newRow("contact") << conversation("PERSONAL", 7, "김민준", "01023450002") << "김민준";
        QTest::newRow("contact without a name")
            << conversation("PERSONAL", 7, nullptr, "01023450002") << "알수없음";
        // The row does carry a name, but contactSeq 0 marks a stranger, so the hyphenated number
        // wins: 01099998888 becomes 010-9999-8888.
        QTest::newRow("stranger") << conversation("PERSONAL", 0, "김민준", "01099998888") << "010-9999-8888";
        QTest::newRow("stranger without a number") << conversation("PERSONAL", 0, nullptr, nullptr) << "";
        QTest::newRow("typed numbers")
            << conversation("GROUP", 0, nullptr, "01023450002", 3) << "단체문자(3)";
        QTest::newRow("address-book group")
            << conversation("CONTACT", 9, "김민준", nullptr, 3) << "그룹문자(3)";
        // An absent room type is worded like CONTACT, not like GROUP.
        QTest::newRow("no room type") << conversation(nullptr, 0, nullptr, nullptr, 12) << "그룹문자(12)";
    }
    void contactName() {
        QFETCH(MessageData, row);
        QFETCH(QString, title);
        // The function is checked on its own first, then the label in the list, so a failure shows
        // whether the text or the row widget is off.
        QCOMPARE(getContactName(row), title);
        show({row});
        QCOMPARE(textOf(this->row(1), "messageListName"), title);
    }

    // The second line of a row is a label followed by the number. The nickname comes first, then
    // the type label, then the bare number; strangers and groups have no such line at all.
    void rowTexts_data() {
        QTest::addColumn<MessageData>("row");
        QTest::addColumn<QString>("number");
        QTest::newRow("contact with nickname")
            << conversation("PERSONAL", 7, "김민준", "01023450002", 0, "엄마", "보호자1")
            << "엄마 010-2345-0002";
        // The nickname is present but empty, which counts as having none.
        QTest::newRow("contact with type label")
            << conversation("PERSONAL", 7, "김민준", "01023450002", 0, "", "보호자1")
            << "보호자1 010-2345-0002";
        QTest::newRow("contact, no labels")
            << conversation("PERSONAL", 7, "김민준", "01023450002") << "010-2345-0002";
        QTest::newRow("contact without a number") << conversation("PERSONAL", 7, "김민준", nullptr) << "";
        QTest::newRow("stranger: no second line")
            << conversation("PERSONAL", 0, nullptr, "01099998888") << "<none>";
        // Contact, name and number are all given here, so it is the room type alone that removes
        // the line.
        QTest::newRow("group: no second line")
            << conversation("GROUP", 7, "김민준", "01023450002", 3) << "<none>";
    }
    void rowTexts() {
        QFETCH(MessageData, row);
        QFETCH(QString, number);
        show({row});
        QWidget *card = this->row(1);
        // An empty expectation also means that no label is built: a contact without a number gets
        // no second line, not a blank one.
        QCOMPARE(textOf(card, "messageListNumber"), number.isEmpty() ? QStringLiteral("<none>") : number);
        QCOMPARE(textOf(card, "messageListTime"), QStringLiteral("오후 2:05"));
        QCOMPARE(textOf(card, "messageListPreview"), QStringLiteral("내일 준비물은 색연필입니다."));
        auto *preview = card->findChild<CustomText *>(QStringLiteral("messageListPreview"));
        QCOMPARE(preview->style().maxLine, 2);
        QCOMPARE(preview->style().lineHeight, 1.3);
        QCOMPARE(card->findChild<CustomIconButton *>(QStringLiteral("messageListArrow"))->imagePath(),
                 QStringLiteral("assets/images/img_message_list_arrow.png"));
        QCOMPARE(textOf(this->row(0), "messageListHeader"), QStringLiteral("2024년 03월 02일"));
    }

    void todayHeaderAndEmptyText() {
        // With the loading set to idle and no rows, the list shows its empty text. While a request
        // is running or has failed, an empty list would not mean there is nothing.
        show({});
        QVERIFY(page->listView()->emptyText()->isVisibleTo(page));
        QCOMPARE(page->listView()->emptyText()->text(), QStringLiteral("문자목록이 없습니다."));
        // The day comes from the manual clock, the same one the header is measured against, so the
        // result does not depend on the real date.
        MessageData today = conversation("PERSONAL", 0, nullptr, "01099998888");
        today.sendDate =
            clock->clock.now().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:00:00");
        show({today});
        QCOMPARE(textOf(row(0), "messageListHeader"), QStringLiteral("오늘"));
        QVERIFY(!page->listView()->emptyText()->isVisibleTo(page));
    }

    void dotFollowsUnreadBadge() {
        MessageData unread = conversation("PERSONAL", 7, "김민준", "01023450002");
        // The badge is set before the row is copied into the list; the copies share it, so the
        // widget sees the 2.
        unread.unreadBadge.set(2);
        MessageData read = conversation("PERSONAL", 0, nullptr, "01099998888");
        show({unread, read});
        // Looks the dot up again on every call, so no pointer to a row widget is held across a
        // change.
        auto dot = [this](int i) {
            return row(i)->findChild<CustomIconButton *>(QStringLiteral("messageListDot"));
        };
        QCOMPARE(dot(1)->imagePath(), QStringLiteral("assets/images/main_new.png"));
        QVERIFY(!dot(1)->isHidden());
        QVERIFY(dot(2)->isHidden());
        // The badge is shared by every copy of the row: a reload that brings it again moves the dot.
        MessageData again = controller()->list.rows()[1];
        // The list itself is not updated here. Setting the badge on a copy is enough to move the
        // dot, and the rows, at 1 and 2 under one day header, stay as they are.
        again.unreadBadge.set(0);
        QVERIFY(dot(1)->isHidden());
        again = controller()->list.rows()[2];
        again.unreadBadge.set(1);
        QVERIFY(!dot(2)->isHidden());
    }

    void tapOpensTheConversation() {
        MessageData row = conversation("PERSONAL", 7, "김민준", "01023450002", 0, "엄마", "보호자1");
        row.roomId = QStringLiteral("R-101-01023450002");
        // Has neither name nor number, and its room stays unset, to show what is handed over for
        // absent fields.
        MessageData stranger = conversation("PERSONAL", 0, nullptr, nullptr);
        show({row, stranger});
        tap(this->row(1)->findChild<CInkWell *>(QStringLiteral("messageListTap")));
        // The first conversation is left before the second row is tapped, so that tap meets the
        // list again and the two sets of arguments stay apart.
        const std::optional<QVariantMap> opened1 = leaveOpened<MessageDetail>(*navigator, page);
        tap(this->row(2)->findChild<CInkWell *>(QStringLiteral("messageListTap")));
        const std::optional<QVariantMap> opened2 = leaveOpened<MessageDetail>(*navigator, page);
        QVERIFY(opened1 && opened2);
        // The conversation's own way in: the controller's hook stays untouched.
        QVERIFY(conversations.isEmpty());
        const QVariantMap &first = *opened1;
        // The seven keys are the ones read below, so an added or dropped argument fails here.
        QCOMPARE(first.keys().size(), 7);
        QCOMPARE(first.value(QStringLiteral("messageData")).value<MessageData>().roomId, row.roomId);
        const auto opponents = first.value(QStringLiteral("opponents")).value<QList<ContactMobile>>();
        QCOMPARE(opponents.size(), 1);
        QCOMPARE(opponents[0].contactMobile, std::optional<QString>(QStringLiteral("01023450002")));
        QCOMPARE(opponents[0].contactSeq, 7);
        QCOMPARE(first.value(QStringLiteral("roomId")).toString(), QStringLiteral("R-101-01023450002"));
        QCOMPARE(first.value(QStringLiteral("contactSeq")).toLongLong(), 7);
        QCOMPARE(first.value(QStringLiteral("contactName")).toString(), QStringLiteral("김민준"));
        // The nickname is passed under this key although the row also has the type label "보호자1":
        // the same preference as in the row's second line.
        QCOMPARE(first.value(QStringLiteral("contactTypeDisplayName")).toString(), QStringLiteral("엄마"));
        QCOMPARE(first.value(QStringLiteral("opponentNumber")).toString(), QStringLiteral("01023450002"));
        // Absent texts: empty room and number, no name.
        const QVariantMap &second = *opened2;
        // Compared as a QVariant and not as text, because a missing key would also read as an
        // empty string. The key has to be there with an empty text in it.
        QCOMPARE(second.value(QStringLiteral("roomId")), QVariant(QString()));
        QVERIFY(second.value(QStringLiteral("contactName")).isNull());
        QCOMPARE(second.value(QStringLiteral("contactTypeDisplayName")).toString(), QString());
        QCOMPARE(second.value(QStringLiteral("opponentNumber")), QVariant(QString()));
    }

    // The hand-over depends on how many numbers the group has. None gives a popup and no call, one
    // gives the arguments of a single conversation, and several give the whole list with the type.
    void toMessageDetailToGroup_data() {
        QTest::addColumn<QList<ContactMobile>>("numbers");
        QTest::addColumn<QVariantMap>("arguments");
        const ContactMobile one = number("01023450002", "R-101-01023450002", 7, "김민준", "휴대폰");
        const ContactMobile bare = number(nullptr, nullptr, 8, nullptr, nullptr);
        QTest::newRow("none") << QList<ContactMobile>{} << QVariantMap{};
        QTest::newRow("one") << QList<ContactMobile>{one}
                             << QVariantMap{
                                    {QStringLiteral("roomId"), QStringLiteral("R-101-01023450002")},
                                    {QStringLiteral("contactSeq"), 7},
                                    {QStringLiteral("contactName"), QStringLiteral("김민준")},
                                    {QStringLiteral("contactTypeDisplayName"), QStringLiteral("휴대폰")},
                                    {QStringLiteral("opponentNumber"), QStringLiteral("01023450002")}};
        // Absent room and number turn into empty texts, while absent names stay null variants; the
        // test below tells the two apart.
        QTest::newRow("one without fields")
            << QList<ContactMobile>{bare}
            << QVariantMap{{QStringLiteral("roomId"), QString()},
                           {QStringLiteral("contactSeq"), 8},
                           {QStringLiteral("contactName"), QVariant()},
                           {QStringLiteral("contactTypeDisplayName"), QVariant()},
                           {QStringLiteral("opponentNumber"), QString()}};
        QTest::newRow("several") << QList<ContactMobile>{one, bare}
                                 << QVariantMap{{QStringLiteral("opponents"),
                                                 QVariant::fromValue(QList<ContactMobile>{one, bare})},
                                                {QStringLiteral("type2"), QStringLiteral("CONTACT")}};
    }
    // Calls the hook as the group chooser would. The type passed in here comes back as type2 when
    // there are several numbers and is dropped when there is one.
    void toMessageDetailToGroup() {
        QFETCH(QList<ContactMobile>, numbers);
        QFETCH(QVariantMap, arguments);
        // The group chooser's hand-over is the controller's.
        runHook(AddressServices::instance().toMessageDetailToGroup, numbers, QStringLiteral("CONTACT"));
        if (numbers.isEmpty()) {
            QVERIFY(conversations.isEmpty());
            // The popup may appear a little later, so it is polled for. Nothing was recorded, so
            // the test ends here instead of reading the first entry of an empty list.
            QTRY_VERIFY(popup());
            QCOMPARE(textOf(popup(), "popupMessage"), QStringLiteral("그룹의 인원이 없습니다."));
            QCOMPARE(popup()->options().buttonNum, 1);
            return;
        }
        QCOMPARE(conversations.size(), 1);
        const QVariantMap &got = conversations.first();
        // Keys of a QVariantMap come out sorted, so this compares the full set whatever the order
        // of insertion.
        QCOMPARE(got.keys(), arguments.keys());
        for (auto it = arguments.begin(); it != arguments.end(); ++it) {
            // The list is compared entry by entry through contactSeq, which differs between the
            // two numbers (7 and 8), so count and order are both covered.
            if (it.key() == QLatin1String("opponents")) {
                const auto list = got.value(QStringLiteral("opponents")).value<QList<ContactMobile>>();
                QCOMPARE(list.size(), numbers.size());
                for (qsizetype i = 0; i < list.size(); ++i)
                    QCOMPARE(list[i].contactSeq, numbers[i].contactSeq);
                continue;
            }
            // toString() gives empty text for an absent value and for an empty one, so the null
            // state is compared as well.
            QCOMPARE(got.value(it.key()).isNull(), it.value().isNull());
            QCOMPARE(got.value(it.key()).toString(), it.value().toString());
        }
    }

    void filterChecksReloadAndDismiss() {
        // The wait is needed because the dialog need not be up when the tap returns. Its
        // QTRY_VERIFY leaves the lambda alone, not the test.
        const auto openFilter = [this] {
            tap(page->findChild<QWidget *>(QStringLiteral("homeAppbarFilter")));
            QTRY_VERIFY(qobject_cast<FilterPopup *>(navigator->topDialog()));
        };
        // Collects the file name of each row's check image in row order. section with -1 takes
        // what follows the last slash, so a path ending in "/img_check.png" gives "img_check.png".
        const auto checks = [this] {
            QStringList images;
            for (auto *check : navigator->topDialog()->findChildren<CustomIconButton *>(
                     QStringLiteral("messageFilterCheck")))
                images << check->imagePath().section(u'/', -1);
            return images;
        };
        openFilter();
        QCOMPARE(textOf(navigator->topDialog(), "messageFilterTitle"), QStringLiteral("문자필터"));
        // 20 units from the window's sides.
        QTRY_COMPARE(navigator->topDialog()->width(), navigator->width() - 2 * DesignUnits::w(20));
        QStringList labels;
        for (auto *label :
             navigator->topDialog()->findChildren<CustomText *>(QStringLiteral("messageFilterLabel")))
            labels << label->text();
        QCOMPARE(labels, (QStringList{QStringLiteral("모든문자"), QStringLiteral("미확인 문자")}));
        // No filter has been chosen yet, so the first row, all messages, is the checked one.
        QCOMPARE(checks(),
                 (QStringList{QStringLiteral("img_check.png"), QStringLiteral("img_check_default.png")}));

        // Every row, the chosen one too, sets the filter, reloads page 1 and closes.
        const struct {
            // Row 0 stands for all messages and row 1 for the unread ones.
            int row;
            // The filter expected in the controller afterwards. The table holds both repeats, N
            // after N and empty after empty, so tapping the row that is already chosen is covered
            // too.
            const char *readType;
        } taps[] = {{1, "N"}, {1, "N"}, {0, ""}, {0, ""}, {1, "N"}};
        for (const auto &t : taps) {
            // On the first pass the dialog opened above is still there; every later pass finds it
            // closed by the tap before.
            if (!navigator->topDialog())
                openFilter();
            const quint64 generation = controller()->list.generation();
            tap(navigator->topDialog()->findChild<CInkWell *>(
                QStringLiteral("messageFilterRow%1").arg(t.row)));
            QCOMPARE(controller()->readType(), QString::fromLatin1(t.readType));
            // Exactly one reload per tap, even when the filter keeps its value.
            QCOMPARE(controller()->list.generation(), generation + 1);
            QTRY_COMPARE(navigator->dialogCount(), 0);
        }
        openFilter();
        // The loop ended on row 1, and the dialog built anew takes its checks from the controller,
        // so the second row is now the checked one.
        QCOMPARE(checks(),
                 (QStringList{QStringLiteral("img_check_default.png"), QStringLiteral("img_check.png")}));

        // A dismiss changes nothing.
        const quint64 generation = controller()->list.generation();
        // Closes the dialog without touching a row, as a dismiss does.
        navigator->dialogOf(navigator->topDialog()).close();
        QTRY_COMPARE(navigator->dialogCount(), 0);
        QCOMPARE(controller()->readType(), QStringLiteral("N"));
        QCOMPARE(controller()->list.generation(), generation);
        // init keeps the filter.
        controller()->init();
        QCOMPARE(controller()->readType(), QStringLiteral("N"));
    }

    void menuClosedAtCreation() {
        QVERIFY(!menu()->isOpened());
        QCOMPARE(menu()->progress(), 0.0);
        QCOMPARE(menu()->mainButton()->toolTip(), QStringLiteral("문자보내기"));
        QCOMPARE(menu()->mainButton()->color(), QColor(0xFF1DC9A0));
        QCOMPARE(menu()->mainButton()->size(), QSize(56, 56));
        QStringList labels;
        for (QWidget *button : menu()->subButtons()) {
            auto *fab = qobject_cast<CustomFloatingActionButton *>(button);
            labels << fab->label()->text();
            QCOMPARE(fab->button()->toolTip(), fab->label()->text());
            // Its circle, at the row's right end, lies behind the main button.
            const QRect circle(button->geometry().right() - 55, button->y(), 56, 56);
            // QRect::right() is x + width − 1, so a 56 wide circle ending there starts at right −
            // 55. Equality means the closed menu stacks the three circles exactly behind the main
            // button.
            QCOMPARE(circle, menu()->mainButton()->geometry());
            // The label was appended just above, so size − 1 is the index of the current button: 0
            // for the first.
            QCOMPARE(opacityOf(int(labels.size() - 1)), 0.0);
            QVERIFY(!button->isVisible());
            // Out of reach: a tap there meets the main button.
            QCOMPARE(navigator->childAt(menu()->mapTo(navigator, circle.center())), menu()->mainButton());
        }
        QCOMPARE(labels, (QStringList{QStringLiteral("1:1/단체문자"), QStringLiteral("그룹문자"),
                                      QStringLiteral("예약문자")}));
        // Beside the main button the list takes the taps.
        const QPoint left = menu()->mainButton()->mapTo(navigator, QPoint(-10, 28));
        // The point lies 10 pixels left of the main button, at half its height of 56. It must hit
        // neither the menu nor a child of it, or the closed menu would swallow taps meant for the
        // list.
        QVERIFY(!menu()->isAncestorOf(navigator->childAt(left)) && navigator->childAt(left) != menu());
        // The bottom right of the tab, 16 pixels in.
        QCOMPARE(menu()->geometry().right(), page->width() - 1 - PageMessage::menuMargin);
        QCOMPARE(menu()->geometry().bottom(), page->height() - 1 - PageMessage::menuMargin);
    }

    // The run lasts 200 ms and the shift takes up its first three quarters: it goes from 56 to −5
    // by 150 ms and holds there while the opacity goes on rising to 1.
    void menuAtDrivenTimes_data() {
        QTest::addColumn<int>("ms");
        QTest::addColumn<double>("shift");
        QTest::newRow("0") << 0 << 56.0;
        // 112 of 200 ms is 0.56, about 75 % of the 0.75 that the shift takes. The expected shift
        // comes from the function itself, so this row checks where the buttons are placed;
        // easeOutShift checks the curve.
        QTest::newRow("75 % of the shift run") << 112 << AnimatedFloatingActionButton::translateButton(0.56);
        QTest::newRow("end of the shift") << 150 << -5.0;
        QTest::newRow("held") << 180 << -5.0;
        QTest::newRow("open") << 200 << -5.0;
    }
    void menuAtDrivenTimes() {
        QFETCH(int, ms);
        QFETCH(double, shift);
        const QRect main = menu()->mainButton()->geometry();
        tapCentre(menu()->mainButton());
        QVERIFY(menu()->isOpened());
        QCOMPARE(menu()->animation()->state(), QAbstractAnimation::Running);
        // The tap has started a real run, which is stopped at the wanted time so that the checks
        // below do not depend on the speed of the machine.
        driveTo(ms);
        const double t = ms / 200.0;
        QCOMPARE(menu()->progress(), t);
        QCOMPARE(AnimatedFloatingActionButton::translateButton(t), shift);
        for (int i = 0; i < 3; ++i) {
            // The natural place is (3 − i) rows above the main button.
            const int natural = main.top() - 56 * (3 - i);
            // The shift is multiplied by the button's distance in rows. At 56 it cancels the
            // natural offset and all three lie on the main button. At −5 they stand 183, 122 and
            // 61 pixels above it, which leaves gaps of 5 between buttons 56 high.
            QCOMPARE(sub(i)->y(), natural + int(std::lround(shift * (3 - i))));
            QCOMPARE(opacityOf(i), t);
            // At 0 the buttons are hidden, not just transparent; from the first step on they are
            // visible.
            QCOMPARE(sub(i)->isVisible(), ms > 0);
        }
        QCOMPARE(menu()->mainButton()->geometry(), main);
        // Only the fully open menu is tested for reach: each circle has to be the topmost widget
        // at its own centre.
        if (ms == 200)
            for (int i = 0; i < 3; ++i) {
                auto *circle = qobject_cast<CustomFloatingActionButton *>(sub(i))->button();
                QCOMPARE(reached(circle), circle);
            }
    }

    void easeOutShift() {
        // Monotonic from 56 to −5, faster at the start.
        double previous = 57;
        // The starting value of 57 lies above the first result, 56, so the strict comparison holds
        // from the first sample. The loop stops at 150 ms because the shift stays constant after
        // that.
        for (int ms = 0; ms <= 150; ms += 10) {
            const double v = AnimatedFloatingActionButton::translateButton(ms / 200.0);
            QVERIFY2(v < previous, qPrintable(QString::number(ms)));
            previous = v;
        }
        // A quarter of the shift run is 0.75 / 4 = 0.1875 of the whole. At even speed it would
        // cover 61 / 4 = 15.25 pixels, so more than that shows the fast start.
        const double quarter = AnimatedFloatingActionButton::translateButton(0.75 / 4);
        QVERIFY(56 - quarter > (56 + 5) / 4.0);
        QCOMPARE(AnimatedFloatingActionButton::animateIcon(0.5), 0.5);
        // Half way through, the colour is the same as the closed menu's.
        QCOMPARE(AnimatedFloatingActionButton::buttonColor(0.5), QColor(0xFF1DC9A0));
    }

    void tapMidRunReverses() {
        tapCentre(menu()->mainButton());
        // The run is now paused half way, and the next tap has to turn it round from here instead
        // of jumping to an end.
        driveTo(100);
        tapCentre(menu()->mainButton());
        QVERIFY(!menu()->isOpened());
        QCOMPARE(menu()->animation()->direction(), QAbstractAnimation::Backward);
        QCOMPARE(menu()->animation()->state(), QAbstractAnimation::Running);
        // From where it was, backwards.
        QVERIFY(menu()->animation()->currentTime() <= 100);
        // 50 of 200 ms gives an opacity of 0.25, the same mapping as on the way out.
        driveTo(50);
        QCOMPARE(opacityOf(0), 0.25);
        // Time 0 is the end of a backward run, so the animation finishes here and the buttons are
        // hidden again.
        driveTo(0);
        QVERIFY(!sub(0)->isVisible());
        // And forwards again from there.
        tapCentre(menu()->mainButton());
        QVERIFY(menu()->isOpened());
        QCOMPARE(menu()->animation()->direction(), QAbstractAnimation::Forward);
    }

    void actionsAndInertLabels() {
        tapCentre(menu()->mainButton());
        driveTo(200);
        const auto fab = [this](int i) { return qobject_cast<CustomFloatingActionButton *>(sub(i)); };
        // The labels are tapped first, while the records are still empty, so any entry found after
        // the loop can only come from a label.
        for (int i = 0; i < 3; ++i)
            tapCentre(fab(i)->label());
        QVERIFY(receivers.isEmpty());
        QVERIFY(groupChoosers.isEmpty());
        QCOMPARE(reservations, 0);

        tapCentre(fab(0)->button());
        // Compares the whole record: exactly one call, and it carries no arguments.
        QCOMPARE(receivers, QList<QVariantMap>{QVariantMap()});
        tapCentre(fab(1)->button());
        QCOMPARE(groupChoosers,
                 (QList<QPair<QString, QString>>{{QStringLiteral("message"), QStringLiteral("CONTACT")}}));
        tapCentre(fab(2)->button());
        QCOMPARE(reservations, 1);
        // The menu stays as it was.
        QVERIFY(menu()->isOpened());
        QCOMPARE(menu()->progress(), 1.0);
        QVERIFY(conversations.isEmpty());
    }

    void headerButtons() {
        tap(page->findChild<QWidget *>(QStringLiteral("homeAppbarSearch")));
        // The result is an optional, so this fails both when no search screen opened and when it
        // was given arguments.
        QCOMPARE(leaveOpened<Search>(*navigator, page), std::optional(QVariantMap()));
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("homeAppbarFilter")));
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("homeAppbarPlus")));
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("homeAppbarRecord")));
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("homeAppbarMore")));
    }
};

QTEST_MAIN(TstMessageList)
#include "tst_message_list.moc"
