/*
 * Drives the 12-hour time picker as a user would and checks the text it hands back. Before each
 * test row init() builds a navigator with one page, and the dialog is then opened on that page
 * with a stored string such as "10:10". picker() finds the open dialog, turn() sets its wheels,
 * and a click on confirm or cancel ends it. The result and the closing are awaited in the event
 * loop, since neither has to be there when the click returns.
 */
#include "core/widgets/navigator.h"
#include "core/widgets/page.h"
#include "omni/omni_dtp_basic.h"
#include "omni/spinner_column.h"
#include "omni/time_picker_spinner.h"
#include "ui/dialog/time_picker_dialog.h"

#include <QAbstractButton>
#include <QTest>

// The 12-hour time picker: its start, what it stores, and cancelling.
class TstTimePickerDialog : public QObject {
    Q_OBJECT
    std::unique_ptr<Navigator> navigator;
    Page *page = nullptr;

    // Null when no dialog is open or the top one is of another type.
    TimePickerDialog *picker() const { return qobject_cast<TimePickerDialog *>(navigator->topDialog()); }
    // Turns a wheel to a row as a drag would leave it.
    static void turn(SpinnerColumn *column, int row) {
        // Offset 0 selects row 1, so row 20 needs 19 item heights and 오전, row 1, needs 0.
        column->jumpTo((row - 1) * TimePickerSpinner::_getItemHeight);
    }

private Q_SLOTS:
    void init() {
        navigator = std::make_unique<Navigator>();
        navigator->resize(324, 631);
        page = new Page;
        navigator->push(page);
        navigator->show();
    }
    // Takes a dialog left open by a failed row away with its navigator, so the next row starts
    // clean.
    void cleanup() { navigator.reset(); }

    void parsesStored_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QTime>("time");
        QTest::newRow("morning") << "08:30" << QTime(8, 30);
        QTest::newRow("one digit") << "7:5" << QTime(7, 5);
        QTest::newRow("evening") << "23:59" << QTime(23, 59);
        // An invalid QTime marks text that must give no value at all; 00:00 would be a valid time.
        QTest::newRow("empty") << "" << QTime();
        QTest::newRow("hour 24") << "24:00" << QTime();
        QTest::newRow("minute 60") << "10:60" << QTime();
        QTest::newRow("seconds") << "10:00:00" << QTime();
        QTest::newRow("words") << "오전 8:30" << QTime();
    }
    void parsesStored() {
        QFETCH(QString, stored);
        QFETCH(QTime, time);
        const std::optional<QTime> parsed = parseStoredTime(stored);
        QCOMPARE(parsed.has_value(), time.isValid());
        if (parsed)
            QCOMPARE(*parsed, time);
    }

    void opensAtTheStoredTime_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("hourRow"); // the hour wheel's middle copy: 12 + hour % 12
        QTest::addColumn<int>("minuteRow");
        QTest::addColumn<int>("meridiem"); // 1 오전, 2 오후
        // 12 + 8 % 12 = 20 for the hour, 60 + 30 = 90 for the minute.
        QTest::newRow("08:30") << "08:30" << 20 << 90 << 1;
        QTest::newRow("13:05 in the afternoon") << "13:05" << 13 << 65 << 2;
        // Midnight and noon share row 12, as 0 % 12 and 12 % 12 are both 0; only the meridiem
        // tells them apart.
        QTest::newRow("00:00 is 12 in the morning") << "00:00" << 12 << 60 << 1;
        QTest::newRow("12:00 is 12 in the afternoon") << "12:00" << 12 << 60 << 2;
        // The time passed as now is 21:47, so the rows are 12 + 9 = 21 and 60 + 47 = 107, in the
        // afternoon.
        QTest::newRow("empty: now") << "" << 12 + 21 % 12 << 60 + 47 << 2;
        QTest::newRow("malformed: now") << "9시" << 12 + 21 % 12 << 60 + 47 << 2;
    }
    void opensAtTheStoredTime() {
        QFETCH(QString, stored);
        // Passing the current time in keeps the rows that fall back to it independent of the
        // clock.
        QVERIFY(showTimePickerDialog(page, stored, {}, QTime(21, 47, 13)).isOpen());
        QVERIFY(picker());
        TimePickerSpinner *spinner = picker()->spinner();
        QTEST(spinner->hourIndex(), "hourRow");
        QTEST(spinner->minuteIndex(), "minuteRow");
        QTEST(spinner->meridiemIndex(), "meridiem");
        QCOMPARE(spinner->hourColumn()->rowText(spinner->hourIndex()),
                 QString::number(TimePickerSpinner::getItemNumber(spinner->hourIndex(), 12)));
    }

    void storesTwoDigits_data() {
        QTest::addColumn<int>("hour"); // as the wheel shows it, 1 to 12
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("meridiem"); // 1 오전, 2 오후
        QTest::addColumn<QString>("stored");
        QTest::newRow("7:05 오전") << 7 << 5 << 1 << "07:05";
        QTest::newRow("12:00 오전") << 12 << 0 << 1 << "00:00";
        QTest::newRow("12:09 오후") << 12 << 9 << 2 << "12:09";
        QTest::newRow("1:30 오후") << 1 << 30 << 2 << "13:30";
        QTest::newRow("11:59 오후") << 11 << 59 << 2 << "23:59";
    }
    void storesTwoDigits() {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, meridiem);
        QStringList picked;
        showTimePickerDialog(page, QStringLiteral("10:10"), [&](const QString &t) { picked << t; });
        TimePickerSpinner *spinner = picker()->spinner();
        // 12 % 12 is 0, so hour 12 goes to row 12 and hour 1 to row 13.
        turn(spinner->hourColumn(), 12 + hour % 12);
        turn(spinner->minuteColumn(), 60 + minute);
        turn(spinner->meridiemColumn(), meridiem);
        QTest::mouseClick(picker()->buttons()->confirmButton(), Qt::LeftButton);
        QFETCH(QString, stored);
        // Comparing the whole list also fails if the callback ran twice.
        QTRY_COMPARE(picked, QStringList{stored});
        QTRY_VERIFY(!navigator->topDialog());
    }

    void cancelPicksNothing_data() {
        QTest::addColumn<bool>("outside");
        QTest::newRow("취소") << false;
        QTest::newRow("tap outside") << true;
    }
    void cancelPicksNothing() {
        int picks = 0;
        showTimePickerDialog(page, QStringLiteral("10:10"), [&](const QString &) { ++picks; });
        // Moves the hour from 10 to 3, so cancelling has a changed value to drop.
        turn(picker()->spinner()->hourColumn(), 15);
        QFETCH(bool, outside);
        if (outside)
            navigator->maybePop();
        else
            QTest::mouseClick(picker()->buttons()->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!navigator->topDialog());
        // Gives a late callback its chance to run before the count is read.
        QCoreApplication::processEvents();
        QCOMPARE(picks, 0);
    }

    void noPickOnceTheCallerIsGone() {
        int picks = 0;
        auto *caller = new QWidget(page);
        showTimePickerDialog(caller, QStringLiteral("10:10"), [&](const QString &) { ++picks; });
        // The dialog stays open without its caller, but confirming must no longer reach the
        // callback.
        delete caller;
        QTest::mouseClick(picker()->buttons()->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!navigator->topDialog());
        QCOMPARE(picks, 0);
    }
};

QTEST_MAIN(TstTimePickerDialog)
#include "tst_time_picker_dialog.moc"
