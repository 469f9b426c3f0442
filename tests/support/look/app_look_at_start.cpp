// Linked into every suite on the application's code: its widgets start with the program's own
// look, as the program applies it before its first screen.

#include "core/app_look.h"

#include <QApplication>

namespace {

void applyAppLook() {
    // Suites without widgets have no palette or style to set.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        AppLook::apply();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(applyAppLook)
