/*
 * Builds its content with the Android page's static build(), then connects the hang-up control
 * that returns to SoftphoneController::hangup(), an action build() leaves to its caller.
 */
#include "ui/softphone/softphone_calling_page_for_ios.h"

#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "ui/softphone/softphone_call_button.h"
#include "ui/softphone/softphone_calling_page_for_android.h"

SoftphoneCallingPageForIOS::SoftphoneCallingPageForIOS(QWidget *parent) : Page(parent) {
    setObjectName(QStringLiteral("softphoneCallingPageForIOS"));
    SoftphoneCallButton *hangup = SoftphoneCallingPageForAndroid::build(this);
    connect(hangup, &QAbstractButton::clicked, this, [] { Get::put<SoftphoneController>()->hangup(); });
}
