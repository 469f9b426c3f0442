#pragma once

#include "api_fixture.h"
#include "navigator_fixture.h"

#include "seeded_service.h"

#include "core/widgets/navigator.h"
#include "network/data/message_data.h"
#include "ui/message/message_detail.h"
#include "util/widgets/navigation_service.h"

// The seeded stand-in signed in as its teacher (the recording reply doubles), and a window
// navigator with a home page under the conversations.
struct ConversationFixture {
    static constexpr const char *detailPath = "/message/detail/101";

    explicit ConversationFixture(const TestCa &ca, marvik::sandbox::SeedOptions seed = {});
    ~ConversationFixture();

    MessageDetail *open(const QVariantMap &arguments);
    QList<marvik::sandbox::RecordedRequest> details() const;
    // The message list's row of a room, as the stand-in gives it (empty when it has none).
    marvik::data::MessageData summaryOf(const QString &roomId);
    // What the message list's row opens the conversation with.
    static QVariantMap listArguments(const marvik::data::MessageData &row);
    QList<qint64> askedPages() const;

    ApiFixture api;
    NavigatorFixture screens{QSize(324, 631)};
    Navigator &navigator = *screens.navigator;
};
