#pragma once

// The standby minutes of the idle check, one value for the whole process: the PC options write it
// on every load and save, the calling engine seeds it when it becomes ready, and only the engine's
// idle check reads it. Below 1 means standby is off.
inline int standbyTimeout = 15;
