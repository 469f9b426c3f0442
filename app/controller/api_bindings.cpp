#include "controller/api_bindings.h"

#include "controller/dialog_api_reply_ui.h"
#include "controller/session_end.h"
#include "network/api/api_handover.h"
#include "ui/intro/intro.h"
#include "util/widgets/util.h"

void ApiBindings::install() {
    static DialogApiReplyUi dialogs;
    ApiReplyUi::setInstance(&dialogs);

    ApiHandover &hooks = ApiHandover::instance();
    hooks.endSession = &SessionEnd::run;
    hooks.returnToIntro = &Intro::open;
    hooks.openPointsPage = [] { Util::marvikPagePop(QStringLiteral("point")); };
    // No host answers the restart request on this platform: restartApp stays unset.
}
