#include "network/api/api_handover.h"

#include "core/navigator.h"
#include "ui/intro/intro.h"
#include "util/navigation_service.h"

namespace {

ApiHandover defaults() {
    ApiHandover hooks;
    hooks.returnToIntro = [] {
        if (Navigator *navigator = NavigationService::instance().navigatorKey())
            navigator->replaceAll(new Intro);
    };
    // No host answers the restart request on this platform; nothing is sent.
    return hooks;
}

} // namespace

ApiHandover &ApiHandover::instance() {
    static ApiHandover hooks = defaults();
    return hooks;
}
