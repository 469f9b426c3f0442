/*
 * Sets up a signed-in client, a seeded server and a shown window for tests of the conversation
 * screen, and reads back what the screen asked for. The constructor logs in through the real API,
 * stores the token and the user's number, clears the login from the server's record, and then puts
 * a first page on the navigator. After that, open pushes a conversation through
 * MessageDetail::open, and details and askedPages read the requests it caused.
 */
#pragma once

#include "../network/api_fixture.h"

#include "seeded_service.h"

#include "core/navigator.h"
#include "ui/message/message_detail.h"
#include "util/navigation_service.h"

// The seeded stand-in signed in as its teacher (the recording reply doubles), and a window
// navigator with a first page under the conversations.
struct ConversationFixture {
    static constexpr const char *detailPath = "/message/detail/101";

    explicit ConversationFixture(const TestCa &ca, marvik::sandbox::SeedOptions seed = {}) : api(ca) {
        api.server->enableSeededData(seed);
        std::optional<marvik::data::ResultUser> user;
        api.api->login(
            seed.userId, [&](const marvik::data::ResultUser &r) { user = r; }, seed.password);
        QVERIFY(api.settle());
        QVERIFY(user && user->resultData);
        api.preference->setAuthToken(QStringLiteral("Bearer ") + user->resultData->token);
        api.preference->setCurrentUserSeq(101);
        api.server->clearRequests();
        navigator.setAsRoot();
        NavigationService::instance().setNavigator(&navigator);
        navigator.push(new QWidget);
        navigator.resize(324, 631);
        navigator.show();
    }
    ~ConversationFixture() {
        api.settle();
        navigator.popUntilFirst();
        // The service was given a pointer to this fixture's navigator, so it is taken back before
        // the member is destroyed.
        NavigationService::instance().setNavigator(nullptr);
    }

    MessageDetail *open(const QVariantMap &arguments) {
        MessageDetail::open(arguments);
        // Null when the page on top is not a conversation.
        return qobject_cast<MessageDetail *>(navigator.topPage());
    }
    QList<marvik::sandbox::RecordedRequest> details() const {
        return api.server->requestsTo(QString::fromLatin1(detailPath));
    }
    // The message list's row of a room, as the stand-in gives it (empty when it has none).
    marvik::data::MessageData summaryOf(const QString &roomId) {
        std::optional<marvik::data::ResultMessage> list;
        api.api->getMessageList([&](const marvik::data::ResultMessage &r) { list = r; }, 1, QString(), 100);
        // A timeout falls through to the empty row below, so callers can't tell it from a room
        // that is missing.
        if (QTest::qWaitFor([&] { return list && list->resultData && list->resultData->content; }))
            for (const auto &row : *list->resultData->content)
                if (row.roomId == roomId)
                    return row;
        return {};
    }
    // What the message list's row opens the conversation with.
    static QVariantMap listArguments(const marvik::data::MessageData &row) {
        return {
            {"roomId", row.roomId.value_or(QString())},
            {"opponents", QVariant::fromValue(QList<marvik::data::ContactMobile>{row.getContactMobile()})},
            {"messageData", QVariant::fromValue(row)},
            {"contactSeq", row.contactSeq},
            {"opponentNumber", row.opponentNumber.value_or(QString())}};
    }
    QList<qint64> askedPages() const {
        QList<qint64> pages;
        for (const auto &r : details())
            pages << r.queryValue(QStringLiteral("page")).toLongLong();
        return pages;
    }

    // Declared before the navigator, so the pages are destroyed while the API still exists.
    ApiFixture api;
    Navigator navigator;
};
