/*
 * Passes each request to the matching process-wide hook. An unset hook makes the request do
 * nothing, while the standby minutes fall back to standbyTimeout.
 */
#include "controller/softphone/softphone_neighbours.h"

#include "controller/softphone/standby_timeout.h"

namespace {

void run(const std::function<void()> &hook) {
    if (hook)
        hook();
}

} // namespace

// Built on first use, so wiring code can set hooks at any point during start-up.
SoftphoneNeighbours::Hooks &SoftphoneNeighbours::Hooks::instance() {
    static Hooks hooks;
    return hooks;
}

void SoftphoneNeighbours::clearDialPad() {
    run(Hooks::instance().clearDialPad);
}

void SoftphoneNeighbours::reloadCallHistory() {
    run(Hooks::instance().reloadCallHistory);
}

void SoftphoneNeighbours::resetIntro() {
    run(Hooks::instance().resetIntro);
}

int SoftphoneNeighbours::standbyMinutes() {
    const auto &minutes = Hooks::instance().standbyMinutes;
    return minutes ? minutes() : standbyTimeout;
}
