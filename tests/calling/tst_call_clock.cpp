/*
 * Plays short lines of steps on a CallClock whose time is moved by hand, then compares the text,
 * the running flag and the number of timers left. No real time passes.
 */
#include "manual_clock.h"

#include "controller/softphone/call_clock.h"

#include <QTest>

// The clock's own lifetime; what it shows at each second is the engine suite's clock table.
class TstCallClock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lifetime_data() {
        QTest::addColumn<QString>("steps"); // start, stop, reset, or milliseconds to advance
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("running");
        // The first run's 5 s must be forgotten: only the 1 s after the second start counts.
        QTest::newRow("a restart replaces the running clock") << "start 5000 start 1000"
                                                              << "00:01" << true;
        QTest::newRow("stopped, the text stays") << "start 2000 stop 5000"
                                                 << "00:02" << false;
        QTest::newRow("reset, back at 00:00") << "start 2000 reset 5000"
                                              << "00:00" << false;
        QTest::newRow("started again after a stop") << "start 3000 stop start 1000"
                                                    << "00:01" << true;
    }
    void lifetime() {
        QFETCH(QString, steps);
        QFETCH(QString, shown);
        QFETCH(bool, running);
        // Comes before the CallClock, so the manual clock is in place when the timers are made and
        // is removed last.
        ManualClockScope scope;
        // A starting text the clock does not produce in these rows, so "00:00" after a reset must
        // have been written.
        Rx<QString> elapsed{QStringLiteral("--:--")};
        CallClock clock(elapsed);
        // Any word other than the three commands is taken as milliseconds.
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            if (step == QLatin1String("start"))
                clock.start();
            else if (step == QLatin1String("stop"))
                clock.stop();
            else if (step == QLatin1String("reset"))
                clock.reset();
            else
                scope.clock.advance(step.toLongLong());
        }
        QCOMPARE(elapsed(), shown);
        QCOMPARE(clock.isRunning(), running);
        // A replaced clock leaves no timer behind to tick twice.
        QCOMPARE(scope.clock.activeTimerCount(), running ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TstCallClock)
#include "tst_call_clock.moc"
