/*
 * Logs checks and launches in separate lists with separate scripted results; launch() does not
 * consult canLaunchResult.
 */
#include "doubles/recording_url_launcher.h"
#include "recording_url_launcher.h"

namespace marvik::platform {

bool RecordingUrlLauncher::canLaunch(const QUrl &url) const {
    checked.append(url);
    return canLaunchResult;
}

bool RecordingUrlLauncher::launch(const QUrl &url) {
    launched.append(url);
    return launchResult;
}

} // namespace marvik::platform
