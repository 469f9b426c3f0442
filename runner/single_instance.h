#pragma once

namespace marvik::runner {

// The newest copy runs: among the processes that run an executable of our own file name (ASCII
// letter case aside), for the same user and on the same display, the one started last. Ends the
// older copies and returns true; returns false, ending nothing, when a newer copy already runs, so
// that this one ends before it starts. Start order decides, not which copy looks first. Runs
// before the application module loads. A process that cannot be checked is left alone.
bool terminateOtherInstances();

} // namespace marvik::runner
