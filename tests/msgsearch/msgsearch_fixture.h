#pragma once

#include "scoped.h"

#include "core/design_units.h"
#include "core/get.h"
#include "core/navigator.h"
#include "network/api/api_reply_ui.h"
#include "network/api/recording_api_reply_ui.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/mainpage/home_services.h"
#include "ui/message/capture_appbar.h"
#include "ui/message/message_detail.h"
#include "ui/message/message_detail_controller.h"
#include "ui/message/message_services.h"
#include "util/app_settings.h"
#include "util/navigation_service.h"
#include "util/preference.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

// "대화 캡쳐" from the conversation's more menu.
inline void startCapture(MessageDetail *screen) {
    screen->appbar()->findChild<QAbstractButton *>(QStringLiteral("appbarMoreMenu"))->click();
    QCoreApplication::processEvents();
    QWidget *menu =
        screen->menuController()->overlay()->findChild<QWidget *>(QStringLiteral("messageDetailMenu"));
    menu->findChild<CInkWell *>(QStringLiteral("messageMenuCapture"))->tap();
    QCoreApplication::processEvents();
}

// A window's navigator with a first page, a private preference store, a REST client that reaches
// nobody (requests fail at once, their popups recorded) and no message hooks.
struct OffscreenFixture {
    OffscreenFixture() {
        DesignUnits::update(QSize(324, 720));
        AppSettings settings;
        settings.apiBaseUrl = QStringLiteral("https://127.0.0.1:1");
        AppSettings::setCurrent(settings);
        prefs = std::make_unique<Preference>(dir.filePath(QStringLiteral("prefs.ini")));
        Preference::setInstance(prefs.get());
        prefs->setAuthToken(QStringLiteral("Bearer t"));
        replyScope = std::make_unique<Scoped<ApiReplyUi>>(&replyUi);
        HomeServices home;
        home.getUnreadCount = [this] { ++unreadAsked; };
        homeHooks = std::make_unique<Scoped<HomeServices>>(std::move(home));
        messageHooks = std::make_unique<Scoped<MessageServices>>(MessageServices{});
        navigator = std::make_unique<Navigator>();
        navigator->resize(324, 720);
        NavigationService::instance().setNavigator(navigator.get());
        navigator->push(new QWidget);
        navigator->show();
        QVERIFY(QTest::qWaitForWindowExposed(navigator.get()));
    }
    ~OffscreenFixture() {
        navigator->popUntilFirst();
        NavigationService::instance().setNavigator(nullptr);
        navigator.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Get::reset();
        messageHooks.reset();
        homeHooks.reset();
        replyScope.reset();
        Preference::setInstance(nullptr);
    }

    // The conversation with these rows in place of a loaded room.
    MessageDetail *openConversation(const QList<marvik::data::MessageData> &rows) {
        MessageDetail::open({{"opponentNumber", "01011112222"}});
        auto *screen = qobject_cast<MessageDetail *>(navigator->topPage());
        if (!screen)
            return nullptr;
        QCoreApplication::processEvents();
        screen->controller()->messageList.rows.update(
            [&](QList<marvik::data::MessageData> &list) { list = rows; });
        QCoreApplication::processEvents();
        return screen;
    }

    QTemporaryDir dir;
    std::unique_ptr<Preference> prefs;
    std::unique_ptr<Navigator> navigator;
    RecordingApiReplyUi replyUi;
    std::unique_ptr<Scoped<ApiReplyUi>> replyScope;
    std::unique_ptr<Scoped<HomeServices>> homeHooks;
    std::unique_ptr<Scoped<MessageServices>> messageHooks;
    int unreadAsked = 0;
};
