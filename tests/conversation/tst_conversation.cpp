// The conversation screen offscreen: the row rules, the title and subtitle, the more menu, the
// contact forms it opens, the bubbles' times, tiles, links and copy, and the pinch zoom.
#include "message_screen_fixture.h"
#include "recording_api_reply_ui.h"
#include "scoped.h"

#include "bubble_text_lines.h"
#include "conversation_rows.h"
#include "core/get.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "native_pinch.h"
#include "network/api/api_reply_ui.h"
#include "ui/address/address_services.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/link_opener.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/dialog/common_popup.h"
#include "ui/mainpage/home_services.h"
#include "ui/message/capture_appbar.h"
#include "ui/message/message_detail.h"
#include "ui/message/message_detail_controller.h"
#include "ui/message/message_detail_list_item.h"
#include "ui/message/message_detail_pinch.h"
#include "ui/message/message_services.h"
#include "util/app_settings.h"
#include "util/preference.h"
#include "util/widgets/link_in_text.h"
#include "util/widgets/navigation_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

using marvik::data::ContactMobile;
using marvik::data::MessageData;
using marvik::data::MessageImageList;
namespace ViewType = marvik::data::ViewType;

namespace {

// A message cut down to the two values the row rules turn on: its number and its send time as
// text.
struct Msg {
    qint64 seq;
    QString sendDate;
};

// The send time is kept as raw text, so a case may pass something that is no date at all. Room,
// direction and content follow a fixed pattern: a received message in R-1 whose text holds its own
// number.
MessageData message(qint64 seq, const QString &sendDate,
                    const QString &roomType = QStringLiteral("PERSONAL")) {
    MessageData m;
    m.messageSeq = seq;
    m.sendDate = sendDate;
    m.roomId = QStringLiteral("R-1");
    m.messageRoomType = roomType;
    m.sendType = QStringLiteral("RECV");
    m.messageContent = QStringLiteral("m%1").arg(seq);
    return m;
}

// Keeps the order it is given. The cases write their messages newest first, and the expected rows
// rely on that.
QList<MessageData> page(const QList<Msg> &messages) {
    QList<MessageData> rows;
    for (const Msg &m : messages)
        rows << message(m.seq, m.sendDate);
    return rows;
}

// An empty name or label is left unset instead of being stored as empty text. That is how a case
// describes an opponent who is no contact, or a contact without a label.
ContactMobile opponent(qint64 contactSeq, const QString &name, const QString &label, const QString &number) {
    ContactMobile c;
    c.contactSeq = contactSeq;
    if (!name.isEmpty())
        c.contactName = name;
    if (!label.isEmpty())
        c.contactTypeDisplayName = label;
    c.contactMobile = number;
    return c;
}

// Notes each address it is handed instead of opening it. setCurrent takes a plain pointer, so a
// test has to take it back before this object goes out of scope.
class RecordingOpener : public LinkOpener {
public:
    void open(const QUrl &url) override { opened << url.toString(); }
    QStringList opened;
};

// Asks for visibility relative to the menu, so a hidden widget further up does not make the
// entries count as hidden. The names come in the order findChildren returns them, and the menu
// cases compare that order too.
QStringList visibleEntries(QWidget *menu) {
    QStringList names;
    for (auto *entry : menu->findChildren<CInkWell *>())
        if (entry->objectName().startsWith(QStringLiteral("messageMenu")) && entry->isVisibleTo(menu))
            names << entry->objectName();
    return names;
}

} // namespace

// The tests share one fixture, rebuilt for every data row. Some go through a whole screen on the
// fixture's navigator; others call MessageDetailController or messageDetailListItem directly, with
// no page around them, and look at the rows or widgets that come back. Steps that lead out of the
// conversation, such as a call or the recipients view, end up in the fixture's lists, where the
// tests read the arguments they were given.
class TstConversation : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<MessageScreenFixture> f;

    // Goes through the static open and then takes whatever page is on top, so the result is null
    // if that is no conversation. Processing events once lets the page's posted work run before a
    // test reads its labels.
    MessageDetail *openScreen(const QVariantMap &arguments) {
        MessageDetail::open(arguments);
        auto *screen = qobject_cast<MessageDetail *>(f->navigator->topPage());
        if (screen)
            QCoreApplication::processEvents();
        return screen;
    }
    static QString titleOf(MessageDetail *screen) {
        return screen->findChild<CustomText *>(QStringLiteral("messageDetailTitle"))->text();
    }
    // Gives the widget and not its text, because a test asks for its visibility as well.
    static CustomText *subTitleOf(MessageDetail *screen) {
        return screen->findChild<CustomText *>(QStringLiteral("messageDetailSubTitle"));
    }
    // Reads the fixture's settings file itself, without going through Preference. A missing key
    // and an empty value both come back as an empty string, so a test that has to tell them apart
    // must ask contains.
    QString stored(const char *key) const {
        return QSettings(f->dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat)
            .value(key)
            .toString();
    }
    // Clicks the real button, so the app bar's wiring is covered too. The menu is looked up under
    // the overlay, and the result is null if none was put there.
    QWidget *openMenu(MessageDetail *screen) {
        auto *more = screen->appbar()->findChild<QAbstractButton *>(QStringLiteral("appbarMoreMenu"));
        more->click();
        QCoreApplication::processEvents();
        return screen->menuController()->overlay()->findChild<QWidget *>(QStringLiteral("messageDetailMenu"));
    }

private Q_SLOTS:
    void initTestCase() { DesignUnits::update(QSize(324, 720)); }
    void init() { f = std::make_unique<MessageScreenFixture>(); }
    void cleanup() { f.reset(); }

    // Pages as the server sends them (newest first) turned into rows and merged page after page.
    void rowRules_data() {
        QTest::addColumn<QList<QList<MessageData>>>("pages");
        // One number for each page: the message the read marker should follow, 0 for no marker, or
        // -1 to have the page merged as page 1 again.
        QTest::addColumn<QList<qint64>>("unread");
        QTest::addColumn<QString>("rows");
        const QString d15 = QStringLiteral("2024-03-15 10:00:00"),
                      d14 = QStringLiteral("2024-03-14 09:00:00"),
                      d13 = QStringLiteral("2024-03-13 08:00:00");
        // Rows run from newest to oldest, and a day row follows the oldest message of its day.
        // Three messages of one day therefore give 3 2 1 and then a single day row.
        QTest::newRow("one day") << QList<QList<MessageData>>{page({{3, d15}, {2, d15}, {1, d15}})}
                                 << QList<qint64>{0} << QStringLiteral("3 2 1 d:20240315");
        QTest::newRow("two days") << QList<QList<MessageData>>{page({{4, d15}, {3, d15}, {2, d14}, {1, d14}})}
                                  << QList<qint64>{0} << QStringLiteral("4 3 d:20240315 2 1 d:20240314");
        QTest::newRow("three days, one each")
            << QList<QList<MessageData>>{page({{3, d15}, {2, d14}, {1, d13}})} << QList<qint64>{0}
            << QStringLiteral("3 d:20240315 2 d:20240314 1 d:20240313");
        // The marker goes right behind the message with the given number: 3 out of 5, 4, 3, 2
        // gives 5 4 3, the marker, then 2. It does not split the day, which still ends in one day
        // row.
        QTest::newRow("marker on the third newest")
            << QList<QList<MessageData>>{page({{5, d15}, {4, d15}, {3, d15}, {2, d15}})} << QList<qint64>{3}
            << QStringLiteral("5 4 3 read 2 d:20240315");
        // Message 5 is the newest, so there is nothing newer for the marker to divide from what
        // was read, and none is made.
        QTest::newRow("marker never on the newest") << QList<QList<MessageData>>{page({{5, d15}, {4, d15}})}
                                                    << QList<qint64>{5} << QStringLiteral("5 4 d:20240315");
        // The page has no message 9, so the marker is dropped rather than put in some other place.
        QTest::newRow("marker seq not on the page") << QList<QList<MessageData>>{page({{5, d15}, {4, d15}})}
                                                    << QList<qint64>{9} << QStringLiteral("5 4 d:20240315");
        // The day row between 5 and 4 moves the later rows down by one. The marker must still land
        // behind message 4 itself: 5, day, 4, marker, 3, day.
        QTest::newRow("marker after a day row counts its place")
            << QList<QList<MessageData>>{page({{5, d15}, {4, d14}, {3, d14}})} << QList<qint64>{4}
            << QStringLiteral("5 d:20240315 4 read 3 d:20240314");
        // On the oldest message the marker still comes before the day row that closes the page.
        QTest::newRow("marker on the oldest") << QList<QList<MessageData>>{page({{5, d15}, {4, d15}})}
                                              << QList<qint64>{4} << QStringLiteral("5 4 read d:20240315");
        // Page 1 ends with a day row although page 2 goes on with the same day. The merge keeps
        // that row and adds another after message 4, so the day appears twice around the seam.
        QTest::newRow("page 2 of the same day at the seam")
            << QList<QList<MessageData>>{page({{6, d15}, {5, d15}}), page({{4, d15}, {3, d14}})}
            << QList<qint64>{0, 0} << QStringLiteral("6 5 d:20240315 4 d:20240315 3 d:20240314");
        // The second page is empty and carries -1, so it is merged as page 1 again: the earlier
        // rows go and nothing takes their place.
        QTest::newRow("empty first page empties")
            << QList<QList<MessageData>>{page({{6, d15}}), {}} << QList<qint64>{0, -1} << QString();
        // Merged as a later page, an empty one leaves the rows collected so far as they are.
        QTest::newRow("empty later page keeps")
            << QList<QList<MessageData>>{page({{6, d15}}), page({{5, d14}}), {}} << QList<qint64>{0, 0, 0}
            << QStringLiteral("6 d:20240315 5 d:20240314");
        // A text that is no date and a missing date count as the same day, so 3 and 2 share one
        // day row. Its token is a bare "d:", which needs an empty date in that row; a kept "later"
        // would read "d:later".
        QTest::newRow("unreadable dates are one day")
            << QList<QList<MessageData>>{page({{3, QStringLiteral("later")}, {2, QString()}, {1, d15}})}
            << QList<qint64>{0} << QStringLiteral("3 2 d: 1 d:20240315");
    }
    void rowRules() {
        QFETCH(QList<QList<MessageData>>, pages);
        QFETCH(QList<qint64>, unread);
        QFETCH(QString, rows);
        MessageDetailController controller;
        QList<MessageData> list;
        // One list is carried through all the pages, so each merge works on what the earlier ones
        // left behind.
        for (qsizetype p = 0; p < pages.size(); ++p) {
            // -1: page 1 again (a reload).
            const bool first = p == 0 || unread[p] < 0;
            // An empty page does not go through pageRows but is handed to mergePage as no value at
            // all. In these cases -1 comes only with an empty page, so pageRows does not get to
            // see it as a message number.
            const auto made = pages[p].isEmpty() ? std::optional<QList<MessageData>>()
                                                 : MessageDetailController::pageRows(pages[p], unread[p]);
            controller.mergePage(list, made, first);
        }
        QCOMPARE(rowTokens(list), rows);
        // rowIndex has to equal the place in the merged list, with day rows and the marker
        // counted. A later page must therefore carry the numbering on and not start again at 0.
        for (qsizetype i = 0; i < list.size(); ++i)
            QCOMPARE(list[i].rowIndex, i);
        for (const MessageData &row : list)
            if (row.viewType == ViewType::read)
                QCOMPARE(row.messageContent.value_or(QString()), MessageDetailController::readMarkerText);
    }

    // The header's title and subtitle by the opener's arguments, and as page 1 changes the room type.
    void titleAndSubtitle_data() {
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<QString>("roomTypeOfPage1");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subTitle");
        QTest::addColumn<QString>("titleAfterPage1");
        const ContactMobile mother =
            opponent(401, QStringLiteral("김민준"), QStringLiteral("어머니"), QStringLiteral("01023450002"));
        const ContactMobile stranger = opponent(0, QString(), QString(), QStringLiteral("01099998888"));
        const ContactMobile noLabel =
            opponent(403, QStringLiteral("박지훈"), QString(), QStringLiteral("01034560001"));
        // The record has three receivers while the cases using it pass one opponent. That
        // difference shows which of the two the title has counted.
        MessageData groupRow;
        groupRow.contactSeq = 401;
        groupRow.messageRoomType = QStringLiteral("GROUP");
        groupRow.groupId = QStringLiteral("G-1");
        groupRow.recvInfoLst = QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        // The QVariant has to hold exactly this list type, because reading an unrelated type out
        // of a QVariant yields an empty default.
        const auto list = [](std::initializer_list<ContactMobile> l) {
            return QVariant::fromValue(QList<ContactMobile>(l));
        };

        // With no opponents list, the name and number given beside the room do not reach the
        // title, which shows the text for an unknown person, and the subtitle stays empty.
        QTest::newRow("room alone")
            << QVariantMap{{QStringLiteral("roomId"), QStringLiteral("R-1")},
                           {QStringLiteral("contactSeq"), 401},
                           {QStringLiteral("contactName"), QStringLiteral("김민준")},
                           {QStringLiteral("contactTypeDisplayName"), QStringLiteral("어머니")},
                           {QStringLiteral("opponentNumber"), QStringLiteral("01023450002")}}
            << "PERSONAL"
            << "알수없음"
            << ""
            << "알수없음";
        QTest::newRow("contact of a personal row")
            << QVariantMap{{QStringLiteral("roomId"), QStringLiteral("R-1")},
                           {QStringLiteral("opponents"), list({mother})},
                           {QStringLiteral("contactSeq"), 401}}
            << "PERSONAL"
            << "김민준"
            << "어머니 010-2345-0002"
            << "김민준";
        // With no label, the subtitle is the formatted number alone, without a space in front.
        QTest::newRow("contact without a label")
            << QVariantMap{{QStringLiteral("opponents"), list({noLabel})},
                           {QStringLiteral("contactSeq"), 403}}
            << ""
            << "박지훈"
            << "010-3456-0001"
            << "박지훈";
        // With no name, the number itself becomes the title. The subtitle is then empty, so the
        // number is not shown twice.
        QTest::newRow("a number that is no contact")
            << QVariantMap{{QStringLiteral("opponents"), list({stranger})}} << ""
            << "010-9999-8888"
            << ""
            << "010-9999-8888";
        // The word before the count follows the kind of conversation: type2 CONTACT gives 그룹문자,
        // while the next case, which has no type2, gives 단체문자.
        QTest::newRow("three for a group")
            << QVariantMap{{QStringLiteral("opponents"), list({mother, stranger, noLabel})},
                           {QStringLiteral("type2"), QStringLiteral("CONTACT")}}
            << ""
            << "그룹문자(3)"
            << ""
            << "그룹문자(3)";
        QTest::newRow("two typed numbers")
            << QVariantMap{{QStringLiteral("opponents"), list({mother, stranger})}} << ""
            << "단체문자(2)"
            << ""
            << "단체문자(2)";
        // Before page 1 the single opponent reads as a person. Once page 1 says GROUP, the title
        // counts the three receivers of the record instead of the one opponent.
        QTest::newRow("group row before and after page 1")
            << QVariantMap{{QStringLiteral("roomId"), QStringLiteral("R-1")},
                           {QStringLiteral("opponents"), list({mother})},
                           {QStringLiteral("messageData"), QVariant::fromValue(groupRow)}}
            << "GROUP"
            << "김민준"
            << "어머니 010-2345-0002"
            << "단체문자(3)";
        QTest::newRow("address-book group row after page 1")
            << QVariantMap{{QStringLiteral("roomId"), QStringLiteral("R-1")},
                           {QStringLiteral("opponents"), list({mother})},
                           {QStringLiteral("messageData"), QVariant::fromValue(groupRow)}}
            << "CONTACT"
            << "김민준"
            << "어머니 010-2345-0002"
            << "그룹문자(3)";
    }
    void titleAndSubtitle() {
        QFETCH(QVariantMap, arguments);
        QFETCH(QString, roomTypeOfPage1);
        QFETCH(QString, title);
        QFETCH(QString, subTitle);
        QFETCH(QString, titleAfterPage1);
        MessageDetail *screen = openScreen(arguments);
        QVERIFY(screen);
        MessageDetailController *c = screen->controller();
        QCOMPARE(titleOf(screen), title);
        QCOMPARE(c->getSubTitle(), subTitle);
        // The widget shows under three conditions at once: there is text, a contact stands behind
        // the conversation, and it is no group.
        QCOMPARE(subTitleOf(screen)->isVisibleTo(screen),
                 !subTitle.isEmpty() && c->contactSeq() != 0 && !c->isGroup());
        if (!subTitle.isEmpty())
            QCOMPARE(subTitleOf(screen)->text(), subTitle);
        // Page 1 is merged by hand instead of being fetched; one message carrying the room type is
        // enough to change the title. A case with an empty type skips this step and expects the
        // title to stay.
        if (!roomTypeOfPage1.isEmpty()) {
            QList<MessageData> rows;
            MessageData newest = message(9, QStringLiteral("2024-03-15 10:00:00"), roomTypeOfPage1);
            // Keeps the contact the same, so that a new title can come only from the room type and
            // the record.
            newest.contactSeq = c->contactSeq();
            c->mergePage(rows, MessageDetailController::pageRows({newest}, 0), true);
        }
        QCOMPARE(titleOf(screen), titleAfterPage1);
    }

    void openingReadsItsArguments() {
        MessageData summary;
        summary.contactSeq = 405;
        summary.contactName = QStringLiteral("정하은");
        summary.contactTypeDisplayName = QStringLiteral("본인");
        const QList<ContactMobile> one{opponent(0, QString(), QString(), QStringLiteral("01011112222"))};
        // Several arguments compete here. contactSeq says 7 while the record says 405, and the
        // record has to win. With one opponent and no type2 the room is PERSONAL, and the groupId
        // does not turn it into a group.
        MessageDetail *screen = openScreen({{QStringLiteral("roomId"), QStringLiteral("")},
                                            {QStringLiteral("opponents"), QVariant::fromValue(one)},
                                            {QStringLiteral("contactSeq"), 7},
                                            {QStringLiteral("messageData"), QVariant::fromValue(summary)},
                                            {QStringLiteral("opponentNumber"), QStringLiteral("01011112222")},
                                            {QStringLiteral("groupId"), QStringLiteral("ignored")}});
        MessageDetailController *c = screen->controller();
        QCOMPARE(c->messageRoomType(), QStringLiteral("PERSONAL"));
        QVERIFY(!c->isGroup());
        QCOMPARE(c->contactSeq(), qint64(405));
        QCOMPARE(c->contactName(), QStringLiteral("정하은"));
        // Asked before the value, because stored gives the same empty text for a missing key. The
        // two checks together show that the empty room was really written.
        QVERIFY(QSettings(f->dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat)
                    .contains("current_room_id"));
        QCOMPARE(stored("current_room_id"), QString());
        // An empty room asks nothing.
        QCOMPARE(c->messageList.generation(), quint64(0));
        QCOMPARE(c->fontSize(), Preference::kDefaultFontSizeUnits);

        // A second opening removes the first controller.
        const QPointer<MessageDetailController> first = c;
        MessageDetail *second = openScreen({{QStringLiteral("type2"), QStringLiteral("CONTACT")},
                                            {QStringLiteral("opponents"), QVariant::fromValue(one + one)}});
        // A QPointer turns null when its object is deleted. The check polls, because the first
        // controller may go only after the event loop has run.
        QTRY_VERIFY(!first);
        QCOMPARE(second->controller()->messageRoomType(), QStringLiteral("CONTACT"));
        QVERIFY(second->controller()->isGroup());
        QVERIFY(!second->controller()->showAddContact());
    }

    // The entries of the more menu by room type and showAddContact, following changes at once.
    void menuEntries_data() {
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<QString>("roomType");
        QTest::addColumn<QStringList>("entries");
        const QList<ContactMobile> one{opponent(0, QString(), QString(), QStringLiteral("01011112222"))};
        const QString call = QStringLiteral("messageMenuCall"),
                      select = QStringLiteral("messageMenuSelectReceiver"),
                      view = QStringLiteral("messageMenuReceivers"),
                      add = QStringLiteral("messageMenuAddContact"),
                      capture = QStringLiteral("messageMenuCapture");
        // Taken together, the cases give a rule for each entry. Calling needs PERSONAL, choosing
        // receivers is there unless the type is CONTACT, viewing them unless it is PERSONAL, and
        // capture is in each case. Adding a contact depends on the arguments instead: it shows for
        // a bare number, but not for a known contactSeq or when an opponents list is given.
        QTest::newRow("personal, not a contact")
            << QVariantMap{{QStringLiteral("opponentNumber"), QStringLiteral("01011112222")}} << "PERSONAL"
            << QStringList{call, select, add, capture};
        QTest::newRow("personal, a contact") << QVariantMap{{QStringLiteral("contactSeq"), 401}} << "PERSONAL"
                                             << QStringList{call, select, capture};
        QTest::newRow("personal with a list")
            << QVariantMap{{QStringLiteral("opponents"), QVariant::fromValue(one)}} << "PERSONAL"
            << QStringList{call, select, capture};
        // An empty type is neither PERSONAL nor CONTACT, so both receiver entries show while the
        // call entry does not.
        QTest::newRow("no room type yet")
            << QVariantMap{{QStringLiteral("opponentNumber"), QStringLiteral("01011112222")}} << ""
            << QStringList{select, view, add, capture};
        QTest::newRow("address-book group")
            << QVariantMap{{QStringLiteral("opponents"), QVariant::fromValue(one)}} << "CONTACT"
            << QStringList{view, capture};
        QTest::newRow("typed numbers") << QVariantMap{{QStringLiteral("opponents"), QVariant::fromValue(one)}}
                                       << "GROUP" << QStringList{select, view, capture};
    }
    void menuEntries() {
        QFETCH(QVariantMap, arguments);
        QFETCH(QString, roomType);
        QFETCH(QStringList, entries);
        MessageDetail *screen = openScreen(arguments);
        // The menu follows the room type a reply sets.
        screen->controller()->messageRoomType.set(QStringLiteral("SOMETHING"));
        // The value set just before is none of the types in the cases, so this is a real change
        // even where the opening had already chosen the same type.
        screen->controller()->messageRoomType.set(roomType);
        QWidget *menu = openMenu(screen);
        QVERIFY(menu);
        QCOMPARE(visibleEntries(menu), entries);
    }

    // The menu drops from its button, inside the window, and leaves the rest of the screen as it was.
    void menuDropsBelowItsButtonWithoutDimming() {
        MessageDetail *screen = openScreen({{QStringLiteral("opponentNumber"), QStringLiteral("01011112222")},
                                            {QStringLiteral("type2"), QStringLiteral("PERSONAL")}});
        QWidget *window = f->navigator.get();
        // The menu takes the focus: a blinking cursor in the input would change pixels of its own.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        // Has to be taken before the menu opens, as the later picture is compared with it pixel by
        // pixel.
        const QImage before = window->grab().toImage();
        auto *more = screen->appbar()->findChild<QAbstractButton *>(QStringLiteral("appbarMoreMenu"));
        QWidget *menu = openMenu(screen);
        QVERIFY(menu);
        const QRect button(more->mapTo(window, QPoint(0, 0)), more->size());
        const QRect placed(menu->mapTo(window, QPoint(0, 0)), menu->size());
        // QRect::bottom is the last pixel row inside the button, so one more is the first row
        // below it. A button with top 10 and height 30 has its bottom at 39, and the menu must
        // start at 40.
        QCOMPARE(placed.top(), button.bottom() + 1);
        QCOMPARE(placed.right(), button.right());
        QVERIFY(window->rect().contains(placed));
        QCOMPARE(placed.width(), DesignUnits::w(150));

        const QImage after = window->grab().toImage();
        // Beyond the menu and its shadow every pixel is unchanged.
        const QRect touched =
            placed.adjusted(-DesignUnits::w(20), -DesignUnits::h(20), DesignUnits::w(20), DesignUnits::h(20));
        // Every second pixel in both directions is compared, a quarter of the window. A dimming
        // layer would change pixels all over, so this is enough to notice one and costs less time.
        int changed = 0;
        for (int y = 0; y < after.height(); y += 2)
            for (int x = 0; x < after.width(); x += 2)
                if (!touched.contains(x, y) && after.pixel(x, y) != before.pixel(x, y))
                    ++changed;
        QCOMPARE(changed, 0);

        // A click beside the menu still closes it.
        QTest::mouseClick(screen->menuController()->overlay(), Qt::LeftButton, {},
                          QPoint(DesignUnits::w(20), window->height() / 2));
        // Asked without processing events first, so the click itself has to have closed the menu.
        QVERIFY(!screen->menuController()->isShowing());
    }

    void menuActions() {
        const QList<ContactMobile> two{
            opponent(401, QStringLiteral("김민준"), QString(), QStringLiteral("01023450002")),
            opponent(0, QString(), QString(), QStringLiteral("01011112222"))};
        MessageDetail *screen = openScreen({{QStringLiteral("opponentNumber"), QStringLiteral("01023450002")},
                                            {QStringLiteral("type2"), QStringLiteral("PERSONAL")}});
        // Captures screen by reference, so once screen is set to another conversation further
        // down, the same lambda works on that one. It opens the menu anew for each entry, because
        // the entry before has closed it.
        const auto tapEntry = [&](const QString &name) {
            QWidget *menu = openMenu(screen);
            QVERIFY(menu);
            auto *entry = menu->findChild<CInkWell *>(name);
            QVERIFY(entry);
            entry->tap();
            QCoreApplication::processEvents();
            // Every entry hides the menu first.
            QVERIFY(!screen->menuController()->isShowing());
        };
        tapEntry(QStringLiteral("messageMenuCall"));
        QCOMPARE(f->calls, QStringList{QStringLiteral("01023450002")});
        QTest::qWait(350);
        tapEntry(QStringLiteral("messageMenuSelectReceiver"));
        QCOMPARE(f->selectReceivers.size(), 1);
        // A conversation opened by a bare number has no contact, which is passed on as contactSeq
        // 0 together with the number.
        QCOMPARE(f->selectReceivers[0].value(QStringLiteral("contactSeq")).toLongLong(), qint64(0));
        QCOMPARE(f->selectReceivers[0].value(QStringLiteral("opponentNumber")).toString(),
                 QStringLiteral("01023450002"));
        QVERIFY(!f->selectReceivers[0].contains(QStringLiteral("selectedList")));
        // The spy counts only what is emitted after it was made, so it has to come before the tap.
        QSignalSpy capture(screen, &MessageDetail::captureRequested);
        tapEntry(QStringLiteral("messageMenuCapture"));
        QCOMPARE(capture.size(), 1);

        // Two or more: the list itself goes to the recipients view.
        MessageDetail *group = openScreen({{QStringLiteral("opponents"), QVariant::fromValue(two)}});
        screen = group;
        tapEntry(QStringLiteral("messageMenuReceivers"));
        QCOMPARE(f->receiverViews.size(), 1);
        QCOMPARE(f->receiverViews[0].value(QStringLiteral("title")).toString(),
                 QStringLiteral("단체문자(2)"));
        QCOMPARE(f->receiverViews[0].value(QStringLiteral("receivers")).value<QList<ContactMobile>>().size(),
                 2);
        // The receivers travel as a list here, so there is no group message to name and the
        // groupId is empty.
        QCOMPARE(f->receiverViews[0].value(QStringLiteral("groupId")).toString(), QString());
        QTest::qWait(350);
        tapEntry(QStringLiteral("messageMenuSelectReceiver"));
        QCOMPARE(f->selectReceivers.last()
                     .value(QStringLiteral("selectedList"))
                     .value<QList<ContactMobile>>()
                     .size(),
                 2);

        // One opponent with the message record: the server's group message.
        MessageData record;
        record.messageRoomType = QStringLiteral("CONTACT");
        record.groupId = QStringLiteral("G-9");
        record.sendDate = QStringLiteral("2024-03-15 10:00:00");
        // Four receivers in the record stand against one opponent in the arguments. The title
        // checked below says 4, which shows that it counts the record.
        record.recvInfoLst =
            QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
        screen = openScreen({{QStringLiteral("opponents"), QVariant::fromValue(two.mid(0, 1))},
                             {QStringLiteral("messageData"), QVariant::fromValue(record)},
                             {QStringLiteral("type2"), QStringLiteral("CONTACT")}});
        tapEntry(QStringLiteral("messageMenuReceivers"));
        QCOMPARE(f->receiverViews.last().value(QStringLiteral("groupId")).toString(), QStringLiteral("G-9"));
        QCOMPARE(f->receiverViews.last().value(QStringLiteral("sendDate")).toString(),
                 QStringLiteral("2024-03-15 10:00:00"));
        QCOMPARE(f->receiverViews.last().value(QStringLiteral("title")).toString(),
                 QStringLiteral("그룹문자(4)"));
        // The recipients view gets the groupId and the send time in place of a list, so the single
        // opponent must not slip in as if it were the full list.
        QVERIFY(!f->receiverViews.last().contains(QStringLiteral("receivers")));

        // Without any list or record: the conversation's number.
        screen = openScreen({{QStringLiteral("opponentNumber"), QStringLiteral("01055556666")}});
        tapEntry(QStringLiteral("messageMenuReceivers"));
        // With just a number to go on, a list holding that one number is built, so the view gets
        // the same kind of argument as it does for a real list.
        const auto alone =
            f->receiverViews.last().value(QStringLiteral("receivers")).value<QList<ContactMobile>>();
        QCOMPARE(alone.size(), 1);
        QCOMPARE(alone[0].contactMobile.value_or(QString()), QStringLiteral("01055556666"));
    }

    // "연락처에 추가": each kind opens its form with its map; only a form closed with "success"
    // reloads the room and the message list.
    void addContactOpensItsForm_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QVariantMap>("expected");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<bool>("reloads");
        const QVariantMap number{{QStringLiteral("phoneNumber"), QStringLiteral("01099998888")}};
        // SCHOOL opens the same form as STUDENT but adds the class from the preferences, which is
        // why the two need different maps.
        const QVariantMap school{{QStringLiteral("phoneNumber"), QStringLiteral("01099998888")},
                                 {QStringLiteral("clazzInfo"), QStringLiteral("3학년 2반")}};
        QTest::newRow("student, saved") << "STUDENT"
                                        << "student" << number << QVariant(QStringLiteral("success")) << true;
        QTest::newRow("general, saved") << "NORMAL"
                                        << "normal" << number << QVariant(QStringLiteral("success")) << true;
        QTest::newRow("class, saved") << "SCHOOL"
                                      << "student" << school << QVariant(QStringLiteral("success")) << true;
        // Going back from a form gives an invalid QVariant, while the case after this one closes
        // with some other text. Neither may cause a reload.
        QTest::newRow("general, back") << "NORMAL"
                                       << "normal" << number << QVariant() << false;
        QTest::newRow("student, other result")
            << "STUDENT"
            << "student" << number << QVariant(QStringLiteral("cancel")) << false;
    }
    void addContactOpensItsForm() {
        QFETCH(QString, kind);
        QFETCH(QString, form);
        QFETCH(QVariantMap, expected);
        QFETCH(QVariant, result);
        QFETCH(bool, reloads);
        // The chooser has to be offered this class, so it is stored before the menu is used.
        f->prefs->setClassInfo(QStringLiteral("3학년 2반"));
        QString chooserInfo;
        QString opened;
        QVariantMap openedWith;
        // The form's callback is kept here and not called at once, which lets the test look at the
        // state between opening the form and closing it.
        AddressServices::FormClosed closeForm;
        AddressServices hooks;
        // Answers at once with the kind of the case, so the form opens within the same tap and the
        // checks can follow without waiting.
        hooks.openKindChooser = [&](const QString &info, AddressServices::KindChosen chosen) {
            chooserInfo = info;
            chosen(kind);
        };
        hooks.openAddressAddNormalForResult = [&](const QVariantMap &a, AddressServices::FormClosed closed) {
            opened = QStringLiteral("normal");
            openedWith = a;
            closeForm = std::move(closed);
        };
        hooks.openAddressAddStudentForResult = [&](const QVariantMap &a, AddressServices::FormClosed closed) {
            opened = QStringLiteral("student");
            openedWith = a;
            closeForm = std::move(closed);
        };
        // The hooks write to the locals above by reference. Locals are destroyed in reverse order,
        // so scope goes before anything the hooks refer to.
        Scoped<AddressServices> scope(std::move(hooks));
        MessageDetail *screen =
            openScreen({{QStringLiteral("roomId"), QStringLiteral("R-1")},
                        {QStringLiteral("opponentNumber"), QStringLiteral("01099998888")}});
        MessageDetailController *c = screen->controller();
        QVERIFY(c->showAddContact());
        // Taken here because opening the room may already have started a load; only the difference
        // from this value counts below.
        const quint64 before = c->messageList.generation();
        QWidget *menu = openMenu(screen);
        menu->findChild<CInkWell *>(QStringLiteral("messageMenuAddContact"))->tap();
        QCOMPARE(chooserInfo, QStringLiteral("3학년 2반"));
        QCOMPARE(opened, form);
        QCOMPARE(openedWith, expected);
        QVERIFY(closeForm);
        // Opening the form alone must not reload anything.
        QCOMPARE(c->messageList.generation(), before);
        closeForm(result);
        // Page 1 anew, replacing the rows, and the message list from page 1.
        QCOMPARE(c->messageList.generation(), before + (reloads ? 1 : 0));
        QCOMPARE(f->toFirstPage, reloads ? 1 : 0);
    }

    void backAsksUnreadCountThenCloses() {
        MessageDetail *screen =
            openScreen({{QStringLiteral("opponentNumber"), QStringLiteral("01011112222")}});
        // The fixture's first page and the conversation on top of it.
        QCOMPARE(f->navigator->depth(), 2);
        screen->appbar()->findChild<QAbstractButton *>(QStringLiteral("appbarBack"))->click();
        // Compared without waiting, since the unread count is to be asked for as the button is
        // pressed and not after the page has gone.
        QCOMPARE(f->unreadAsked, 1);
        QTRY_COMPARE(f->navigator->depth(), 1);
        // An object passed to deleteLater goes only when its deferred-delete event is handled.
        // Sending those events here removes the closed page's objects before the registration is
        // looked up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Get::isRegistered<MessageDetailController>());

        openScreen({{QStringLiteral("opponentNumber"), QStringLiteral("01011112222")}});
        // The navigator's own way back has to ask just as the button does, which brings the total
        // to 2.
        f->navigator->maybePop();
        QCOMPARE(f->unreadAsked, 2);
        QTRY_COMPARE(f->navigator->depth(), 1);
    }

    void sentTimes_data() {
        QTest::addColumn<QString>("sendDate");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("received");
        QTest::newRow("09:05") << "2024-03-05 09:05:00"
                               << "오전 9:05"
                               << "오전 9:05";
        // Sent and received bubbles write the hour differently. The sent side shows the remainder
        // of 12, so 12:30 reads 0:30, while the received side puts 12 where that remainder is 0.
        QTest::newRow("12:30") << "2024-03-05 12:30:00"
                               << "오후 0:30"
                               << "오후 12:30";
        QTest::newRow("12:00") << "2024-03-05 12:00:00"
                               << "오후 0:00"
                               << "오후 12:00";
        // The same difference after midnight: hour 0 stays 0 on the sent side and becomes 12 on
        // the received side.
        QTest::newRow("00:10") << "2024-03-05 00:10:00"
                               << "오전 0:10"
                               << "오전 12:10";
        QTest::newRow("23:59") << "2024-03-05 23:59:59"
                               << "오후 11:59"
                               << "오후 11:59";
        // A time without seconds gives no text on the sent side, while the received side still
        // reads hour and minute.
        QTest::newRow("two pieces") << "2024-03-05 23:59"
                                    << ""
                                    << "오후 11:59";
        // With a date alone the received side falls back to midnight, written as 12:00, and the
        // sent side stays empty.
        QTest::newRow("no time part") << "2024-03-05"
                                      << ""
                                      << "오전 12:00";
        QTest::newRow("not a time") << "2024-03-05 xx:10:00"
                                    << ""
                                    << "";
    }
    void sentTimes() {
        QFETCH(QString, sendDate);
        QFETCH(QString, sent);
        QFETCH(QString, received);
        QCOMPARE(getCallTime(sendDate), sent);
        // Under the bubbles.
        MessageDetailController c;
        MessageData row = message(1, sendDate);
        // Builds the same row twice with just the direction changed, so a difference in the time
        // text can come from nothing else.
        for (const bool isSent : {true, false}) {
            row.sendType = isSent ? QStringLiteral("SEND") : QStringLiteral("RECV");
            // The item has no parent, so the unique_ptr has to delete it. That happens at the end
            // of each round, before the controller it was given goes.
            std::unique_ptr<QWidget> item(messageDetailListItem(row, 0, &c, 14));
            QCOMPARE(item->findChild<CustomText *>(QStringLiteral("messageBubbleTime"))->text(),
                     isSent ? sent : received);
            QVERIFY(item->findChild<QWidget *>(isSent ? QStringLiteral("messageBubbleSent")
                                                      : QStringLiteral("messageBubbleReceived")));
        }
    }

    void extensions_data() {
        QTest::addColumn<QString>("extension");
        // 0 is a picture, 1 a video and 2 another file. The test uses the same number as an index
        // into its list of tile names, so the order there has to match.
        QTest::addColumn<int>("kind");
        QTest::newRow("png") << "png" << 0;
        QTest::newRow("jpg") << "jpg" << 0;
        QTest::newRow("jpeg") << "jpeg" << 0;
        // The picture endings count in lower case alone, whereas the upper-case MP4 further down
        // is still a video.
        QTest::newRow("JPG is no picture") << "JPG" << 2;
        QTest::newRow("PNG is no picture") << "PNG" << 2;
        QTest::newRow("mp4") << "mp4" << 1;
        QTest::newRow("MP4") << "MP4" << 1;
        QTest::newRow("webm") << "webm" << 1;
        QTest::newRow("3gp") << "3gp" << 1;
        QTest::newRow("mpeg") << "mpeg" << 1;
        QTest::newRow("gif") << "gif" << 2;
        QTest::newRow("pdf") << "pdf" << 2;
        QTest::newRow("empty") << "" << 2;
    }
    void extensions() {
        QFETCH(QString, extension);
        QFETCH(int, kind);
        QCOMPARE(checkExtension(extension), kind);
        // The tile the bubble shows for it.
        MessageDetailController c;
        MessageData row = message(1, QStringLiteral("2024-03-05 09:05:00"));
        row.messageImageList = {MessageImageList{.filePath = QStringLiteral("https://127.0.0.1:1/f"),
                                                 .fileExtension = extension}};
        std::unique_ptr<QWidget> item(messageDetailListItem(row, 0, &c, 14));
        const char *names[] = {"messageTileImage", "messageTileVideo", "messageTileFile"};
        QVERIFY(item->findChild<QWidget *>(QLatin1String(names[kind])));
    }

    void dayRows() {
        MessageDetailController c;
        // The label for today depends on the clock, so its date is made when the test runs. The
        // second case uses a fixed past day to check the written-out form with its weekday.
        const QString today = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        for (const auto &[date, text] :
             {std::pair{today, QStringLiteral("오늘")},
              std::pair{QStringLiteral("2024-03-05 10:00:00"), QStringLiteral("2024년 03월 05일 화요일")}}) {
            // Designated initializers have to follow the order in which MessageData declares its
            // members, so sendDate must stay before viewType.
            MessageData day{.sendDate = date, .viewType = ViewType::date};
            std::unique_ptr<QWidget> row(messageDetailListItem(day, 0, &c, 14));
            QCOMPARE(row->findChild<CustomText *>(QStringLiteral("messageDetailDayText"))->text(), text);
        }
        MessageData marker{.messageContent = MessageDetailController::readMarkerText,
                           .viewType = ViewType::read};
        std::unique_ptr<QWidget> row(messageDetailListItem(marker, 0, &c, 14));
        QCOMPARE(row->findChild<CustomText *>(QStringLiteral("messageDetailReadText"))->text(),
                 QStringLiteral("여기까지 읽었습니다."));
    }

    // Double tap, long press and right click copy the text (also an empty one); a single tap does not.
    void copy() {
        MessageDetailController c;
        // The number picks the gesture: 0 is a double click, 1 a long press, 2 a right click and 3
        // a single click.
        for (const auto &[content, gesture] :
             {std::pair{QStringLiteral("복사할 문장"), 0}, std::pair{QString(), 0},
              std::pair{QStringLiteral("오래 누르기"), 1}, std::pair{QStringLiteral("오른쪽 단추"), 2},
              std::pair{QStringLiteral("한 번 누르기"), 3}}) {
            // A known text beforehand makes even an empty copy visible, as the clipboard must then
            // change from "before" to nothing.
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            MessageData row = message(1, QStringLiteral("2024-03-05 09:05:00"));
            // The empty case goes in as no value at all, which still has to copy as empty text.
            row.messageContent = content.isEmpty() ? std::nullopt : std::optional<QString>(content);
            auto *item = messageDetailListItem(row, 0, &c, 14);
            // setParent hides a widget, so show has to come after it. The page also becomes the
            // owner of the item, and for that reason a plain pointer is enough here.
            item->setParent(f->navigator->topPage());
            item->resize(324, 100);
            item->show();
            QWidget *bubble = item->findChild<QWidget *>(QStringLiteral("messageBubbleReceived"));
            // Counted anew in each round, so the check below asks for exactly one dialog more.
            const int dialogs = f->navigator->dialogCount();
            if (gesture == 0) {
                QTest::mouseDClick(bubble, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
            } else if (gesture == 1) {
                QTest::mousePress(bubble, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
                // The button stays down for the platform's own hold interval, and the extra 100 ms
                // leave room for a timer that fires late.
                QTest::qWait(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 100);
                QTest::mouseRelease(bubble, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
            } else if (gesture == 2) {
                QTest::mouseClick(bubble, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
            } else {
                QTest::mouseClick(bubble, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
            }
            QCoreApplication::processEvents();
            if (gesture == 3) {
                QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
                QCOMPARE(f->navigator->dialogCount(), dialogs);
            } else {
                QCOMPARE(QGuiApplication::clipboard()->text(), content);
                QTRY_COMPARE(f->navigator->dialogCount(), dialogs + 1);
                auto *popup = f->navigator->topDialog();
                auto *said = popup->findChild<CustomText *>(QStringLiteral("popupMessage"));
                QVERIFY2(said, popup->metaObject()->className());
                QCOMPARE(said->text(), QStringLiteral("클립보드에 복사하였습니다."));
                // Closes the message, so that the next gesture starts without one on top.
                f->navigator->pop();
            }
            // Deleting the item also takes it off the page, so the bubbles of earlier rounds do
            // not pile up there.
            delete item;
        }
    }

    // Tiles and links reach the outside only as http, https or mailto.
    void linksOpenOnlyWebAndMail() {
        RecordingOpener opener;
        LinkOpener::setCurrent(&opener);
        const QStringList paths{QStringLiteral("https://files.example.org/a.mp4"),
                                QStringLiteral("www.example.org/b.pdf"),
                                QStringLiteral("teacher@example.org"),
                                QStringLiteral("file:///etc/passwd"),
                                QStringLiteral("\\\\server\\share\\x.exe"),
                                QStringLiteral("calc.exe"),
                                QStringLiteral("javascript:alert(1)"),
                                QString()};
        // Each path goes through the same kind of tile, 2, so the path alone decides what happens.
        // Of the eight, four are opened: a full web address, one without a scheme, a mail address
        // and a bare name. The file path, the network share, the script and the empty path are
        // dropped.
        for (const QString &path : paths) {
            std::unique_ptr<QWidget> tile(getImageListChild(2, path));
            // The cast is not checked at run time, so it relies on getImageListChild giving a
            // CInkWell as the tile itself.
            static_cast<CInkWell *>(tile.get())->tap();
        }
        // A link in a bubble's text.
        MessageDetailController c;
        MessageData row = message(1, QStringLiteral("2024-03-05 09:05:00"));
        row.messageContent = QStringLiteral("www.example.org/guide");
        std::unique_ptr<QWidget> item(messageDetailListItem(row, 0, &c, 14));
        item->resize(324, 100);
        item->show();
        auto *text = item->findChild<LinkInText *>(QStringLiteral("messageBubbleText"));
        // The link starts the text, so a click three pixels in and at half height lands on it.
        QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(3, text->height() / 2));
        // Comes before the comparison because a failing QCOMPARE returns from the test, and the
        // current opener would then point to a local object that is gone.
        LinkOpener::setCurrent(nullptr);
        // The whole list is compared, in the order of the taps, so a dropped path that was opened
        // after all would fail here as well.
        QCOMPARE(opener.opened, (QStringList{QStringLiteral("https://files.example.org/a.mp4"),
                                             QStringLiteral("https://www.example.org/b.pdf"),
                                             QStringLiteral("mailto:teacher@example.org"),
                                             // A bare name is a web address, never a program.
                                             QStringLiteral("https://calc.exe"),
                                             QStringLiteral("https://www.example.org/guide")}));
    }

    // The pinch moves the size in steps of 10 % or more within 0.5 to 50 times the base, and the
    // lift stores it.
    void pinchSteps() {
        PinchFontScale pinch(14);
        // 1.05 is a step of 5 %, too small to count, so no size comes back.
        QCOMPARE(pinch.update(1.05, 14), std::optional<double>());
        // 1.2 is a large enough step from 14 and gives 16.8.
        QCOMPARE(pinch.update(1.2, 14), std::optional<double>(14 * 1.2));
        // 1.25 would mean 17.5, only about 4 % above the 16.8 already in use, so the size stays.
        QCOMPARE(pinch.update(1.25, 14 * 1.2), std::optional<double>());
        pinch.end();
        // The next gesture starts from 1.2.
        QCOMPARE(pinch.update(0.5, 14 * 1.2), std::optional<double>(14 * 0.6));
        pinch.end();
        // Each gesture multiplies the scale the last one ended with. The one before took 1.2 times
        // 0.5, so 0.6 and a size of 8.4. Here 0.6 times 0.1 is 0.06, below the lower limit, and
        // the scale is held at 0.5, a size of 7.
        QCOMPARE(pinch.update(0.1, 14 * 0.6), std::optional<double>(14 * 0.5));
        pinch.end();
        // From 0.5 a factor of 1000 would lead to 500. The upper limit holds it at 50 times the
        // base, a size of 700.
        QCOMPARE(pinch.update(1000, 7), std::optional<double>(14 * 50));

        MessageDetail *screen =
            openScreen({{QStringLiteral("opponentNumber"), QStringLiteral("01011112222")}});
        // The events go to the viewport, the widget of a scroll area that lies under the pointer.
        QWidget *viewport = screen->bubbleList()->scrollArea()->viewport();
        const auto send = [viewport](Qt::NativeGestureType type, double value) {
            sendNativePinch(viewport, type, value);
        };
        // Scrolling has to stop when the gesture begins, before any zoom arrives, or the list
        // could move under the fingers. The controller and the list are both asked, since one has
        // to follow the other.
        send(Qt::BeginNativeGesture, 0);
        QVERIFY(!screen->controller()->scrollEnabled());
        QVERIFY(!screen->bubbleList()->isScrollEnabled());
        // A native zoom event carries the change and not the whole factor: 0.3 stands for 1.3,
        // which turns 14 into 18.2.
        send(Qt::ZoomNativeGesture, 0.3);
        QCOMPARE(screen->controller()->fontSize(), 14 * 1.3);
        send(Qt::EndNativeGesture, 0);
        QVERIFY(screen->controller()->scrollEnabled());
        // Read only after the end event, because the lift is the step that stores the size.
        QCOMPARE(f->prefs->getFontSize(), 14 * 1.3);
        // The stored size opens the next conversation.
        MessageDetail *next = openScreen({{QStringLiteral("opponentNumber"), QStringLiteral("01011112222")}});
        QCOMPARE(next->controller()->fontSize(), 14 * 1.3);
    }

    // A typed "\n" breaks the bubble's line; a long line wraps as well.
    void bubbleLineBreaks_data() { bubble_text_lines::addCases(); }
    void bubbleLineBreaks() {
        QFETCH(QString, text);
        QFETCH(int, lines);
        MessageDetail *screen =
            openScreen({{QStringLiteral("opponentNumber"), QStringLiteral("01011112222")}});
        QVERIFY(screen);
        MessageData row = message(1, QStringLiteral("2026-12-13 11:20:00"));
        row.messageContent = text;
        // Puts the row in directly, past pageRows, so no day row is added and this message is the
        // single row to be built.
        screen->controller()->messageList.rows.update([&](QList<MessageData> &rows) { rows = {row}; });
        PagedListView *list = screen->bubbleList();
        // The list may build its widgets after the change of rows, so row 0 is asked for only once
        // it exists.
        QTRY_COMPARE(list->builtRowCount(), 1);
        const double units = screen->controller()->fontSize() / DesignUnits::widthFactor();
        // Polled as well, because the wrapping is settled only when the bubble has got its final
        // width.
        QTRY_COMPARE(bubble_text_lines::linesOf(list->rowWidget(0), units), lines);
    }

    void headerIs70UnitsHigh() {
        MessageDetail *screen =
            openScreen({{QStringLiteral("opponentNumber"), QStringLiteral("01011112222")}});
        // Checks the bar's own wish against its constant and the laid-out height against the plain
        // 70. A layout that squeezes the bar would pass the first check and fail the second.
        QCOMPARE(screen->appbar()->sizeHint().height(), DesignUnits::h(CaptureAppbar::barHeight));
        QCOMPARE(screen->appbar()->height(), DesignUnits::h(70));
        QVERIFY(screen->composerArea());
    }
};

QTEST_MAIN(TstConversation)
#include "tst_conversation.moc"
