/*
 * Opens the updater at the configured path through a launcher that can be replaced. A failure is
 * only reported through cprint, and the caller learns nothing of it.
 */
#include "windows/update/open_installed_updater.h"

#include "platform/process_launcher_qt.h"
#include "util/app_settings.h"
#include "util/cprint.h"

#include <QDir>

namespace {

// Not owned: whoever installs a launcher keeps it alive until it is replaced or reset to null.
marvik::platform::ProcessLauncher *installedLauncher = nullptr;

marvik::platform::ProcessLauncher &launcher() {
    static marvik::platform::QtProcessLauncher platformLauncher;
    return installedLauncher ? *installedLauncher : platformLauncher;
}

} // namespace

void openInstalledUpdater() {
    // The setting is written with doubled slashes, as the shell accepts them.
    const QString path = QDir::cleanPath(AppSettings::current().installedUpdaterPath);
    if (!launcher().openFile(path))
        cprint(QStringLiteral("installed updater not started: ") + path);
}

// Returning the previous launcher lets a caller put it back afterwards, so nested replacements
// unwind in order.
marvik::platform::ProcessLauncher *setInstalledUpdaterLauncher(marvik::platform::ProcessLauncher *l) {
    marvik::platform::ProcessLauncher *previous = installedLauncher;
    installedLauncher = l;
    return previous;
}
