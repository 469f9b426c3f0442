/*
 * Builds a one-button notice whose confirm button opens a web address.
 */
#include "ui/dialog/page_link_popup.h"

#include "platform/url_launcher.h"
#include "ui/dialog/common_popup.h"
#include "util/logger.h"

DialogHandle showPageLinkPopup(const QString &message, const QString &title, const QUrl &address) {
    CommonPopupOptions options;
    options.title = title;
    options.buttonNum = 1;
    options.isPositive = false;
    // address is copied into the closure, which runs after this function has returned.
    options.onConfirmClick = [address] {
        if (address.isEmpty())
            return;
        auto &launcher = marvik::platform::UrlLauncher::instance();
        // launch is tried only when canLaunch agrees, and a failure of either prints the line.
        if (!launcher.canLaunch(address) || !launcher.launch(address))
            consoleLine(QStringLiteral("Can't launch ") + address.toString());
    };
    return showPopup(commonPopup(message, options), false);
}
