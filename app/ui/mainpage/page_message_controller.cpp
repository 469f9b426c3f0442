/*
 * Loads the conversations page by page for the chosen read filter and builds the arguments with
 * which a conversation is opened. arrive() is the tab's way in and always leads to one init();
 * findOrCreate() serves callers that need the controller without reloading an existing one.
 * Opening a conversation and refreshing the unread count go through functions held by
 * HomeServices, and each is skipped while it is not set.
 */
#include "ui/mainpage/page_message_controller.h"

#include "controller/session_end.h"
#include "core/get.h"
#include "network/api/api_controller.h"
#include "ui/mainpage/home_services.h"
#include "util/widgets/util.h"

using marvik::data::ContactMobile;
using marvik::data::MessageData;
using marvik::data::requireData;
using marvik::data::ResultMessage;

namespace {

// Keeps a missing value apart from an empty one: no value gives an invalid QVariant, an empty
// string stays a string.
QVariant textOrNull(const std::optional<QString> &value) {
    return value ? QVariant(*value) : QVariant();
}

void openConversation(const QVariantMap &arguments) {
    if (const auto &open = HomeServices::instance().openMessageDetail)
        open(arguments);
}

} // namespace

PageMessageController::PageMessageController()
    : list(this, PageMerges::byDay<MessageData>(),
           [this](const PageRequest &request, auto apply, auto failed) {
               Get::put<APIController>()->getMessageList(
                   [apply](const ResultMessage &reply) {
                       requireData(reply);
                       // A copy, because the reply is const and the badges have to be set before
                       // the rows reach the list. Missing content is passed on as missing.
                       std::optional<QList<MessageData>> content = reply.resultData->content;
                       // The red dot of a row follows the unread count it came with.
                       if (content)
                           for (MessageData &row : *content)
                               row.unreadBadge.set(row.unreadCount);
                       apply(content, reply.resultData->totalPages);
                   },
                   request.page, readType(), request.size, failed);
           }) {}

// Loads before it announces, so a page that binds on the signal finds a list whose size is set and
// whose first request has been made.
void PageMessageController::onInit() {
    init();
    Q_EMIT announcer().changed();
}

PageMessageController *PageMessageController::findOrCreate() {
    SessionEnd::holdsTeacherData<PageMessageController>();
    return Get::put<PageMessageController>();
}

PageMessageController *PageMessageController::arrive() {
    // Looked up first because a new controller already runs init() from onInit(); calling it after
    // findOrCreate() in both cases would load a new one twice.
    if (auto *existing = Get::existing<PageMessageController>()) {
        existing->init();
        return existing;
    }
    return findOrCreate();
}

RxNotifier &PageMessageController::announcer() {
    static RxNotifier notifier;
    return notifier;
}

void PageMessageController::init() {
    list.size.set(100);
    if (const auto &unread = HomeServices::instance().getUnreadCount)
        unread();
    loadData();
}

void PageMessageController::loadData() {
    list.reload();
}

void PageMessageController::filterChosen() {
    list.restart();
}

void PageMessageController::toMessageDetailToGroup(const QList<ContactMobile> &numbers,
                                                   const QString &roomType) {
    // Stops here with a toast, so the empty map that messageGroupArguments gives for no numbers is
    // not opened.
    if (numbers.isEmpty()) {
        Util::showToast(QStringLiteral("그룹의 인원이 없습니다."));
        return;
    }
    openConversation(messageGroupArguments(numbers, roomType));
}

// Describes the conversation of one list row. A missing room or number becomes an empty string,
// while a missing contact name stays null.
QVariantMap messageRowArguments(const MessageData &row) {
    return {{QStringLiteral("messageData"), QVariant::fromValue(row)},
            {QStringLiteral("opponents"), QVariant::fromValue(QList<ContactMobile>{row.getContactMobile()})},
            {QStringLiteral("roomId"), row.roomId.value_or(QString())},
            {QStringLiteral("contactSeq"), row.contactSeq},
            {QStringLiteral("contactName"), textOrNull(row.contactName)},
            {QStringLiteral("contactTypeDisplayName"), row.getDisplayName()},
            {QStringLiteral("opponentNumber"), row.opponentNumber.value_or(QString())}};
}

// Picks the form by the count. Three numbers give just the list and the room type; a single number
// gives that contact's own room and details, and roomType is not used.
QVariantMap messageGroupArguments(const QList<ContactMobile> &numbers, const QString &roomType) {
    if (numbers.isEmpty())
        return {};
    if (numbers.size() > 1)
        return {{QStringLiteral("opponents"), QVariant::fromValue(numbers)},
                {QStringLiteral("type2"), roomType}};
    const ContactMobile &one = numbers.first();
    return {{QStringLiteral("roomId"), one.roomId.value_or(QString())},
            {QStringLiteral("contactSeq"), one.contactSeq},
            {QStringLiteral("contactName"), textOrNull(one.contactName)},
            {QStringLiteral("contactTypeDisplayName"), textOrNull(one.contactMobileTypeName)},
            {QStringLiteral("opponentNumber"), one.contactMobile.value_or(QString())}};
}
