/*
 * Selects the process-wide ringtone list: an installed pointer wins, and while it is null a
 * function-local desktop list answers.
 */
#include "platform/system_ringtones.h"

namespace marvik::platform {

namespace {
SystemRingtones *g_installed = nullptr;
} // namespace

SystemRingtones &SystemRingtones::instance() {
    static DesktopSystemRingtones desktop;
    return g_installed ? *g_installed : desktop;
}

SystemRingtones *SystemRingtones::setInstance(SystemRingtones *list) {
    SystemRingtones *previous = g_installed;
    // The pointer is not owned, so the list must outlive its installation.
    g_installed = list;
    return previous;
}

} // namespace marvik::platform
