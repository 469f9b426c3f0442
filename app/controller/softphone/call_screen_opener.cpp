/*
 * Gets the screens from the hooks, an unset hook opening nothing, and remembers the calling screen
 * in a QPointer, so a page destroyed during the call can be opened again.
 */
#include "controller/softphone/call_screen_opener.h"

#include "controller/screen_hooks.h"

#include <QWidget>

QWidget *CallScreenOpener::openIncoming() const {
    const auto &open = ScreenHooks::instance().openIncomingCall;
    return open ? open() : nullptr;
}

void CallScreenOpener::openCalling() {
    if (m_calling)
        return; // opened at the press of an outgoing call
    if (const auto &open = ScreenHooks::instance().openCallingPage)
        m_calling = open();
}
