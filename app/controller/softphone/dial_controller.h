#pragma once

#include "core/controller.h"
#include "core/rx.h"

#include <QString>

// The call information of the calling screens; only the calling engine writes it.
class DialController : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;

    void SetUserInfo();
    void SetDefaultCallInfo();
    void setIncomingCallInfoNum(const QString &value);
    void setIncomingCallInfoName();

    // The service's default caller picture.
    static QString defaultImageUrl();

    Rx<QString> number;
    Rx<QString> name;
    Rx<QString> infoLine1;
    Rx<QString> infoLine2;
    Rx<QString> imageUrl;
    QString keyword;
};
