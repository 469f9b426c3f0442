#include "network/api/api_reply_ui.h"

#include "network/api/dialog_api_reply_ui.h"

namespace {
ApiReplyUi *installed = nullptr;
}

ApiReplyUi &ApiReplyUi::instance() {
    static DialogApiReplyUi dialogs;
    return installed ? *installed : dialogs;
}

ApiReplyUi *ApiReplyUi::setInstance(ApiReplyUi *ui) {
    ApiReplyUi *previous = installed;
    installed = ui;
    return previous;
}
