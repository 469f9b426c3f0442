/*
 * Accepts an absolute path unless it begins with a doubled slash or backslash, the form of a
 * network share.
 */
#include "platform/process_launcher.h"

#include <QDir>

namespace marvik::platform {

bool ProcessLauncher::isLocalAbsolutePath(const QString &path) {
    if (path.isEmpty() || path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//")))
        return false;
    return QDir::isAbsolutePath(path);
}

} // namespace marvik::platform
