/*
 * Signs a client in to the seeded sandbox, opens conversations on it and reads back what the
 * server was asked. The constructor clears its own traffic at the end, so details() and
 * askedPages() report only requests made afterwards.
 */
#include "conversation_fixture.h"

ConversationFixture::ConversationFixture(const TestCa &ca, marvik::sandbox::SeedOptions seed) : api(ca) {
    api.server->enableSeededData(seed);
    const std::optional<marvik::data::ResultUser> user = api.signIn(seed);
    QVERIFY(api.settle());
    QVERIFY(user);
    // The same number ends detailPath, which details() filters by.
    api.preference->setCurrentUserSeq(101);
    api.server->clearRequests();
}

ConversationFixture::~ConversationFixture() {
    // Outstanding replies are given time to arrive while the pages that asked for them still
    // exist.
    api.settle();
    navigator.popUntilFirst();
}

MessageDetail *ConversationFixture::open(const QVariantMap &arguments) {
    MessageDetail::open(arguments);
    // Null when the page on top is not a MessageDetail.
    return qobject_cast<MessageDetail *>(navigator.topPage());
}

QList<marvik::sandbox::RecordedRequest> ConversationFixture::details() const {
    return api.server->requestsTo(QString::fromLatin1(detailPath));
}

marvik::data::MessageData ConversationFixture::summaryOf(const QString &roomId) {
    std::optional<marvik::data::ResultMessage> list;
    api.api->getMessageList([&](const marvik::data::ResultMessage &r) { list = r; }, 1, QString(), 100);
    if (QTest::qWaitFor([&] { return list && list->resultData && list->resultData->content; }))
        for (const auto &row : *list->resultData->content)
            if (row.roomId == roomId)
                return row;
    return {};
}

// A missing room id or number becomes an empty string, and opponents is a list holding just this
// row's contact.
QVariantMap ConversationFixture::listArguments(const marvik::data::MessageData &row) {
    return {{QStringLiteral("roomId"), row.roomId.value_or(QString())},
            {QStringLiteral("opponents"),
             QVariant::fromValue(QList<marvik::data::ContactMobile>{row.getContactMobile()})},
            {QStringLiteral("messageData"), QVariant::fromValue(row)},
            {QStringLiteral("contactSeq"), row.contactSeq},
            {QStringLiteral("opponentNumber"), row.opponentNumber.value_or(QString())}};
}

QList<qint64> ConversationFixture::askedPages() const {
    QList<qint64> pages;
    // A request whose page is missing or not a number is listed as 0.
    for (const auto &r : details())
        pages << r.queryValue(QStringLiteral("page")).toLongLong();
    return pages;
}
