#pragma once

namespace marvik::platform {

// Turns core dumps off for this process and the ones it starts, the first thing the program does:
// a core of the signed-in program would hold the password, the SIP password and the token in
// the clear. False when the system refused. On Windows this does nothing: crash reports there
// follow the system's error-reporting settings, which the program leaves alone.
bool keepSecretsOutOfCrashFiles();

} // namespace marvik::platform
