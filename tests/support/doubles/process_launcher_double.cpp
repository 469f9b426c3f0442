/*
 * Logs each request as an operation with its target and arguments, then returns the one shared
 * succeed flag. Requests are recorded even when they are told to fail.
 */
#include "process_launcher_double.h"

namespace marvik::platform {

bool ProcessLauncherDouble::start(const QString &program, const QStringList &arguments) {
    calls << Call{QStringLiteral("start"), program, arguments};
    return succeed;
}

bool ProcessLauncherDouble::openFolder(const QString &folderPath) {
    calls << Call{QStringLiteral("openFolder"), folderPath, {}};
    return succeed;
}

bool ProcessLauncherDouble::openFile(const QString &filePath) {
    calls << Call{QStringLiteral("openFile"), filePath, {}};
    return succeed;
}

bool ProcessLauncherDouble::openSoundSettings() {
    // There is no target to name, so the target and the arguments stay empty.
    calls << Call{QStringLiteral("openSoundSettings"), {}, {}};
    return succeed;
}

} // namespace marvik::platform
