#include "controller/api_bindings.h"

#include "controller/session_end.h"
#include "core/navigator.h"
#include "network/api/api_handover.h"
#include "ui/dialog/dialog_api_reply_ui.h"
#include "ui/intro/intro.h"
#include "util/navigation_service.h"
#include "util/util.h"

void ApiBindings::install() {
    static DialogApiReplyUi dialogs;
    ApiReplyUi::setInstance(&dialogs);

    ApiHandover &hooks = ApiHandover::instance();
    hooks.endSession = &SessionEnd::run;
    hooks.returnToIntro = [] {
        if (Navigator *navigator = NavigationService::instance().navigatorKey())
            navigator->replaceAll(new Intro);
    };
    hooks.openPointsPage = [] { Util::marvikPagePop(QStringLiteral("point")); };
    // No host answers the restart request on this platform: restartApp stays unset.
}
