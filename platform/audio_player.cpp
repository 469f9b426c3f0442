#include "platform/audio_player.h"

namespace marvik::platform {

bool AudioPlayer::isAllowedSource(const QUrl &url) {
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("qrc"))
        return true;
    // A local file, never a share on another machine.
    return url.isLocalFile() && url.host().isEmpty();
}

} // namespace marvik::platform
