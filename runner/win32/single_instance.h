#pragma once

namespace marvik::win32 {

// The newest copy runs: among the processes that run an executable of our own file name (letter
// case aside), for the same user and in the same session, the one created last. Ends the older
// copies and returns true; returns false, ending nothing, when a newer copy already runs. Creation
// order decides, not which copy looks first. A process that cannot be checked is left alone.
bool TerminateOtherInstances();

} // namespace marvik::win32
