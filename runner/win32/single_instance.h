#pragma once

namespace marvik::win32 {

// Ends every other process that runs an executable of our own file name (letter case aside),
// for the same user and in the same session; a process that cannot be checked is left alone.
void TerminateOtherInstances();

} // namespace marvik::win32
