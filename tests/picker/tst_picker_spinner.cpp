/*
 * Tests the time spinner in a window of its own: which rows its three wheels show, how wheel
 * turns, drags and flicks move them, and when the chosen time is reported. Helpers send synthetic
 * wheel and mouse events to a column, wait for it to settle, then read its middle row, its offset
 * and the list of reports. Rows are 60 px high, and hours and minutes repeat in three copies, the
 * middle one holding the resting index. The snapping rule and its spring are also tested alone,
 * without widgets.
 */
#include "omni/item_scroll_physics.h"
#include "omni/spinner_column.h"
#include "omni/time_picker_spinner.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace {

enum class Wheel { meridiem, hour, minute };

// A spinner in a window of its own, with a record of its reports.
struct SpinnerFixture {
    // The list of reports starts with one entry, the start time, so the counts in the tests are
    // one higher than the number of scrolls. The window owns the spinner through the parent
    // argument, and the callback holds this, so the fixture must stay where it was built.
    explicit SpinnerFixture(const QDateTime &start) {
        window = std::make_unique<QWidget>();
        spinner = new TimePickerSpinner(
            start, [this](const QDateTime &t) { reports << t; }, window.get());
        spinner->setGeometry(0, 0, 300, 180);
        window->resize(300, 180);
        window->show();
        // The first report follows the first turn of the event loop.
        QCoreApplication::processEvents();
    }
    SpinnerColumn *column(Wheel wheel) const {
        switch (wheel) {
        case Wheel::meridiem:
            return spinner->meridiemColumn();
        case Wheel::hour:
            return spinner->hourColumn();
        case Wheel::minute:
            break;
        }
        return spinner->minuteColumn();
    }
    QString middle(Wheel wheel) const {
        SpinnerColumn *c = column(wheel);
        return c->rowText(c->middleRow());
    }
    // What a real pointer at the column's centre would hit: the column, or a cover over it.
    QWidget *hitAt(Wheel wheel) const {
        SpinnerColumn *c = column(wheel);
        // childAt() takes spinner coordinates, which geometry() gives for a direct child. It
        // returns the topmost child there, which is the cover when one lies over the column.
        QWidget *hit = spinner->childAt(c->geometry().center());
        return hit ? hit : c;
    }
    void settle() const {
        // Polls with the event loop running, up to 3 s for each wheel. A timeout returns from
        // settle() alone: the test is marked failed but its next lines still run.
        for (auto wheel : {Wheel::meridiem, Wheel::hour, Wheel::minute})
            QTRY_VERIFY_WITH_TIMEOUT(!column(wheel)->isSettling(), 3000);
    }
    std::unique_ptr<QWidget> window;
    TimePickerSpinner *spinner;
    QList<QDateTime> reports;
};

QDateTime at(int hour, int minute, int second = 0) {
    return QDateTime(QDate(2027, 3, 12), QTime(hour, minute, second));
}

// Notches forward (positive: later rows, as turning the wheel towards the user) or back.
void turn(QWidget *target, int notches, int perEvent = SpinnerColumn::wheelNotch) {
    // perEvent has to divide the total exactly, because the loop ends on equality. With 0 notches
    // nothing is sent; a smaller perEvent splits one notch into several events, as a touchpad
    // does.
    const int total = -notches * SpinnerColumn::wheelNotch;
    const int step = total < 0 ? -perEvent : perEvent;
    for (int sent = 0; sent != total; sent += step) {
        QWheelEvent event(QPointF(20, 90), QPointF(20, 90), QPoint(), QPoint(0, step), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }
}

// A drag of dy pixels (negative: the pointer moves up, the list forward) in four moves stepMs
// apart, released releaseMs after the last move.
void drag(QWidget *target, int dy, int stepMs, int releaseMs) {
    // Integer division makes the four moves uneven but the last one exact: dy = -70 gives -17,
    // -35, -52 and -70. The release adds no distance, so the delays alone decide the speed: 200 ms
    // leaves the list still, while 10 ms moves and a 1 ms release make a flick.
    const QPoint start(20, 90);
    QTest::mousePress(target, Qt::LeftButton, {}, start, 1);
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(target, start + QPoint(0, dy * i / 4), stepMs);
    QTest::mouseRelease(target, Qt::LeftButton, {}, start + QPoint(0, dy), releaseMs);
}

} // namespace

Q_DECLARE_METATYPE(Wheel)

class TstPickerSpinner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startTimes_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("indexes");
        // Indexes count through all copies: the hour is 12 + hour % 12 and the minute 60 + minute,
        // both in the middle copy, while the half-day is 1 or 2. So 13:07 gives 2, 12 + 1 = 13 and
        // 60 + 7 = 67, and 00:30 gives 1, 12 and 90.
        QTest::newRow("00:30") << at(0, 30)
                               << QStringList{QStringLiteral("오전"), QStringLiteral("12"),
                                              QStringLiteral("30")}
                               << QList<int>{1, 12, 90};
        QTest::newRow("00:05, no leading zero")
            << at(0, 5) << QStringList{QStringLiteral("오전"), QStringLiteral("12"), QStringLiteral("5")}
            << QList<int>{1, 12, 65};
        QTest::newRow("11:59") << at(11, 59)
                               << QStringList{QStringLiteral("오전"), QStringLiteral("11"),
                                              QStringLiteral("59")}
                               << QList<int>{1, 23, 119};
        QTest::newRow("12:05") << at(12, 5)
                               << QStringList{QStringLiteral("오후"), QStringLiteral("12"),
                                              QStringLiteral("5")}
                               << QList<int>{2, 12, 65};
        QTest::newRow("13:07") << at(13, 7)
                               << QStringList{QStringLiteral("오후"), QStringLiteral("1"),
                                              QStringLiteral("7")}
                               << QList<int>{2, 13, 67};
        QTest::newRow("23:59") << at(23, 59)
                               << QStringList{QStringLiteral("오후"), QStringLiteral("11"),
                                              QStringLiteral("59")}
                               << QList<int>{2, 23, 119};
    }
    void startTimes() {
        QFETCH(QDateTime, start);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, indexes);
        // Seconds ride along in the report; the dialog drops them.
        const QDateTime withSeconds = start.addSecs(42);
        SpinnerFixture f(withSeconds);
        QCOMPARE((QStringList{f.middle(Wheel::meridiem), f.middle(Wheel::hour), f.middle(Wheel::minute)}),
                 texts);
        QCOMPARE((QList<int>{f.spinner->meridiemIndex(), f.spinner->hourIndex(), f.spinner->minuteIndex()}),
                 indexes);
        QCOMPARE(f.reports, QList<QDateTime>{withSeconds});
        QVERIFY(!f.spinner->hourMoving() && !f.spinner->minuteMoving() && !f.spinner->meridiemMoving());
    }

    void halfDayRule_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<Wheel>("wheel");
        QTest::addColumn<int>("notches");
        QTest::addColumn<QString>("meridiem");
        QTest::addColumn<int>("hour");
        QTest::newRow("오전 12 is hour 0") << at(0, 10) << Wheel::minute << 0 << "오전" << 0;
        QTest::newRow("오후 12 is hour 12") << at(12, 10) << Wheel::minute << 0 << "오후" << 12;
        QTest::newRow("오전 12 turned to 오후") << at(0, 10) << Wheel::meridiem << 1 << "오후" << 12;
        QTest::newRow("오후 12 turned to 오전") << at(12, 10) << Wheel::meridiem << -1 << "오전" << 0;
        QTest::newRow("오후 12 to 1") << at(12, 10) << Wheel::hour << 1 << "오후" << 13;
        QTest::newRow("오전 12 to 1") << at(0, 10) << Wheel::hour << 1 << "오전" << 1;
        // The wheels are independent: the hour wheel passing from 11 to 12 leaves the half-day
        // alone, so the time goes from 11:10 back to 00:10, not on to 12:10.
        QTest::newRow("오전 11 to 12 stays 오전") << at(11, 10) << Wheel::hour << 1 << "오전" << 0;
        QTest::newRow("오후 11 to 12 stays 오후") << at(23, 10) << Wheel::hour << 1 << "오후" << 12;
        QTest::newRow("오후 1 back to 12") << at(13, 10) << Wheel::hour << -1 << "오후" << 12;
        // Unlike hours and minutes, the half-day wheel has no copies to turn into, so a notch
        // before its first row does nothing.
        QTest::newRow("오전 beyond its end stays") << at(9, 10) << Wheel::meridiem << -1 << "오전" << 9;
    }
    void halfDayRule() {
        QFETCH(QDateTime, start);
        QFETCH(Wheel, wheel);
        QFETCH(int, notches);
        QFETCH(QString, meridiem);
        QFETCH(int, hour);
        SpinnerFixture f(start);
        turn(f.column(wheel), notches);
        QCOMPARE(f.middle(Wheel::meridiem), meridiem);
        QCOMPARE(f.spinner->getDateTime().time().hour(), hour);
        QCOMPARE(f.reports.last().time(), QTime(hour, 10));
        // One report for a notch that moved its wheel; none for one at the wheel's end.
        const bool moved = f.spinner->getDateTime() != start;
        QCOMPARE(f.reports.size(), moved ? 2 : 1);
    }

    void restInAnOuterCopy_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<Wheel>("wheel");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("byDrag");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        // Index 23 plus one row is 24, the first of the third copy, and it comes to rest at 12
        // instead. In the other rows 13 - 2 = 11 becomes 23, 60 - 1 = 59 becomes 119, and 118 + 3
        // = 121 becomes 61.
        QTest::newRow("hour into the third copy, wheel")
            << at(23, 0) << Wheel::hour << 1 << false << "12" << 12;
        QTest::newRow("hour into the first copy, drag")
            << at(13, 0) << Wheel::hour << -2 << true << "11" << 23;
        QTest::newRow("minute into the first copy, wheel")
            << at(0, 0) << Wheel::minute << -1 << false << "59" << 119;
        QTest::newRow("minute into the third copy, drag")
            << at(0, 58) << Wheel::minute << 3 << true << "1" << 61;
    }
    void restInAnOuterCopy() {
        QFETCH(QDateTime, start);
        QFETCH(Wheel, wheel);
        QFETCH(int, rows);
        QFETCH(bool, byDrag);
        QFETCH(QString, text);
        QFETCH(int, index);
        SpinnerFixture f(start);
        SpinnerColumn *column = f.column(wheel);
        QList<QString> shown;
        connect(column, &SpinnerColumn::offsetChanged, this,
                [&] { shown << column->rowText(column->middleRow()); });
        if (byDrag)
            drag(column, -rows * 60, 200, 200); // slow, and exactly whole rows: no snap
        else
            turn(column, rows);
        f.settle();
        const int count = wheel == Wheel::hour ? 12 : 60;
        QCOMPARE(f.middle(wheel), text);
        QCOMPARE(wheel == Wheel::hour ? f.spinner->hourIndex() : f.spinner->minuteIndex(), index);
        QVERIFY(index >= count && index < 2 * count);
        // The middle row lies one below the top of the view, so index 12 rests at 11 * 60 = 660.
        QCOMPARE(column->offset(), (index - 1) * 60.0);
        // The jump back into the middle copy shows the same number and adds no report.
        QCOMPARE(shown.last(), text);
        QCOMPARE(f.reports.size(), 2);
        QVERIFY(!f.spinner->hourMoving() && !f.spinner->minuteMoving());
    }

    void snapping_data() {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<double>("maxOffset");
        QTest::addColumn<int>("fling");
        QTest::addColumn<double>("target");
        // Expected targets are the nearest row, plus the fling count in the direction of travel,
        // kept between 0 and maxOffset. At offset 100 the nearest row is 2 (100 / 60 = 1.67): a
        // slow release gives 120, a forward flick 2 + 3 = 5 rows or 300, and a backward one 2 - 3
        // = -1, held at 0.
        QTest::newRow("still, nearest row down") << 89.0 << 0.0 << 1980.0 << 3 << 60.0;
        QTest::newRow("still, half away from zero") << 90.0 << 0.0 << 1980.0 << 3 << 120.0;
        QTest::newRow("within the tolerance") << 100.0 << 19.0 << 1980.0 << 3 << 120.0;
        QTest::newRow("forward flick adds three") << 100.0 << 800.0 << 1980.0 << 3 << 300.0;
        QTest::newRow("backward flick takes three") << 100.0 << -800.0 << 1980.0 << 3 << 0.0;
        QTest::newRow("flick beyond the start stops there") << 30.0 << -800.0 << 1980.0 << 3 << 0.0;
        QTest::newRow("flick beyond the end stops there") << 1960.0 << 800.0 << 1980.0 << 3 << 1980.0;
        QTest::newRow("AM/PM flick adds one") << 0.0 << 800.0 << 60.0 << 1 << 60.0;
        QTest::newRow("AM/PM at its end stays") << 60.0 << 800.0 << 60.0 << 1 << 60.0;
        QTest::newRow("AM/PM slow, nearer 오전") << 29.0 << 0.0 << 60.0 << 1 << 0.0;
    }
    void snapping() {
        QFETCH(double, offset);
        QFETCH(double, velocity);
        QFETCH(double, maxOffset);
        QFETCH(int, fling);
        QFETCH(double, target);
        const ItemScrollPhysics physics = ItemScrollPhysics(fling).applyTo(ScrollBehaviour{});
        QCOMPARE(physics.flingItems(), fling);
        QCOMPARE(physics.getTargetPixels(offset, velocity, maxOffset), target);
        // There is nothing to animate when the offset is already the target, as in the row where
        // AM/PM stays at 60.
        QCOMPARE(physics.createBallisticSimulation(offset, velocity, maxOffset).has_value(),
                 target != offset);
    }

    void springReachesItsTarget() {
        const ScrollBehaviour behaviour;
        // The same numbers as the forward flick above: from 100 to 300, leaving at 800. Position
        // and speed must begin at the values given, or the list would jump when the pointer lets
        // go.
        const SpringSimulation spring(behaviour.spring, 100.0, 300.0, 800.0);
        QCOMPARE(spring.x(0), 100.0);
        QCOMPARE(spring.dx(0), 800.0);
        QVERIFY(!spring.isDone(0.1, behaviour));
        QVERIFY(spring.isDone(2.0, behaviour));
        QVERIFY(qAbs(spring.x(2.0) - 300.0) < behaviour.toleranceDistance);
    }

    void flingAndSlowRelease_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<Wheel>("wheel");
        QTest::addColumn<int>("dy");
        QTest::addColumn<bool>("fast");
        QTest::addColumn<QString>("text");
        // At 15:00 the hour rests at 14 * 60 = 840. Dragged 70 up it stands at 910, nearest to
        // 900, one row on; a flick adds three more, giving 7.
        QTest::newRow("hour, slow, 70 up: one row") << at(15, 0) << Wheel::hour << -70 << false << "4";
        QTest::newRow("hour, fast, 70 up: four rows") << at(15, 0) << Wheel::hour << -70 << true << "7";
        // The minute starts at 89 * 60 = 5340. 5340 - 100 = 5240 is nearest to row 87, two back,
        // and the flick takes three more: 30 - 5 = 25.
        QTest::newRow("minute, fast, 100 down: five back")
            << at(0, 30) << Wheel::minute << 100 << true << "25";
        QTest::newRow("minute, slow, 20 down: stays") << at(0, 30) << Wheel::minute << 20 << false << "30";
        QTest::newRow("AM/PM, fast, 20 up: 오후") << at(9, 0) << Wheel::meridiem << -20 << true << "오후";
        // From 60, a drag of 25 down leaves 35, which rounds back to 60; 35 down leaves 25, which
        // rounds to 0.
        QTest::newRow("AM/PM, slow, 25 down from 오후: stays")
            << at(21, 0) << Wheel::meridiem << 25 << false << "오후";
        QTest::newRow("AM/PM, slow, 35 down from 오후: 오전")
            << at(21, 0) << Wheel::meridiem << 35 << false << "오전";
    }
    void flingAndSlowRelease() {
        QFETCH(QDateTime, start);
        QFETCH(Wheel, wheel);
        QFETCH(int, dy);
        QFETCH(bool, fast);
        QFETCH(QString, text);
        SpinnerFixture f(start);
        if (fast)
            drag(f.column(wheel), dy, 10, 1);
        else
            drag(f.column(wheel), dy, 200, 200);
        f.settle();
        QCOMPARE(f.middle(wheel), text);
        const double offset = f.column(wheel)->offset();
        QCOMPARE(offset, std::round(offset / 60) * 60);
        if (wheel == Wheel::meridiem)
            QVERIFY(offset == 0 || offset == 60);
        // Two reports even where the wheel returns to its row: a finished drag is reported,
        // changed value or not. The report may come after settling ends, so the count is polled.
        QTRY_COMPARE(f.reports.size(), 2);
        QVERIFY(!f.spinner->hourMoving() && !f.spinner->minuteMoving() && !f.spinner->meridiemMoving());
    }

    void mouseDragAndWheelNotch() {
        SpinnerFixture f(at(8, 15));
        // A drag of exactly one row up, slowly: the next hour, reported once.
        drag(f.column(Wheel::hour), -60, 200, 200);
        QCOMPARE(f.middle(Wheel::hour), QStringLiteral("9"));
        QCOMPARE(f.reports.size(), 2);
        QCOMPARE(f.reports.last().time(), QTime(9, 15));
        // One wheel notch back on the minute.
        turn(f.column(Wheel::minute), -1);
        QCOMPARE(f.reports.last().time(), QTime(9, 14));
        // A touchpad's small deltas turn a row only once they make a notch.
        turn(f.column(Wheel::minute), 1, 30);
        // Start, drag, notch back and this one make four. The events of 30 add up to a single
        // notch and so to a single report.
        QCOMPARE(f.reports.size(), 4);
        QCOMPARE(f.reports.last().time(), QTime(9, 15));
        QWheelEvent part(QPointF(20, 90), QPointF(20, 90), QPoint(), QPoint(0, -60), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.column(Wheel::minute), &part);
        QCOMPARE(f.reports.size(), 4);
        QCOMPARE(f.middle(Wheel::minute), QStringLiteral("15"));
        // A press and release without a drag scrolls nothing and reports nothing.
        QTest::mouseClick(f.column(Wheel::hour), Qt::LeftButton, {}, QPoint(20, 90));
        QCOMPARE(f.reports.size(), 4);
    }

    void movingColumnIgnoresInput() {
        SpinnerFixture f(at(15, 30));
        SpinnerColumn *hour = f.column(Wheel::hour);
        drag(hour, -70, 10, 1); // a flick: four rows on, "7"
        QVERIFY(hour->isSettling());
        QVERIFY(f.spinner->hourMoving());
        QVERIFY(hour->isCovered());
        // QTest and sendEvent deliver to whatever widget they are given, so the target is looked
        // up as a real pointer would find it; aimed at the column itself, the events would go past
        // the cover.
        QWidget *hit = f.hitAt(Wheel::hour);
        QVERIFY(hit != hour);
        // A press, a drag back and a wheel turn on the moving column land on its cover.
        drag(hit, 200, 10, 1);
        turn(hit, -5);
        QVERIFY(hour->isSettling());
        f.settle();
        QCOMPARE(f.middle(Wheel::hour), QStringLiteral("7"));
        QVERIFY(!hour->isCovered());
        QCOMPARE(f.reports.size(), 2);
        // The other wheels stayed where they were.
        QCOMPARE(f.middle(Wheel::meridiem), QStringLiteral("오후"));
        QCOMPARE(f.middle(Wheel::minute), QStringLiteral("30"));
        QCOMPARE(f.reports.last().time(), QTime(19, 30));
    }

    void amPmHasNoCover() {
        SpinnerFixture f(at(9, 30));
        SpinnerColumn *meridiem = f.column(Wheel::meridiem);
        drag(meridiem, -20, 10, 1);
        QVERIFY(meridiem->isSettling());
        QVERIFY(f.spinner->meridiemMoving());
        QVERIFY(!meridiem->isCovered());
        QCOMPARE(f.hitAt(Wheel::meridiem), meridiem);
        // A press catches it; the release lets it rest on the nearer half.
        QTest::mousePress(meridiem, Qt::LeftButton, {}, QPoint(20, 90), 1);
        // The press stops the wheel wherever it happens to be, so the half it rests on depends on
        // timing and both are accepted below.
        QVERIFY(!meridiem->isSettling());
        QTest::mouseRelease(meridiem, Qt::LeftButton, {}, QPoint(20, 90), 1);
        f.settle();
        const double offset = meridiem->offset();
        QVERIFY(offset == 0 || offset == 60);
        // Flick, catch and release count as one scroll, hence a single report after the first.
        QCOMPARE(f.reports.size(), 2);
    }
};

QTEST_MAIN(TstPickerSpinner)
#include "tst_picker_spinner.moc"
