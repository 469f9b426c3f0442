#pragma once

// Whole minutes without mouse activity anywhere on the desktop: a minute tick adds one, every
// low-level mouse event (move, button, wheel) sets the count back to 0; keys never do.

#include <atomic>

namespace marvik::win32 {

// Ticked on the UI thread, reset on the idle-watch thread, read by "getStandbyCheck".
extern std::atomic<int> idleMinutes;

// Mouse events the hook has seen, for hosts that keep their own count (the Qt host on Windows).
extern std::atomic<unsigned> mouseEvents;

// Starts the idle-watch thread with its mouse hook, once per process; it lives until the process ends.
void StartIdleWatch();
// True once the hook is installed (tests await it before they move the mouse).
bool IdleWatchReady();

} // namespace marvik::win32
