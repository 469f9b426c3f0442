/*
 * Keeps the one ApiReplyUi that callers reach through instance(), with a silent one answering
 * while none is installed.
 */
#include "network/api/api_reply_ui.h"

namespace {

// Before the screens install theirs: requests still run, nothing shows.
class NoApiReplyUi : public ApiReplyUi {
public:
    BusyHandle showBusy() override { return 0; }
    void closeBusy(BusyHandle) override {}
    void showErrorPopup(const QString &) override {}
    void showInternalError() override {}
    void showRestartDialog(const QString &, std::function<void()>) override {}
    void showPointsDialog(const QString &, std::function<void()>) override {}
};

ApiReplyUi *installed = nullptr;

} // namespace

ApiReplyUi &ApiReplyUi::instance() {
    static NoApiReplyUi none;
    return installed ? *installed : none;
}

// The pointer is not owned, so an object must be uninstalled, by putting back the returned one or
// nullptr, before it is destroyed.
ApiReplyUi *ApiReplyUi::setInstance(ApiReplyUi *ui) {
    ApiReplyUi *previous = installed;
    installed = ui;
    return previous;
}
