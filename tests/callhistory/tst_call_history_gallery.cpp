/*
 * Brings the recent-calls tab into one state after another and saves a picture of each. Unlike a
 * test that starts afresh every time, the slots share one gallery and one controller, and Qt Test
 * runs them in the order they are declared. The loading picture therefore has to come first,
 * before any slot ends the loading or fills the list, and the filter dialog is opened over the
 * rows left by the slot before it.
 */
#include "home_gallery.h"

#include "core/clock.h"
#include "core/get.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "network/parser/day_grouping.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/circular_bottom_navigation.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/home_page_view.h"
#include "ui/mainpage/page_call.h"
#include "ui/mainpage/page_call_controller.h"
#include "util/widgets/navigation_service.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>

using namespace marvik::data;

// The recent-calls tab with several days and an open strip, its filter dialog, and the empty tab,
// into build/gallery/.
class TstCallHistoryGallery : public QObject {
    Q_OBJECT
private:
    // Created once for all slots; whatever one slot changes is what the next one starts from.
    std::unique_ptr<HomeGallery> g;

    // A picture that cannot be saved fails the test, but QVERIFY returns from this helper only, so
    // the calling slot goes on.
    void check(const QString &name) { QVERIFY(g->save(name)); }
    static CallData row(qint64 contact, const QString &name, const QString &number, const QString &type,
                        int daysAgo, const QString &time, qint64 count = 1) {
        // The contact number 0 stands for a caller without a contact, so the name is left unset
        // even if one is given.
        CallData r;
        r.contactSeq = contact;
        if (contact)
            r.contactName = name;
        r.opponentNumber = number;
        r.callType = type;
        r.callCount = count;
        // Counted back from the program's clock, so 0 days ago falls on its current day. The
        // format ends in a blank, to which the time is joined: a day, a blank, then "09:12:30".
        r.callTime =
            Clock::current().now().date().addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd ")) + time;
        return r;
    }

private Q_SLOTS:
    void initTestCase() {
        // The arrival hook is set before tab 3 is opened, since the controller that the slots look
        // up is registered by it.
        g = std::make_unique<HomeGallery>();
        // The arrival registers the real controller; no token is stored, so nothing is sent.
        HomeServices::instance().tabArrival[3] = [] { PageCallController::arrive(); };
        g->open(3);
    }
    void cleanupTestCase() { g.reset(); }

    // Nothing is sent, so nothing comes: the tab says it is on its way; an empty page ends that.
    void emptyTab() {
        check(QStringLiteral("call_history_loading"));
        Get::existing<PageCallController>()->list.load.set(ListLoad::Idle);
        check(QStringLiteral("call_history_empty"));
    }

    void severalDaysWithAnOpenStrip() {
        // Six calls over three days, newest first: two today, three yesterday and one three days
        // ago.
        QList<CallData> calls{
            row(11, QStringLiteral("김민준"), QStringLiteral("01023450002"), QStringLiteral("RECV"), 0,
                QStringLiteral("09:12:30"), 3),
            row(0, {}, QStringLiteral("01099998888"), QStringLiteral("MISSED"), 0,
                QStringLiteral("08:40:05")),
            row(12, QStringLiteral("이서연"), QStringLiteral("01034560001"), QStringLiteral("SEND"), 1,
                QStringLiteral("17:20:00")),
            row(0, {}, QStringLiteral("0212345678"), QStringLiteral("REJECT"), 1, QStringLiteral("13:02:44"),
                2),
            row(13, QStringLiteral("박지호"), QStringLiteral("01034560002"), QStringLiteral("NOT_CONNECTED"),
                1, QStringLiteral("10:31:10")),
            row(14, QStringLiteral("최유나"), QStringLiteral("01045670001"), QStringLiteral("RECV"), 3,
                QStringLiteral("19:45:00")),
        };
        // Set afterwards because row() takes no argument for them. The indices are those of the
        // ungrouped list, where no header is counted yet.
        calls[0].contactNickname = QStringLiteral("민준 어머니");
        calls[2].sttSummarization = QStringLiteral("체험학습 신청서 제출 일정 문의");
        QList<CallData> rows;
        groupByDay(rows, std::optional<QList<CallData>>(calls), true);
        auto *c = Get::existing<PageCallController>();
        QVERIFY(c);
        c->list.rows.update([&rows](QList<CallData> &list) { list = rows; });
        // Index 1 is the first call, as the day's header takes index 0 in the grouped list.
        c->toggleStrip(1);
        check(QStringLiteral("call_history_days"));
    }

    void filterDialog() {
        // The filter is set before the dialog is opened, so the dialog comes up with a kind
        // already chosen in the controller.
        Get::existing<PageCallController>()->callType.set(QStringLiteral("MISSED"));
        g->home->findChild<PageCall *>()->showFilter();
        // The picture is taken only once the navigator reports the dialog on top.
        QTRY_VERIFY(g->navigator->topDialog());
        check(QStringLiteral("call_history_filter"));
    }
};

QTEST_MAIN(TstCallHistoryGallery)
#include "tst_call_history_gallery.moc"
