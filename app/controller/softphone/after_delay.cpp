/*
 * Starts a timer whose callback deletes it; the pointer exists only after startTimer returns,
 * hence the shared holder.
 */
#include "controller/softphone/after_delay.h"

#include "core/clock.h"

#include <memory>

void afterDelay(qint64 ms, QObject *context, std::function<void()> work) {
    auto self = std::make_shared<QPointer<ClockTimer>>();
    *self = Clock::current().startTimer(ms, false, context, [self, work = std::move(work)] {
        if (*self)
            (*self)->deleteLater();
        work();
    });
}
