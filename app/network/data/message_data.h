/*
 * Carries one message row both as data from JSON and as state that widgets watch. The plain fields
 * are copied with the record, while the LiveValue members are shared by its copies, so a change
 * made through one copy reaches the others.
 */
#pragma once

#include "network/data/contact_mobile.h"
#include "network/data/live_value.h"
#include "network/data/message_image_list.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// A message, a conversation summary or a reserved message.
struct MessageData {
    MARVIK_RECORD(MessageData)

    QList<MessageImageList> messageImageList = QList<MessageImageList>();
    // Read by contactMobileOf under this name, as are the contact and group fields below; renaming
    // one breaks that template.
    std::optional<QString> roomId{};
    qint64 clazzSeq = 0;
    qint64 contactSeq = 0;
    qint64 messageSeq = 0;
    std::optional<QString> groupName{};
    std::optional<QString> groupSection{};
    std::optional<QString> groupSectionName{};
    std::optional<QString> groupType{};
    std::optional<QString> groupTypeName{};
    std::optional<QString> contactName{};
    std::optional<QString> contactType{};
    std::optional<QString> contactTypeName{};
    std::optional<QString> clazzName{};
    std::optional<QString> sendDate{};
    std::optional<QString> messageType{};
    std::optional<QString> messageRoomType{};
    std::optional<QString> sendType{};
    std::optional<QString> messageContent{};
    QString viewType{};
    std::optional<QString> opponentNumber{};
    std::optional<QString> contactTypeDisplayName{};
    std::optional<QString> contactMobileType{};
    std::optional<QString> contactMobileTypeName{};
    std::optional<QString> contactNickname{};
    qint64 unreadCount = 0;
    qint64 messageCount = 0;
    // Change it with set(). Assigning a bare bool would swap in a new state, cutting this copy off
    // from the others and from its listeners.
    LiveValue<bool> isCaptureMode{false};
    LiveValue<bool> isChecked{false};
    qint64 rowIndex = 0;
    // Starts at 0 whatever unreadCount holds, and is not linked to it.
    LiveValue<qint64> unreadBadge{0};
    std::optional<QString> groupId{};
    qint64 groupCnt = 0;
    std::optional<QString> messageTitle{};
    // Empty in a record built in code, whereas the schema gives an empty list as its default.
    std::optional<QStringList> recvInfoLst{};
    LiveValue<bool> isExpanded{false};

    // The nickname when present and not empty, else the type label, else "".
    QString getDisplayName() const;
    // The other party as a number of the address book.
    ContactMobile getContactMobile() const;
};

} // namespace marvik::data
