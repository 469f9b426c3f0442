/*
 * Keeps notices in memory and replays their payloads as clicks; a notice refused through canShow
 * is not recorded, so it cannot be clicked by clickLast().
 */
#include "desktop_notifier_double.h"

namespace marvik::platform {

bool DesktopNotifierDouble::show(const DesktopNotice &notice) {
    if (!canShow)
        return false;
    shown << notice;
    return true;
}

bool DesktopNotifierDouble::clickLast() {
    if (shown.isEmpty())
        return false;
    deliverClick(shown.last().payload);
    return true;
}

} // namespace marvik::platform
