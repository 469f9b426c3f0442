/*
 * Drives a month-by-month date picker through simulated mouse and keyboard input and checks its
 * paging, cell layout, date bounds, selection and day focus. Tests build a CalendarFixture, act on
 * it, then read state back through its pager() and page() accessors; days reported by the picker
 * collect in the fixture's chosen list. Page index and title are read straight after a page
 * change, while checks on cells or pages wait for settle(). A fresh manual clock surrounds each
 * test run and must be advanced before the fixture is built when today matters.
 */
#include "manual_clock.h"

#include "omni/calendar_date_picker.h"

#include <QApplication>
#include <QTest>

#include <memory>

namespace {

// Tests that depend on today advance the clock by the distance from its current reading to this
// moment, so they need not know where the clock starts.
const QDateTime todayNoon(QDate(2027, 3, 10), QTime(12, 0));

// A calendar in a window of its own, with a record of the days it reported.
struct CalendarFixture {
    // The callback holds the fixture's own address, so a fixture must stay where it was built:
    // after a copy or move, chosen days would still go to the first object.
    CalendarFixture(QDate initial, QDate first, QDate last) {
        window = std::make_unique<QWidget>();
        window->resize(350, CalendarDatePicker::calendarHeight);
        calendar = new CalendarDatePicker(
            initial, first, last, [this](const QDate &d) { chosen << d; }, window.get());
        calendar->setGeometry(window->rect());
        window->show();
        // Activation is only requested here; focusGrid() waits until it has taken effect.
        window->activateWindow();
    }
    MonthPicker *pager() const { return calendar->monthPicker(); }
    // Looked up anew on each call because paging changes the current page. A pointer kept from
    // before a page change may belong to the earlier month.
    DayPicker *page() const { return pager()->currentDayPicker(); }
    QString title() const { return calendar->header()->title(); }
    // Runs the event loop until paging ends. Needed before reading cells or clicking at page
    // coordinates, since the page may still be on the move.
    void settle() const { QTRY_VERIFY(!pager()->isPaging()); }
    // A widget has keyboard focus only in the active window, so the wait comes first. Callers wrap
    // the result in QVERIFY, which ends the test there instead of sending keys to an unfocused
    // grid.
    bool focusGrid() const {
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        pager()->dayGrid()->setFocus(Qt::TabFocusReason);
        return pager()->dayGrid()->hasFocus();
    }
    // Owns the whole widget tree: the calendar is created as a child of this window and is deleted
    // with it, so the raw pointer below must not be deleted separately.
    std::unique_ptr<QWidget> window;
    CalendarDatePicker *calendar;
    QList<QDate> chosen;
};

} // namespace

class TstPickerCalendar : public QObject {
    Q_OBJECT
private:
    // Made in init() and dropped in cleanup(), which Qt Test calls around each data row. The clock
    // therefore exists before a test's local fixture and outlives it.
    std::unique_ptr<ManualClockScope> clock;

private Q_SLOTS:
    void init() { clock = std::make_unique<ManualClockScope>(); }
    void cleanup() { clock.reset(); }

    // Pages count calendar months from first's to last's, both included, whatever the day: 20
    // November 2026 to 5 February 2027 gives 4. The opening page is initial's month counted from
    // first's, so 24 December opens page 1.
    void pagesAndChevrons_data() {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("openPage");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        QTest::newRow("one month") << QDate(2027, 3, 10) << QDate(2027, 3, 12) << QDate(2027, 3, 25) << 1 << 0
                                   << "2027년 03월" << false << false;
        QTest::newRow("first is initial") << QDate(2027, 3, 10) << QDate(2027, 3, 10) << QDate(2027, 6, 1)
                                          << 4 << 0 << "2027년 03월" << false << true;
        QTest::newRow("year end, middle") << QDate(2026, 11, 20) << QDate(2026, 12, 24) << QDate(2027, 2, 5)
                                          << 4 << 1 << "2026년 12월" << true << true;
        QTest::newRow("year end, last month") << QDate(2026, 11, 20) << QDate(2027, 2, 1) << QDate(2027, 2, 5)
                                              << 4 << 3 << "2027년 02월" << true << false;
        QTest::newRow("first of a month to last of a month")
            << QDate(2026, 1, 1) << QDate(2026, 1, 1) << QDate(2026, 12, 31) << 12 << 0 << "2026년 01월"
            << false << true;
    }
    void pagesAndChevrons() {
        QFETCH(QDate, first);
        QFETCH(QDate, initial);
        QFETCH(QDate, last);
        QFETCH(int, pages);
        QFETCH(int, openPage);
        QFETCH(QString, title);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        CalendarFixture f(initial, first, last);
        QCOMPARE(f.pager()->pageCount(), pages);
        QCOMPARE(f.pager()->currentPage(), openPage);
        QCOMPARE(f.title(), title);
        // An arrow is on only when a page lies on its side: previous needs a page index above 0,
        // next needs one below pages - 1. With a single month both are off.
        QCOMPARE(f.pager()->previousButton()->isEnabled(), previous);
        QCOMPARE(f.pager()->nextButton()->isEnabled(), next);
        // A disabled arrow has no tooltip.
        QCOMPARE(f.pager()->previousButton()->toolTip(),
                 previous ? QStringLiteral("Previous month") : QString());
        QCOMPARE(f.pager()->nextButton()->toolTip(), next ? QStringLiteral("Next month") : QString());
    }

    // Clicks follow one another without settling, so the title must change at once and a press
    // must count even if the previous page change is still under way. Three presses lead from page
    // 0 to page 3, the last of four.
    void chevronsWalkAcrossAYearEnd() {
        CalendarFixture f(QDate(2026, 11, 20), QDate(2026, 11, 20), QDate(2027, 2, 5));
        QStringList titles{f.title()};
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(f.pager()->nextButton(), Qt::LeftButton);
            titles << f.title();
        }
        QCOMPARE(titles, (QStringList{QStringLiteral("2026년 11월"), QStringLiteral("2026년 12월"),
                                      QStringLiteral("2027년 01월"), QStringLiteral("2027년 02월")}));
        QVERIFY(!f.pager()->nextButton()->isEnabled());
        // The last month reached: a further press (the button is off, the action too) changes nothing.
        f.pager()->handleNextMonth();
        QCOMPARE(f.pager()->currentPage(), 3);
        f.settle();
        QCOMPARE(f.page()->displayedMonth(), QDate(2027, 2, 1));
        QTest::mouseClick(f.pager()->previousButton(), Qt::LeftButton);
        QCOMPARE(f.title(), QStringLiteral("2027년 01월"));
        QVERIFY(f.pager()->nextButton()->isEnabled());
    }

    // Weeks start on Sunday, so the blanks equal the weekday of the 1st counted from Sunday as 0:
    // 1 February 2028 is a Tuesday and gives 2.
    void monthLengthsAndBlanks_data() {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("blanks");
        QTest::newRow("February 2028, divisible by 4") << QDate(2028, 2, 1) << 29 << 2;
        QTest::newRow("February 2100, by 100 not 400") << QDate(2100, 2, 1) << 28 << 1;
        QTest::newRow("February 2000, by 400") << QDate(2000, 2, 1) << 29 << 2;
        QTest::newRow("February 2027, common year") << QDate(2027, 2, 1) << 28 << 1;
        QTest::newRow("begins on a Sunday") << QDate(2026, 2, 1) << 28 << 0;
        // The fullest layout: 6 blanks and 31 days make 37 places, which spill into a sixth week
        // row. This row puts the check on the last cell's bottom edge to its hardest test.
        QTest::newRow("begins on a Saturday, 31 days") << QDate(2027, 5, 1) << 31 << 6;
        QTest::newRow("30 days") << QDate(2027, 4, 1) << 30 << 4;
    }
    void monthLengthsAndBlanks() {
        QFETCH(QDate, month);
        QFETCH(int, days);
        QFETCH(int, blanks);
        // The bounds are the month itself, so no day is disabled and each one has a cell. Going a
        // month on and a day back finds the last day without a table: 1 February 2028 becomes 1
        // March, then 29 February.
        CalendarFixture f(month, month, month.addMonths(1).addDays(-1));
        DayPicker *page = f.page();
        QCOMPARE(page->dayCount(), days);
        QCOMPARE(page->leadingBlanks(), blanks);
        QCOMPARE(page->findChildren<DayCell *>().size(), days);
        // The 1st sits after the blanks in the second row (the first holds the weekday letters);
        // the last day sits in the column of its weekday.
        const double column = page->width() / 7.0;
        DayCell *firstDay = page->cellFor(month);
        // The centre is used because columns need not be whole pixels wide; a rounded left edge
        // could fall just short of its column and truncate to the one before.
        QCOMPARE(int(firstDay->geometry().center().x() / column), blanks);
        QCOMPARE(firstDay->geometry().top(), 42);
        const QDate lastDate = month.addDays(days - 1);
        DayCell *lastDay = page->cellFor(lastDate);
        // Qt numbers Monday 1 to Sunday 7, so the remainder by 7 moves Sunday to column 0 and
        // leaves the other days as they are.
        QCOMPARE(int(lastDay->geometry().center().x() / column), lastDate.dayOfWeek() % 7);
        QVERIFY(lastDay->geometry().bottom() < page->height());
        QVERIFY(!page->cellFor(month.addDays(days)));
    }

    // The grid has 7 columns and 7 rows, the weekday letters included. A cell is a seventh of the
    // width, and its height is a seventh of the page's but at most 42.
    void gridDelegate_data() {
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<int>("index");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QRectF>("cell");
        QTest::newRow("calendar page, first cell")
            << QSizeF(334, 294) << 0 << Qt::LeftToRight << QRectF(0, 0, 334 / 7.0, 42);
        QTest::newRow("row height capped at 42")
            << QSizeF(350, 600) << 8 << Qt::LeftToRight << QRectF(50, 42, 50, 42);
        // 210 / 7 gives rows of 30, below the cap. Index 14 is row 2, column 0, hence a top of 60.
        QTest::newRow("low page shares its height")
            << QSizeF(350, 210) << 14 << Qt::LeftToRight << QRectF(0, 60, 50, 30);
        // Columns are mirrored, so index 0 lands in the rightmost one, at 350 - 50 = 300.
        QTest::newRow("right to left") << QSizeF(350, 294) << 0 << Qt::RightToLeft << QRectF(300, 0, 50, 42);
    }
    void gridDelegate() {
        QFETCH(QSizeF, page);
        QFETCH(int, index);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QRectF, cell);
        QCOMPARE(DayPickerGridDelegate::cellRect(index, page, direction), cell);
    }

    // Both bounds are inclusive. The rows take the days on each side of 10 March and 5 April, plus
    // the far ends of those two months, which are displayed but cannot be chosen.
    void daysAtTheBounds_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("the day before first") << QDate(2027, 3, 9) << false;
        QTest::newRow("the 1st of the first month") << QDate(2027, 3, 1) << false;
        QTest::newRow("first's day, time dropped") << QDate(2027, 3, 10) << true;
        QTest::newRow("a day between") << QDate(2027, 3, 31) << true;
        QTest::newRow("last's day") << QDate(2027, 4, 5) << true;
        QTest::newRow("the day after last") << QDate(2027, 4, 6) << false;
        QTest::newRow("the end of the last month") << QDate(2027, 4, 30) << false;
    }
    void daysAtTheBounds() {
        QFETCH(QDate, day);
        QFETCH(bool, enabled);
        // As the new-reservation screen opens it: first = initial = today 15:20.
        clock->clock.advance(clock->clock.now().msecsTo(todayNoon));
        CalendarFixture f(QDate(2027, 3, 10), QDate(2027, 3, 10), QDate(2027, 4, 5));
        QCOMPARE(f.calendar->today(), QDate(2027, 3, 10));
        // The bounds span only March and April, so an April day is one page ahead. Settling
        // matters here because the click below is aimed by page coordinates.
        if (day.month() == 4) {
            QTest::mouseClick(f.pager()->nextButton(), Qt::LeftButton);
            f.settle();
        }
        DayPicker *page = f.page();
        QCOMPARE(page->isDisabled(day), !enabled);
        QCOMPARE(page->cellFor(day) != nullptr, enabled);
        // A click where the day is drawn reaches a day only when it is enabled.
        const int index = 7 + page->leadingBlanks() + day.day() - 1;
        // The position is computed rather than taken from the cell, because cellFor() returns null
        // for a disabled day.
        const QPoint at =
            DayPickerGridDelegate::cellRect(index, QSizeF(page->size()), Qt::LeftToRight).center().toPoint();
        // Where no child widget covers the point, the page itself receives the click. The point is
        // mapped into the target's own coordinates, which mouseClick expects.
        QWidget *target = page->childAt(at) ? page->childAt(at) : page;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(page, at));
        QCOMPARE(f.chosen, enabled ? QList<QDate>{day} : QList<QDate>{});
        if (enabled)
            QCOMPARE(f.calendar->selectedDate(), day);
    }

    void todayAndSelectionLooks() {
        clock->clock.advance(clock->clock.now().msecsTo(todayNoon));
        // Initial day before first (the change screen passing a past time): selected though disabled.
        CalendarFixture f(QDate(2027, 3, 8), QDate(2027, 3, 10), QDate(2027, 4, 5));
        QVERIFY(f.page()->isDisabled(QDate(2027, 3, 8)));
        QCOMPARE(f.calendar->selectedDate(), QDate(2027, 3, 8));
        // Today and selected are separate marks: the 10th is today while the 8th holds the
        // selection.
        QVERIFY(f.page()->cellFor(QDate(2027, 3, 10))->isToday());
        QVERIFY(!f.page()->cellFor(QDate(2027, 3, 10))->isSelected());
        // Choosing a day twice reports it twice and moves the selection once.
        DayCell *cell = f.page()->cellFor(QDate(2027, 3, 20));
        QTest::mouseClick(cell, Qt::LeftButton);
        QTest::mouseClick(cell, Qt::LeftButton);
        QCOMPARE(f.chosen, (QList<QDate>{QDate(2027, 3, 20), QDate(2027, 3, 20)}));
        // The same cell pointer is read after the clicks, so choosing a day has to update the
        // existing cell and not replace it.
        QVERIFY(cell->isSelected());
        QCOMPARE(cell->accessibleDescription(), QStringLiteral("selected"));
        QCOMPARE(cell->accessibleName(), QStringLiteral("20, Saturday, March 20, 2027"));
        QCOMPARE(f.pager()->currentPage(), 0);
    }

    // Entering the grid picks the first that the shown month contains: the selected day, then
    // today, then the 1st. The range of January to June leaves all three candidates enabled.
    void focusOnEnteringTheGrid_data() {
        QTest::addColumn<int>("nextPresses");
        QTest::addColumn<QDate>("focused");
        QTest::newRow("the selected day's month: the selected day") << 0 << QDate(2027, 2, 14);
        QTest::newRow("today's month: today") << 1 << QDate(2027, 3, 10);
        QTest::newRow("neither: the 1st") << 2 << QDate(2027, 4, 1);
    }
    void focusOnEnteringTheGrid() {
        QFETCH(int, nextPresses);
        QFETCH(QDate, focused);
        clock->clock.advance(clock->clock.now().msecsTo(todayNoon));
        CalendarFixture f(QDate(2027, 2, 14), QDate(2027, 1, 1), QDate(2027, 6, 30));
        for (int i = 0; i < nextPresses; ++i)
            f.pager()->handleNextMonth();
        f.settle();
        // Paging without keyboard focus leaves the focus day unset; it is picked only when the
        // grid is entered.
        QVERIFY(!f.pager()->gridFocusDay());
        QVERIFY(f.focusGrid());
        QCOMPARE(f.pager()->gridFocusDay(), focused);
        // The two values agree while the grid has focus and part below, once focus moves to the
        // arrow button.
        QCOMPARE(f.pager()->focusedDate().value(), focused);
        QVERIFY(f.page()->cellFor(focused)->hasDayFocus());
        // Leaving the grid keeps the day but hands none down.
        f.pager()->nextButton()->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.pager()->gridFocusDay(), focused);
        QCOMPARE(f.pager()->focusedDate().value(), std::nullopt);
        QVERIFY(!f.page()->cellFor(focused)->hasDayFocus());
    }

    // Left and right move one day, up and down seven. A move that would leave 10 January to 20
    // March is refused whole, not shortened to the bound: up from 12 January would reach the 5th,
    // so focus stays on the 12th and does not go to the 10th.
    void arrowKeys_data() {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QDate>("focused");
        const auto ltr = Qt::LeftToRight;
        QTest::newRow("right over the month's end")
            << QDate(2027, 1, 31) << int(Qt::Key_Right) << ltr << QDate(2027, 2, 1);
        QTest::newRow("left over the month's start")
            << QDate(2027, 2, 1) << int(Qt::Key_Left) << ltr << QDate(2027, 1, 31);
        QTest::newRow("down from the 28th into March")
            << QDate(2027, 2, 28) << int(Qt::Key_Down) << ltr << QDate(2027, 3, 7);
        QTest::newRow("up within the month")
            << QDate(2027, 2, 20) << int(Qt::Key_Up) << ltr << QDate(2027, 2, 13);
        QTest::newRow("up before first stops")
            << QDate(2027, 1, 12) << int(Qt::Key_Up) << ltr << QDate(2027, 1, 12);
        QTest::newRow("left on first stops")
            << QDate(2027, 1, 10) << int(Qt::Key_Left) << ltr << QDate(2027, 1, 10);
        QTest::newRow("down after last stops")
            << QDate(2027, 3, 15) << int(Qt::Key_Down) << ltr << QDate(2027, 3, 15);
        QTest::newRow("right on last stops")
            << QDate(2027, 3, 20) << int(Qt::Key_Right) << ltr << QDate(2027, 3, 20);
        QTest::newRow("right to left: left goes forward")
            << QDate(2027, 1, 31) << int(Qt::Key_Left) << Qt::RightToLeft << QDate(2027, 2, 1);
    }
    void arrowKeys() {
        QFETCH(QDate, start);
        QFETCH(int, key);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QDate, focused);
        CalendarFixture f(start, QDate(2027, 1, 10), QDate(2027, 3, 20));
        // Child widgets inherit the direction from the window. It has to be set before the key
        // press, since it decides which way left and right go.
        f.window->setLayoutDirection(direction);
        QVERIFY(f.focusGrid());
        // The start day is also the selected day, so entering the grid puts focus on it. This
        // confirms the starting point before the key is sent.
        QCOMPARE(f.pager()->gridFocusDay(), start);
        QTest::keyClick(f.pager()->dayGrid(), Qt::Key(key));
        QCOMPARE(f.pager()->gridFocusDay(), focused);
        // The pager follows the focus into its month, and the title with it.
        QCOMPARE(f.pager()->currentMonth(), QDate(focused.year(), focused.month(), 1));
        QCOMPARE(f.calendar->currentDisplayedMonthDate(), QDate(focused.year(), focused.month(), 1));
        f.settle();
        QVERIFY(f.page()->cellFor(focused)->hasDayFocus());
    }

    // The day number is kept if the new month has it. February 2027 has no 31st, so focus goes to
    // the 1st, not back to the 28th.
    void focusFollowsAPageChange_data() {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("afterNext");
        QTest::newRow("same day number") << QDate(2027, 1, 15) << QDate(2027, 2, 15);
        QTest::newRow("shorter month: the 1st") << QDate(2027, 1, 31) << QDate(2027, 2, 1);
    }
    void focusFollowsAPageChange() {
        QFETCH(QDate, start);
        QFETCH(QDate, afterNext);
        CalendarFixture f(start, QDate(2027, 1, 1), QDate(2027, 3, 31));
        // Focus must come before the page change, because without it there is no day to carry over
        // and a later entry would choose one afresh.
        QVERIFY(f.focusGrid());
        f.pager()->handleNextMonth();
        QCOMPARE(f.pager()->gridFocusDay(), afterNext);
    }

    void swipingThePages_data() {
        QTest::addColumn<int>("dx");
        QTest::addColumn<bool>("onADay");
        QTest::addColumn<int>("page");
        QTest::newRow("towards the start on a day: next month") << -120 << true << 2;
        QTest::newRow("towards the end between days: previous month") << 120 << false << 0;
        QTest::newRow("too short: stays, no day chosen") << -40 << true << 1;
    }
    void swipingThePages() {
        QFETCH(int, dx);
        QFETCH(bool, onADay);
        QFETCH(int, page);
        // February is the middle of three pages, so a swipe has room to go either way.
        CalendarFixture f(QDate(2027, 2, 14), QDate(2027, 1, 1), QDate(2027, 3, 31));
        QWidget *target = onADay ? static_cast<QWidget *>(f.page()->cellFor(QDate(2027, 2, 17))) : f.page();
        // Between days: the weekday row.
        const QPoint start = onADay ? target->rect().center() : QPoint(f.page()->width() / 2, 10);
        QTest::mousePress(target, Qt::LeftButton, {}, start);
        // The drag comes in four timed steps, for -120 at -30, -60, -90 and -120, with 3 pixels of
        // vertical drift that must not stop it from counting as horizontal.
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(target, start + QPoint(dx * i / 4, 3), 10);
        QTest::mouseRelease(target, Qt::LeftButton, {}, start + QPoint(dx, 3), 10);
        QCOMPARE(f.pager()->currentPage(), page);
        // Holds for the rows that begin on a day cell too: a press that turns into a drag must not
        // choose that day, even when the page stays.
        QVERIFY(f.chosen.isEmpty());
        f.settle();
    }

    void enterAndSpaceChooseTheFocusedDay() {
        CalendarFixture f(QDate(2027, 1, 15), QDate(2027, 1, 10), QDate(2027, 3, 31));
        QVERIFY(f.focusGrid());
        QTest::keyClick(f.pager()->dayGrid(), Qt::Key_Right);
        QTest::keyClick(f.pager()->dayGrid(), Qt::Key_Return);
        QTest::keyClick(f.pager()->dayGrid(), Qt::Key_Down);
        QTest::keyClick(f.pager()->dayGrid(), Qt::Key_Space);
        // Right moves focus from the 15th to the 16th, Return chooses it, Down goes on to the 23rd
        // and Space chooses that. Choosing leaves the focus in place, so the next arrow continues
        // from there.
        QCOMPARE(f.chosen, (QList<QDate>{QDate(2027, 1, 16), QDate(2027, 1, 23)}));
        QCOMPARE(f.calendar->selectedDate(), QDate(2027, 1, 23));
        QVERIFY(f.page()->cellFor(QDate(2027, 1, 23))->isSelected());
    }

    void enterOnADisabledFocusedDayDoesNothing() {
        // Focus falls on the 1st, which lies before first.
        CalendarFixture f(QDate(2027, 3, 15), QDate(2027, 1, 10), QDate(2027, 3, 31));
        f.pager()->handlePreviousMonth();
        f.pager()->handlePreviousMonth();
        // The grid is entered only after paging. Focusing it in March would carry the 15th along,
        // an enabled day in January, and the disabled 1st would not be reached.
        QVERIFY(f.focusGrid());
        QCOMPARE(f.pager()->gridFocusDay(), QDate(2027, 1, 1));
        QTest::keyClick(f.pager()->dayGrid(), Qt::Key_Return);
        QVERIFY(f.chosen.isEmpty());
        QCOMPARE(f.calendar->selectedDate(), QDate(2027, 3, 15));
    }
};

// The class declares Q_OBJECT inside a source file, so its generated moc code has to be included
// here, after the class definition.
QTEST_MAIN(TstPickerCalendar)
#include "tst_picker_calendar.moc"
