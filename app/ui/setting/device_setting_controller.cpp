/*
 * Ends a device save with the saved notice or an error toast; values never loaded count as a
 * failure.
 */
#include "ui/setting/device_setting_controller.h"

#include "network/api/api_reply.h"
#include "util/widgets/util.h"

void DeviceSettingController::finishSave(bool everyWriteAnswered) {
    if (isLoaded() && everyWriteAnswered)
        showSaved();
    else
        Util::showToast(QString::fromUtf8(ApiReply::internalErrorMessage));
}
