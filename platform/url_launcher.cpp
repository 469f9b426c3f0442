/*
 * Decides by scheme whether an address may leave the program, then passes it to the desktop's
 * handler. The process-wide launcher is the installed one, or a desktop launcher built on first
 * use. Launching repeats the check, so callers need not ask first.
 */
#include "platform/url_launcher.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace marvik::platform {

namespace {

UrlLauncher *g_installed = nullptr;

DesktopUrlLauncher &desktopLauncher() {
    static DesktopUrlLauncher launcher;
    return launcher;
}

} // namespace

UrlLauncher &UrlLauncher::instance() {
    return g_installed ? *g_installed : desktopLauncher();
}

UrlLauncher *UrlLauncher::setInstance(UrlLauncher *launcher) {
    UrlLauncher *previous = g_installed;
    g_installed = launcher;
    return previous;
}

bool DesktopUrlLauncher::canLaunch(const QUrl &url) const {
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    // "mailto:?subject=x" has an empty path, meaning no recipient, and is refused.
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    if (scheme == QLatin1String("file"))
        return url.isLocalFile() && url.host().isEmpty() && QFileInfo(url.toLocalFile()).isFile();
    return false;
}

bool DesktopUrlLauncher::launch(const QUrl &url) {
    return canLaunch(url) && QDesktopServices::openUrl(url);
}

} // namespace marvik::platform
