/*
 * Requests the month's usage and spreads the reply's record over the Rx fields that the screen
 * listens to.
 */
#include "ui/setting/usage_controller.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "ui/setting/apply_loaded.h"

using namespace marvik::data;

namespace {

// One field that is present, even with an empty text, makes the allowance count as given.
bool isEmpty(const FreeAllowance &free) {
    return !free.CALL_L && !free.CALL_M && !free.MESSAGE_L && !free.MESSAGE_S;
}

} // namespace

const QString UsageController::loadFailedText =
    QStringLiteral("사용량을 불러오지 못했습니다.\n화면을 닫았다가 다시 열면 다시 불러옵니다.");

UsageController::UsageController() {
    Get::put<APIController>();
}

void UsageController::load() {
    // A reply without its record is as unreadable as a broken one.
    Get::put<APIController>()->getMessageUsage(applyLoaded<ResultUsage>(this), failedLoad(this));
}

void UsageController::apply(const Usage &usage) {
    schoolFree.update([&usage](SchoolFree &v) { v = usage.schoolFree; });
    personalFree.update([&usage](PersonalFree &v) { v = usage.personalFree; });
    limitData.update([&usage](LimitData &v) { v = usage.limitData; });
    unLimit.set(usage.unLimit);
    // The flags follow the amounts, because each change can redraw the screen at once: a listener
    // that sees a flag turn false already finds the new amounts in place.
    schoolFreeEmpty.set(isEmpty(usage.schoolFree));
    personalFreeEmpty.set(isEmpty(usage.personalFree));
    // An empty text counts as present.
    limitEmpty.set(!usage.limitData.limitAmount && !usage.limitData.limitType);
    usageDataList.update([&usage](QList<UsageData> &v) { v = usage.usage; });
}
