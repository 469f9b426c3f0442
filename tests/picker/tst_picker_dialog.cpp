/*
 * Drives showOmniDateTimePicker through a navigator and checks what its callback delivers: a date
 * and time on confirm, an empty optional on cancel, barrier tap or Escape, and no call at all once
 * the calling page is gone. The tests open the picker over a page, work its calendar, spinners and
 * buttons with synthetic events, then compare the collected results. A manual clock fixes the
 * current time, and the event loop must turn once after opening before the picker's value loses
 * its seconds.
 */
#include "manual_clock.h"
#include "navigator_fixture.h"

#include "core/widgets/dialog_overlay.h"
#include "omni/calendar_date_picker.h"
#include "omni/omni_date_time_picker.h"
#include "omni/spinner_column.h"
#include "omni/time_picker_spinner.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace {

using Result = std::optional<QDateTime>;

// The year is fixed, and seconds and milliseconds default to 0, so an expected value written as
// at(3, 12, 15, 40) also asserts that both are zero.
QDateTime at(int month, int day, int hour, int minute, int second = 0, int ms = 0) {
    return QDateTime(QDate(2027, month, day), QTime(hour, minute, second, ms));
}

// Positive notches move the column to later rows, which in Qt means a negative y delta. All
// notches travel in one event, sent straight to the widget without hit testing.
void turn(QWidget *column, int notches) {
    QWheelEvent event(QPointF(20, 90), QPointF(20, 90), QPoint(),
                      QPoint(0, -notches * SpinnerColumn::wheelNotch), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(column, &event);
}

} // namespace

class TstPickerDialog : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<NavigatorFixture> fixture;
    std::unique_ptr<ManualClockScope> clock;
    // One entry for each callback call, so comparing the whole list checks the number of calls as
    // well as their values; std::nullopt stands for a close without a choice.
    QList<Result> results;

    Navigator *nav() { return fixture->navigator.get(); }
    QWidget *page() { return nav()->topPage(); }

    // Opens the picker over the page and lets its first frame pass.
    OmniDateTimePicker *open(const QDateTime &first, const QDateTime &initial, const QDateTime &last,
                             QWidget *context = nullptr) {
        const DialogHandle handle = showOmniDateTimePicker(context ? context : page(), first, initial, last,
                                                           [this](const Result &r) { results << r; });
        QCoreApplication::processEvents();
        return qobject_cast<OmniDateTimePicker *>(handle.content());
    }
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    static void confirm(OmniDateTimePicker *picker) { click(picker->body()->buttonRow()->confirmButton()); }

private Q_SLOTS:
    // Qt Test calls this before every test and every data row, so no dialog or result carries
    // over. The clock ends at 10 March 2027, 15:20, the same moment the tests pass as first.
    void init() {
        fixture = std::make_unique<NavigatorFixture>();
        clock = std::make_unique<ManualClockScope>();
        clock->clock.advance(clock->clock.now().msecsTo(at(3, 10, 15, 20)));
        results.clear();
    }
    void cleanup() {
        clock.reset();
        fixture.reset();
    }

    void confirmAtOnceGivesInitialWithSecondZero() {
        const DialogHandle handle =
            showOmniDateTimePicker(page(), at(3, 10, 15, 20), at(3, 12, 15, 40, 37, 250), at(4, 30, 0, 0),
                                   [this](const Result &r) { results << r; });
        QVERIFY(handle.isOpen());
        QCOMPARE(handle.transitionMs(), 200);
        auto *picker = qobject_cast<OmniDateTimePicker *>(handle.content());
        QVERIFY(picker);
        // Before its first frame the body holds initialDate as given.
        QCOMPARE(picker->body()->pickedDateTime(), at(3, 12, 15, 40, 37, 250));
        // This first turn of the event loop brings the spinners' first report, after which the
        // working value is 15:40:00.000 instead of 15:40:37.250. It must not close the dialog or
        // call back.
        QCoreApplication::processEvents();
        QVERIFY(results.isEmpty());
        confirm(picker);
        QCOMPARE(results, QList<Result>{at(3, 12, 15, 40)});
        QVERIFY(!handle.isOpen());
        QCOMPARE(nav()->dialogCount(), 0);
    }

    void dayAndTimeKeepEachOther_data() {
        QTest::addColumn<bool>("dayFirst");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("hourNotches");
        QTest::addColumn<QDateTime>("expected");
        // Both orders must end at the same value: the hour goes from 15 to 16, the day from the
        // 12th to the 20th, and 15:40:05 loses its seconds. In the last row three notches back
        // from 15 give 12:40, earlier than first's 15:20.
        QTest::newRow("day, then the hour") << true << 20 << 1 << at(3, 20, 16, 40);
        QTest::newRow("hour, then the day") << false << 20 << 1 << at(3, 20, 16, 40);
        // The first day allows a time before first's time of day; the caller judges it.
        QTest::newRow("first day, earlier than first's time") << true << 10 << -3 << at(3, 10, 12, 40);
    }
    void dayAndTimeKeepEachOther() {
        QFETCH(bool, dayFirst);
        QFETCH(int, day);
        QFETCH(int, hourNotches);
        QFETCH(QDateTime, expected);
        OmniDateTimePicker *picker = open(at(3, 10, 15, 20), at(3, 12, 15, 40, 5), at(4, 30, 0, 0));
        DayPicker *month =
            picker->body()->calendar()->calendarDatePicker()->monthPicker()->currentDayPicker();
        auto chooseDay = [&] { click(month->cellFor(QDate(2027, 3, day))); };
        auto turnHour = [&] { turn(picker->body()->timePickerSpinner()->hourColumn(), hourNotches); };
        // Whichever control is used second must build on the value the first one left; a stale
        // copy in either would bring back the 12th or 15 o'clock.
        if (dayFirst) {
            chooseDay();
            turnHour();
        } else {
            turnHour();
            chooseDay();
        }
        confirm(picker);
        QCOMPARE(results, QList<Result>{expected});
    }

    void closingOtherwiseGivesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("취소") << "cancel";
        QTest::newRow("a tap on the barrier") << "barrier";
        QTest::newRow("Escape") << "escape";
    }
    void closingOtherwiseGivesNothing() {
        QFETCH(QString, how);
        OmniDateTimePicker *picker = open(at(3, 10, 15, 20), at(3, 12, 15, 40), at(4, 30, 0, 0));
        // A changed day comes first, so an edit that leaked out on closing would show up as a date
        // in results.
        click(picker->body()->calendar()->calendarDatePicker()->monthPicker()->currentDayPicker()->cellFor(
            QDate(2027, 3, 20)));
        // The picker's parent is the overlay around it, which takes both the barrier tap near its
        // corner, outside the dialog, and the Escape key.
        auto *overlay = qobject_cast<DialogOverlay *>(picker->parentWidget());
        QVERIFY(overlay);
        if (how == QStringLiteral("cancel"))
            click(picker->body()->buttonRow()->cancelButton());
        else if (how == QStringLiteral("barrier"))
            QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(2, 2));
        else
            QTest::keyClick(overlay, Qt::Key_Escape);
        QCOMPARE(results, QList<Result>{std::nullopt});
        QCOMPARE(nav()->dialogCount(), 0);
    }

    void aDialogBeneathStaysOpen() {
        auto *beneath = new QLabel(QStringLiteral("아래 대화상자"));
        const DialogHandle below = nav()->showDialog(beneath);
        OmniDateTimePicker *picker = open(at(3, 10, 15, 20), at(3, 12, 15, 40), at(4, 30, 0, 0));
        QCOMPARE(nav()->dialogCount(), 2);
        // Cancelling and confirming must each close only the picker, so both are tried over the
        // same dialog.
        click(picker->body()->buttonRow()->cancelButton());
        QVERIFY(below.isOpen());
        QCOMPARE(nav()->topDialog(), beneath);
        picker = open(at(3, 10, 15, 20), at(3, 12, 15, 40), at(4, 30, 0, 0));
        confirm(picker);
        QVERIFY(below.isOpen());
        QCOMPARE(results, (QList<Result>{std::nullopt, at(3, 12, 15, 40)}));
    }

    void aCallerGoneGetsNothing() {
        auto *caller = new Page;
        nav()->push(caller);
        OmniDateTimePicker *picker = open(at(3, 10, 15, 20), at(3, 12, 15, 40), at(4, 30, 0, 0), caller);
        QVERIFY(picker);
        // The page passed as context dies while the picker is still open. The picker does not go
        // with it, so confirming still closes the dialog, but the callback is skipped altogether,
        // not called with std::nullopt.
        delete caller;
        confirm(picker);
        QCOMPARE(nav()->dialogCount(), 0);
        QVERIFY(results.isEmpty());
    }

    void datesThatMakeNoCalendarOpenNothing_data() {
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("initial");
        QTest::addColumn<QDateTime>("last");
        // Days decide here: 28 February and 5 January both lie before 10 March. The two later rows
        // pass an invalid QDateTime for one argument instead.
        QTest::newRow("expired line: last's day before first's")
            << at(3, 10, 15, 20) << at(3, 10, 15, 40) << at(2, 28, 23, 59);
        QTest::newRow("expired line, months apart")
            << at(3, 10, 15, 20) << at(3, 10, 15, 40) << at(1, 5, 0, 0);
        QTest::newRow("no last date") << at(3, 10, 15, 20) << at(3, 10, 15, 40) << QDateTime();
        QTest::newRow("no initial date") << at(3, 10, 15, 20) << QDateTime() << at(4, 30, 0, 0);
    }
    void datesThatMakeNoCalendarOpenNothing() {
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, initial);
        QFETCH(QDateTime, last);
        const DialogHandle handle =
            showOmniDateTimePicker(page(), first, initial, last, [this](const Result &r) { results << r; });
        QVERIFY(!handle.isOpen());
        QCOMPARE(nav()->dialogCount(), 0);
        // Completes later, as an opened picker would, with nothing.
        QVERIFY(results.isEmpty());
        // QTRY_COMPARE keeps the event loop running until the deferred callback has arrived; a
        // plain comparison would run before it.
        QTRY_COMPARE(results, QList<Result>{std::nullopt});
    }

    void sameDayLastEarlierThanFirstStillOpens() {
        // Days count, not times: last at 09:00 on first's day keeps one page with one day.
        OmniDateTimePicker *picker = open(at(3, 10, 15, 20), at(3, 10, 15, 40), at(3, 10, 9, 0));
        QVERIFY(picker);
        MonthPicker *pager = picker->body()->calendar()->calendarDatePicker()->monthPicker();
        QCOMPARE(pager->pageCount(), 1);
        QVERIFY(pager->currentDayPicker()->cellFor(QDate(2027, 3, 10)));
        QVERIFY(!pager->currentDayPicker()->cellFor(QDate(2027, 3, 11)));
    }

    void initialMonthOutsideTheRange_data() {
        QTest::addColumn<QDateTime>("initial");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("title");
        // March is page 0 and April page 1, so January is held at the first page and July at the
        // last.
        QTest::newRow("before first's month") << at(1, 20, 8, 5) << 0 << "2027년 03월";
        QTest::newRow("after last's month") << at(7, 2, 8, 5) << 1 << "2027년 04월";
    }
    void initialMonthOutsideTheRange() {
        QFETCH(QDateTime, initial);
        QFETCH(int, page);
        QFETCH(QString, title);
        OmniDateTimePicker *picker = open(at(3, 10, 15, 20), initial, at(4, 30, 0, 0));
        CalendarDatePicker *calendar = picker->body()->calendar()->calendarDatePicker();
        QCOMPARE(calendar->monthPicker()->currentPage(), page);
        QCOMPARE(calendar->header()->title(), title);
        // Only the shown page is held inside the range; the selected date stays in January or
        // July.
        QCOMPARE(calendar->selectedDate(), initial.date());
        // The working value stays initialDate (with the spinners' second 0).
        confirm(picker);
        QCOMPARE(results, QList<Result>{initial});
    }

    void sizesAndScrolling() {
        OmniDateTimePicker *picker = open(at(3, 10, 15, 20), at(3, 12, 15, 40), at(4, 30, 0, 0));
        QVERIFY(picker->width() <= OmniDtpBasic::maxWidth);
        QCOMPARE(picker->height(), picker->body()->contentHeight());
        QCOMPARE(picker->scrollArea()->verticalScrollBar()->maximum(), 0);
        // A wide window: 350 at most.
        nav()->resize(800, 720);
        // Read straight after the resize, with no turn of the event loop between, so the dialog
        // must take its new width within the resize itself.
        QCOMPARE(picker->width(), OmniDtpBasic::maxWidth);
        // A low window: the dialog stays inside it and its body scrolls.
        nav()->resize(324, 500);
        // QRect::bottom() is y + height - 1, so a dialog touching the lower edge of the 500 px
        // window gives 499.
        QVERIFY(picker->geometry().bottom() < 500);
        QVERIFY(picker->height() < picker->body()->contentHeight());
        QTRY_VERIFY(picker->scrollArea()->verticalScrollBar()->maximum() > 0);
    }
};

QTEST_MAIN(TstPickerDialog)
#include "tst_picker_dialog.moc"
