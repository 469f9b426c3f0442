/*
 * Checks that Rx values tell listeners about changes, and that clock timers fire when due and end
 * with their context or on stop(). Most timer tests install a manual clock through
 * ManualClockScope, so time moves only on advance() and hours pass at once; the last one waits on
 * the system clock.
 */
#include "manual_clock.h"

#include "core/rx.h"

#include <QTest>

class TstRxClock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void setNotifiesOnlyOnChange() {
        Rx<int> value(1);
        QObject context;
        QList<int> seen;
        // Listening does not report the current value, and setting an equal one is silent. The
        // second 3 comes from refresh(), which notifies without a change.
        value.listen(&context, [&](const int &v) { seen << v; });
        value.set(1);
        value.set(2);
        value.set(2);
        value.set(3);
        value.refresh();
        QCOMPARE(seen, (QList<int>{2, 3, 3}));
        QCOMPARE(value.value(), 3);
    }

    void listenerEndsWithItsContext() {
        Rx<QString> value;
        int calls = 0;
        {
            QObject context;
            value.listen(&context, [&](const QString &) { ++calls; });
            value.set(QStringLiteral("a"));
        }
        value.set(QStringLiteral("b"));
        QCOMPARE(calls, 1);
    }

    void manualClockFiresDueTimersInOrder() {
        ManualClockScope scope;
        QObject context;
        QStringList fired;
        Clock::current().startTimer(36000 * 1000LL, true, &context, [&] { fired << QStringLiteral("long"); });
        Clock::current().startTimer(1000, false, &context, [&] { fired << QStringLiteral("once"); });
        scope.clock.advance(999);
        QVERIFY(fired.isEmpty());
        scope.clock.advance(1);
        QCOMPARE(fired, QStringList{QStringLiteral("once")});
        // The repeating timer is due at 36,000,000 and 72,000,000 ms. This step runs from 1,000 to
        // 72,001,000, so it fires twice in one advance, while the single-shot timer stays quiet.
        scope.clock.advance(2 * 36000 * 1000LL);
        QCOMPARE(fired,
                 (QStringList{QStringLiteral("once"), QStringLiteral("long"), QStringLiteral("long")}));
        QCOMPARE(scope.clock.monotonicMs(), 1000 + 2 * 36000 * 1000LL);
        QCOMPARE(scope.clock.now(),
                 QDateTime(QDate(2026, 3, 2), QTime(9, 0)).addMSecs(scope.clock.monotonicMs()));
    }

    void timerDiesWithContextOrStop() {
        ManualClockScope scope;
        int calls = 0;
        auto context = std::make_unique<QObject>();
        ClockTimer *stopped = Clock::current().startTimer(10, true, context.get(), [&] { ++calls; });
        stopped->stop();
        Clock::current().startTimer(10, true, context.get(), [&] { ++calls; });
        scope.clock.advance(10);
        QCOMPARE(calls, 1);
        context.reset();
        scope.clock.advance(100);
        QCOMPARE(calls, 1);
        // Stopped and orphaned timers must also leave the clock's count.
        QCOMPARE(scope.clock.activeTimerCount(), 0);
    }

    void systemClockTimerRuns() {
        QObject context;
        bool fired = false;
        Clock::current().startTimer(5, false, &context, [&] { fired = true; });
        QTRY_VERIFY(fired);
    }
};

QTEST_MAIN(TstRxClock)
#include "tst_rx_clock.moc"
