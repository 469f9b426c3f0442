// Linked into every suite on the application's code: its widgets start with the program's own
// look, and the REST client with the program's dialogs and hand-over, as the program sets both
// before its first screen.

#include "controller/api_bindings.h"
#include "core/widgets/app_look.h"
#include "ui/common/stateful_window.h"
#include "windows/create_window_title.h"

#include <QApplication>

namespace {

void startAsTheProgram() {
    ApiBindings::install();
    StatefulWindow::setTitleBar([](QWidget *parent) { return new CreateWindowTitle(parent); });
    // Suites without widgets have no palette or style to set.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        AppLook::apply();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startAsTheProgram)
