// Linked into every suite on the application's code: its widgets start with the program's own
// look, and every hook table with the program's wiring, as the program sets both before its first
// screen.

#include "core/widgets/app_look.h"
#include "wiring.h"

#include <QApplication>

namespace {

void startAsTheProgram() {
    Wiring::install();
    // Suites without widgets have no palette or style to set.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        AppLook::apply();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startAsTheProgram)
