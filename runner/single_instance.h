#pragma once

namespace marvik::runner {

// Ends every other process that runs an executable of our own file name (ASCII letter case
// aside), for the same user and on the same display, so that the newest copy runs. Runs before
// the application module loads. A process that cannot be checked is left alone.
void terminateOtherInstances();

} // namespace marvik::runner
