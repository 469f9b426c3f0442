#include "ui/setting/usage_controller.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "network/api/api_reply_ui.h"

#include <QPointer>

using namespace marvik::data;

namespace {

bool isEmpty(const FreeAllowance &free) {
    return !free.CALL_L && !free.CALL_M && !free.MESSAGE_L && !free.MESSAGE_S;
}

} // namespace

UsageController::UsageController() {
    Get::put<APIController>();
}

void UsageController::load() {
    const QPointer<UsageController> self(this);
    Get::put<APIController>()->getMessageUsage([self](const ResultUsage &reply) {
        if (!self || self->isClosed())
            return;
        // A reply without its record is as unreadable as a broken one.
        if (!reply.resultData) {
            ApiReplyUi::instance().showInternalError();
            return;
        }
        self->apply(*reply.resultData);
    });
}

void UsageController::apply(const Usage &usage) {
    schoolFree.update([&usage](SchoolFree &v) { v = usage.schoolFree; });
    personalFree.update([&usage](PersonalFree &v) { v = usage.personalFree; });
    limitData.update([&usage](LimitData &v) { v = usage.limitData; });
    unLimit.set(usage.unLimit);
    schoolFreeEmpty.set(isEmpty(usage.schoolFree));
    personalFreeEmpty.set(isEmpty(usage.personalFree));
    // An empty text counts as present.
    limitEmpty.set(!usage.limitData.limitAmount && !usage.limitData.limitType);
    usageDataList.update([&usage](QList<UsageData> &v) { v = usage.usage; });
}
