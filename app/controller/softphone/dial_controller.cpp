/*
 * Holds the observable call information and puts it back to its defaults; such a reset leaves
 * number and keyword as they are.
 */
#include "controller/softphone/dial_controller.h"

#include "util/app_settings.h"

void DialController::SetUserInfo() {
    SetDefaultCallInfo();
}

void DialController::SetDefaultCallInfo() {
    name.set(QString());
    infoLine1.set(QStringLiteral(" "));
    infoLine2.set(QString());
    imageUrl.set(defaultImageUrl());
}

void DialController::setIncomingCallInfoNum(const QString &value) {
    number.set(value);
}

void DialController::setIncomingCallInfoName() {
    name.set(QString());
}

// Built from the current AppSettings at each call, so a changed service address shows at the next
// reset.
QString DialController::defaultImageUrl() {
    return AppSettings::current().serviceWebUrl + QStringLiteral("/web/pc/img/callprofile.png");
}
