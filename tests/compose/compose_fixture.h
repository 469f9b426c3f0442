#pragma once

#include "core/design_units.h"
#include "core/navigator.h"
#include "platform/attachment_picker_double.h"
#include "ui/custom/custom_text.h"
#include "ui/dialog/common_popup.h"
#include "ui/message/message_attachments.h"
#include "util/navigation_service.h"

#include <QTest>

#include <memory>

// The message of the message dialog on top of navigator ("" when there is none).
inline QString topPopupMessage(const Navigator &navigator) {
    auto *popup = qobject_cast<CommonPopup *>(navigator.topDialog());
    if (!popup)
        return {};
    const auto texts = popup->findChildren<CustomText *>();
    return texts.isEmpty() ? QString() : texts.first()->text();
}

// A window navigator with a home page under the screens, and the scripted picker in place of the
// desktop one.
struct ComposeFixture {
    ComposeFixture() : picker(std::make_shared<marvik::platform::AttachmentPickerDouble>()) {
        DesignUnits::update(QSize(324, 720));
        MessageAttachments::setPicker(picker);
        navigator.setAsRoot();
        NavigationService::instance().setNavigator(&navigator);
        navigator.push(new QWidget);
        navigator.resize(324, 720);
        navigator.show();
    }
    ~ComposeFixture() {
        navigator.popUntilFirst();
        NavigationService::instance().setNavigator(nullptr);
        MessageAttachments::setPicker(nullptr);
    }

    QString topPopupMessage() const { return ::topPopupMessage(navigator); }

    std::shared_ptr<marvik::platform::AttachmentPickerDouble> picker;
    Navigator navigator;
};
