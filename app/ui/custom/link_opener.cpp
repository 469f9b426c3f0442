/*
 * Sends addresses through a replaceable opener, falling back to one that uses the desktop's
 * services.
 */
#include "ui/custom/link_opener.h"

#include <QDesktopServices>

namespace {

class DesktopOpener : public LinkOpener {
public:
    void open(const QUrl &url) override { QDesktopServices::openUrl(url); }
};

LinkOpener *currentOpener = nullptr;

} // namespace

LinkOpener &LinkOpener::current() {
    static DesktopOpener desktop;
    return currentOpener ? *currentOpener : desktop;
}

// Only the pointer is kept: pass nullptr before destroying the opener that was set.
void LinkOpener::setCurrent(LinkOpener *opener) {
    currentOpener = opener;
}
