/*
 * Gathers the includes for the conversation and search tests and puts a conversation into capture
 * mode the way a user does, through its more menu.
 */
#pragma once

#include "message_screen_fixture.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/mainpage/home_services.h"
#include "ui/message/capture_appbar.h"
#include "ui/message/message_detail.h"
#include "ui/message/message_detail_controller.h"
#include "ui/message/message_services.h"
#include "util/app_settings.h"
#include "util/preference.h"
#include "util/widgets/navigation_service.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

// "대화 캡쳐" from the conversation's more menu.
inline void startCapture(MessageDetail *screen) {
    // The widgets are used unchecked, so the screen has to be on display with its menu button.
    screen->appbar()->findChild<QAbstractButton *>(QStringLiteral("appbarMoreMenu"))->click();
    QCoreApplication::processEvents();
    // The open menu sits in the menu controller's overlay, so it is searched for there.
    QWidget *menu =
        screen->menuController()->overlay()->findChild<QWidget *>(QStringLiteral("messageDetailMenu"));
    menu->findChild<CInkWell *>(QStringLiteral("messageMenuCapture"))->tap();
    QCoreApplication::processEvents();
}
