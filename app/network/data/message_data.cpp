/*
 * Maps the JSON of a message to MessageData and derives two things from a filled record: the name
 * to show and the address-book number of the other party. Both derivations use helpers declared
 * with ContactMobile, so message rows follow the same label rule as other rows.
 */
#include "network/data/message_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(MessageData) {
    // The counters and sequence numbers are declared with 0 as their default and the two lists
    // with an empty list, while the texts stay optional. viewType, rowIndex and the LiveValue
    // members have no key, so display state is not part of the JSON.
    static const auto table = std::move(
        Schema<MessageData>("MessageData")
            .defaulted("messageImageList", &MessageData::messageImageList, QList<MessageImageList>())
            .optional("roomId", &MessageData::roomId)
            .defaulted("clazzSeq", &MessageData::clazzSeq, 0)
            .defaulted("contactSeq", &MessageData::contactSeq, 0)
            .defaulted("messageSeq", &MessageData::messageSeq, 0)
            .optional("groupName", &MessageData::groupName)
            .optional("groupSection", &MessageData::groupSection)
            .optional("groupSectionName", &MessageData::groupSectionName)
            .optional("groupType", &MessageData::groupType)
            .optional("groupTypeName", &MessageData::groupTypeName)
            .optional("contactName", &MessageData::contactName)
            .optional("contactType", &MessageData::contactType)
            .optional("contactTypeName", &MessageData::contactTypeName)
            .optional("clazzName", &MessageData::clazzName)
            .optional("sendDate", &MessageData::sendDate)
            .optional("messageType", &MessageData::messageType)
            .optional("messageRoomType", &MessageData::messageRoomType)
            .optional("sendType", &MessageData::sendType)
            .optional("messageContent", &MessageData::messageContent)
            .optional("opponentNumber", &MessageData::opponentNumber)
            .optional("contactTypeDisplayName", &MessageData::contactTypeDisplayName)
            .optional("contactMobileType", &MessageData::contactMobileType)
            .optional("contactMobileTypeName", &MessageData::contactMobileTypeName)
            .optional("contactNickname", &MessageData::contactNickname)
            .defaulted("unreadCount", &MessageData::unreadCount, 0)
            .defaulted("messageCount", &MessageData::messageCount, 0)
            .optional("groupId", &MessageData::groupId)
            .defaulted("groupCnt", &MessageData::groupCnt, 0)
            .optional("messageTitle", &MessageData::messageTitle)
            .defaulted("recvInfoLst", &MessageData::recvInfoLst, QStringList())
            .omitWhenAbsent());
    return table;
}

// With an empty nickname and the label "Mother" this gives "Mother".
QString MessageData::getDisplayName() const {
    return nicknameOr(contactNickname, contactTypeDisplayName);
}

// opponentNumber becomes contactMobile; viewType and isSelected keep the defaults of
// ContactMobile.
ContactMobile MessageData::getContactMobile() const {
    return contactMobileOf(*this);
}

} // namespace marvik::data
