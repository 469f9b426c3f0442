/*
 * Draws the messages tab in five states and saves each as a picture. One home screen is opened for
 * the whole run; its tab hook creates the controller, and the tests then set that controller's
 * loading state and rows directly. The functions depend on their order: the failed state is taken
 * before the loading is set to idle, and the day cards stay in place behind the filter and the
 * open menu. The pictures come out through check(), which fails the test when saving does.
 */
#include "home_gallery.h"
#include "recording_api_reply_ui.h"
#include "scoped.h"

#include "core/clock.h"
#include "core/get.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "network/parser/day_grouping.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/circular_bottom_navigation.h"
#include "ui/custom/custom_animated_floating_action_button.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/home_page_view.h"
#include "ui/mainpage/page_message.h"
#include "ui/mainpage/page_message_controller.h"
#include "util/app_settings.h"
#include "util/widgets/navigation_service.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <QVariantAnimation>

using namespace marvik::data;

// The messages tab with day cards and unread dots, its read filter, and the floating menu open,
// into build/gallery/.
class TstMessageListGallery : public QObject {
    Q_OBJECT
private:
    // Declared before uiScope, which holds a pointer to it, so it is destroyed after it.
    RecordingApiReplyUi ui;
    std::unique_ptr<Scoped<ApiReplyUi>> uiScope;
    // Shared by all the tests: what one of them leaves on screen is the background of the next.
    std::unique_ptr<HomeGallery> g;

    // A failure returns from this helper alone, so the calling test still takes its remaining
    // pictures.
    void check(const QString &name) { QVERIFY(g->save(name)); }
    PageMessage *page() const { return g->home->findChild<PageMessage *>(); }
    static MessageData row(const QString &type, qint64 contact, const QString &name, const QString &number,
                           int daysAgo, const QString &time, const QString &text, qint64 unread = 0,
                           qint64 groupCnt = 0, const QString &nickname = {}) {
        MessageData r;
        r.messageRoomType = type;
        r.contactSeq = contact;
        // With contact 0 the name stays absent, whatever was passed, which makes the row a
        // stranger's or a group's. The number and nickname are always set, if only to an empty
        // text.
        if (contact)
            r.contactName = name;
        r.opponentNumber = number;
        r.contactNickname = nickname;
        r.groupCnt = groupCnt;
        r.messageContent = text;
        r.unreadBadge.set(unread);
        // The format ends in a space, so the time can be appended directly. Days are counted back
        // from the current clock, which keeps the headers at the same distance from today on every
        // run.
        r.sendDate =
            Clock::current().now().date().addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd ")) + time;
        return r;
    }

private Q_SLOTS:
    void initTestCase() {
        AppSettings settings;
        // Nothing listens there: the controller's own requests fail at once; the rows come from here.
        settings.apiBaseUrl = QStringLiteral("https://127.0.0.1:9");
        AppSettings::setCurrent(settings);
        uiScope = std::make_unique<Scoped<ApiReplyUi>>(&ui);
        g = std::make_unique<HomeGallery>();
        // Has to be in place before open(1), since arriving at tab 1 is what creates the
        // controller checked below.
        HomeServices::instance().tabArrival[1] = [] { PageMessageController::arrive(); };
        g->open(1);
        QVERIFY(Get::existing<PageMessageController>());
        // Gives the first request time to fail, as emptyTab begins with the picture of that state.
        QTest::qWait(300);
    }
    void cleanupTestCase() {
        // The widgets go while the reply UI is still installed.
        g.reset();
        uiScope.reset();
    }

    // Its own request failed at once; an empty page would say there is nothing.
    void emptyTab() {
        check(QStringLiteral("message_list_failed"));
        // Same rows, none, but a finished loading: now the tab may show its empty text.
        Get::existing<PageMessageController>()->list.load.set(ListLoad::Idle);
        check(QStringLiteral("message_list_empty"));
    }

    void dayCardsWithDots() {
        // Three conversations of today, one of yesterday and two from three days ago, so three day
        // cards. Those with an unread count of 2 and 1 show a dot.
        const QList<MessageData> conversations{
            row(QStringLiteral("PERSONAL"), 401, QStringLiteral("김민준"), QStringLiteral("01023450002"), 0,
                QStringLiteral("09:12:30"), QStringLiteral("확인 부탁드려요. https://example.org/form"), 2, 0,
                QStringLiteral("어머니")),
            row(QStringLiteral("PERSONAL"), 0, {}, QStringLiteral("01099998888"), 0,
                QStringLiteral("08:40:05"),
                QStringLiteral(
                    "안녕하세요. 내일 현장체험학습 준비물과 집합 시간을 다시 한 번 알려주실 수 있을까요? "
                    "감사합니다.")),
            row(QStringLiteral("GROUP"), 0, {}, QStringLiteral("01023450002"), 0, QStringLiteral("07:55:00"),
                QStringLiteral("12월 18일은 방학식입니다."), 0, 3),
            row(QStringLiteral("PERSONAL"), 402, QStringLiteral("이서연"), QStringLiteral("01034560001"), 1,
                QStringLiteral("17:20:00"), QStringLiteral("상담 일정 안내드립니다."), 1),
            row(QStringLiteral("CONTACT"), 0, {}, {}, 3, QStringLiteral("11:00:00"),
                QStringLiteral("학부모 총회 안내"), 0, 28),
            row(QStringLiteral("PERSONAL"), 0, {}, QStringLiteral("0212345678"), 3,
                QStringLiteral("10:05:00"), QStringLiteral("네 알겠습니다.")),
        };
        QList<MessageData> rows;
        groupByDay(rows, std::optional<QList<MessageData>>(conversations), true);
        // The loading is still idle from emptyTab, so the rows alone are replaced.
        Get::existing<PageMessageController>()->list.rows.update(
            [&rows](QList<MessageData> &l) { l = rows; });
        check(QStringLiteral("message_list_days"));
    }

    void filterDialog() {
        page()->showFilter();
        QTRY_VERIFY(g->navigator->topDialog());
        check(QStringLiteral("message_list_filter"));
        // Closed again and waited for, so the dialog does not cover the menu in the next picture.
        g->navigator->dialogOf(g->navigator->topDialog()).close();
        QTRY_COMPARE(g->navigator->dialogCount(), 0);
    }

    void menuOpen() {
        AnimatedFloatingActionButton *menu = page()->floatingMenu();
        // Starts the unfolding, then pauses it and puts it at its full duration, so the picture
        // shows the menu completely open however fast the machine is.
        menu->animateFABs();
        menu->animation()->pause();
        menu->animation()->setCurrentTime(AnimatedFloatingActionButton::durationMs);
        check(QStringLiteral("message_list_menu"));
    }
};

QTEST_MAIN(TstMessageListGallery)
#include "tst_message_list_gallery.moc"
