#include "ui/mainpage/home_services.h"

#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "main.h"
#include "network/api/api_controller.h"
#include "platform/window_control.h"
#include "ui/mainpage/page_address_controller.h"
#include "ui/mainpage/page_call_controller.h"
#include "ui/mainpage/page_message_controller.h"
#include "ui/message/message_detail.h"
#include "ui/setting/page_setting.h"
#include "util/preference.h"
#include "util/widgets/util.h"

#include <QCoreApplication>

namespace {

HomeServices defaults() {
    HomeServices hooks;
    hooks.makeCall = [](const QString &number) { Get::put<APIController>()->makeCall(number); };
    hooks.findContact = [](const QString &keyword, HomeServices::AddressReply onSuccess,
                           HomeServices::AddressReply onFail) {
        AddressListOptions options;
        options.keyword = keyword;
        options.size = 1;
        options.onFail = std::move(onFail);
        Get::put<APIController>()->getAddressList(std::move(onSuccess), 1, options);
    };
    hooks.getUnreadCount = [] { Get::put<APIController>()->getUnreadCount(); };
    hooks.setCurrentTab = [](int tab) { Get::put<SoftphoneController>()->currentTab = tab; };
    hooks.currentTab = [] {
        // Nothing has changed the tab while the engine does not exist yet.
        const SoftphoneController *engine = Get::existing<SoftphoneController>();
        return engine ? engine->currentTab : 2;
    };
    hooks.openWebPage = [](const QString &key) { Util::marvikPagePop(key); };
    hooks.setPushData = [](const QString &data) { Preference::instance().setPushData(data); };
    hooks.quitApplication = [] {
        if (auto *control = appWindowControl())
            control->destroy();
        else
            QCoreApplication::quit();
    };
    hooks.makeSettingPage = [] { return new PageSetting; };
    hooks.tabArrival[3] = [] { PageCallController::arrive(); };
    hooks.tabArrival[0] = [] { PageAddressController::arrive(); };
    hooks.openMessageDetail = MessageDetail::open;
    hooks.tabArrival[1] = [] { PageMessageController::arrive(); };
    return hooks;
}

} // namespace

HomeServices &HomeServices::instance() {
    static HomeServices hooks = defaults();
    return hooks;
}
