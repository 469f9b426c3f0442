#include "ui/softphone/softphone_calling_page_for_ios.h"

#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "ui/softphone/softphone_call_button.h"
#include "ui/softphone/softphone_call_info.h"
#include "ui/softphone/softphone_calling_page.h"
#include "ui/softphone/softphone_calling_page_for_android.h"

#include <QVBoxLayout>

SoftphoneCallingPageForIOS::SoftphoneCallingPageForIOS(QWidget *parent) : Page(parent) {
    setObjectName(QStringLiteral("softphoneCallingPageForIOS"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);
    auto *info = new SoftphoneCallInfo(this);
    auto *hangup =
        new SoftphoneCallButton(QStringLiteral("assets/icons/darkmode/softphone_hangup.png"),
                                QStringLiteral("통화종료"), SoftphoneCallingPage::controlSide(), this);
    hangup->setObjectName(QStringLiteral("hangupButton"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(info, 1);
    layout->addWidget(hangup, 0, Qt::AlignHCenter);
    layout->addSpacing(60);
    SoftphoneCallingPageForAndroid::bindCallInfo(info, this);
    connect(hangup, &QAbstractButton::clicked, this, [] { Get::put<SoftphoneController>()->hangup(); });
}
