#pragma once

#include <QUrl>

namespace marvik::platform {

// Opens addresses in the user's external applications (browser, mail, the
// system handler of a local file).
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    virtual bool canLaunch(const QUrl &url) const = 0;
    // True when the address was handed to an application.
    virtual bool launch(const QUrl &url) = 0;

    // The process-wide launcher: the desktop one unless a test installed its own.
    static UrlLauncher &instance();
    // Installs launcher (not owned) as the process-wide one; nullptr restores the
    // desktop launcher. Returns the one installed before.
    static UrlLauncher *setInstance(UrlLauncher *launcher);
};

// QDesktopServices. Only http, https, mailto and existing local files are
// handed on: other schemes could start arbitrary registered handlers.
class DesktopUrlLauncher : public UrlLauncher {
public:
    bool canLaunch(const QUrl &url) const override;
    bool launch(const QUrl &url) override;
};

} // namespace marvik::platform
