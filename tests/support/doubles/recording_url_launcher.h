#pragma once

#include "platform/url_launcher.h"

#include <QList>
#include <QUrl>

namespace marvik::platform {

// Test double: records every address and opens nothing.
class RecordingUrlLauncher : public UrlLauncher {
public:
    bool canLaunch(const QUrl &url) const override;
    bool launch(const QUrl &url) override;

    bool canLaunchResult = true;
    bool launchResult = true;
    mutable QList<QUrl> checked;
    QList<QUrl> launched;
};

} // namespace marvik::platform
