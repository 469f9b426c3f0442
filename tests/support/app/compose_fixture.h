#pragma once

#include "doubles/attachment_picker_double.h"
#include "navigator_fixture.h"

#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "ui/custom/custom_text.h"
#include "ui/dialog/common_popup.h"
#include "ui/message/message_attachments.h"
#include "util/widgets/navigation_service.h"

#include <QTest>

#include <memory>

// A window navigator with a home page under the screens, and the scripted picker in place of the
// desktop one.
struct ComposeFixture {
    ComposeFixture();
    ~ComposeFixture();

    QString topPopupMessage() const { return ::topPopupMessage(navigator); }

    std::shared_ptr<marvik::platform::AttachmentPickerDouble> picker;
    NavigatorFixture screens;
    Navigator &navigator = *screens.navigator;
};
