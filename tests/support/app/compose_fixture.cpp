/*
 * Puts a scripted picker behind message attachments for the fixture's life, closing pushed screens
 * before removing it.
 */
#include "compose_fixture.h"

ComposeFixture::ComposeFixture() : picker(std::make_shared<marvik::platform::AttachmentPickerDouble>()) {
    DesignUnits::update(QSize(324, 720));
    MessageAttachments::setPicker(picker);
}

ComposeFixture::~ComposeFixture() {
    navigator.popUntilFirst();
    MessageAttachments::setPicker(nullptr);
}
