#pragma once

#include "navigator_fixture.h"
#include "recording_api_reply_ui.h"
#include "scoped.h"

#include "core/widgets/navigator.h"
#include "network/api/api_reply_ui.h"
#include "network/data/message_data.h"
#include "ui/mainpage/home_services.h"
#include "ui/message/message_detail.h"
#include "ui/message/message_services.h"
#include "util/preference.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

// The message screens offscreen: a shown navigator with a home page, a private preference store, a
// REST client that reaches nobody (requests fail at once, their popups recorded), and the hooks to
// the other screens recorded instead of followed.
struct MessageScreenFixture {
    MessageScreenFixture();
    ~MessageScreenFixture();

    // The conversation with these rows in place of a loaded room.
    MessageDetail *openConversation(const QList<marvik::data::MessageData> &rows);

    QTemporaryDir dir; // holds "prefs.ini"
    std::unique_ptr<Preference> prefs;
    RecordingApiReplyUi replyUi;
    std::unique_ptr<Scoped<ApiReplyUi>> replyScope;
    // What the screens asked of the others.
    QStringList calls;
    int unreadAsked = 0;
    QList<QVariantMap> selectReceivers;
    QList<QVariantMap> receiverViews;
    int toFirstPage = 0;
    std::unique_ptr<Scoped<HomeServices>> homeHooks;
    std::unique_ptr<Scoped<MessageServices>> messageHooks;
    // Goes first when the fixture goes, while the store and the hooks are still there.
    std::unique_ptr<NavigatorFixture> screens = std::make_unique<NavigatorFixture>();
    std::unique_ptr<Navigator> &navigator = screens->navigator;
};
