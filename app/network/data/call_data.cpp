/*
 * Reads call rows from JSON and works out how a row names the other party. The schema fills the
 * members that come from the server. getDisplayName() and getContactMobile() then derive their
 * results from those members on each call, so nothing has to be refreshed when a row changes.
 */
#include "network/data/call_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(CallData) {
    // The key "sttSumarization" has one m fewer than its member; the string is what is matched
    // against the JSON, so renaming the member must leave it alone. viewType, isOpen, the audio
    // player, the playing flag, duration, position and downloadPercent have no key: they are the
    // state of a row on screen and keep their initial values when a row is read.
    static const auto table =
        std::move(Schema<CallData>("CallData")
                      .defaulted("callSeq", &CallData::callSeq, 0)
                      .defaulted("clazzSeq", &CallData::clazzSeq, 0)
                      .defaulted("contactSeq", &CallData::contactSeq, 0)
                      .optional("groupName", &CallData::groupName)
                      .optional("groupSection", &CallData::groupSection)
                      .optional("groupSectionName", &CallData::groupSectionName)
                      .optional("groupType", &CallData::groupType)
                      .optional("groupTypeName", &CallData::groupTypeName)
                      .optional("contactName", &CallData::contactName)
                      .optional("contactType", &CallData::contactType)
                      .optional("contactTypeName", &CallData::contactTypeName)
                      .optional("opponentNumber", &CallData::opponentNumber)
                      .optional("contactMobileType", &CallData::contactMobileType)
                      .optional("contactMobileTypeName", &CallData::contactMobileTypeName)
                      .optional("contactNickname", &CallData::contactNickname)
                      .optional("callTime", &CallData::callTime)
                      .optional("callType", &CallData::callType)
                      .optional("record", &CallData::record)
                      .defaulted("callCount", &CallData::callCount, 0)
                      .optional("roomId", &CallData::roomId)
                      .optional("sttSumarization", &CallData::sttSummarization)
                      .optional("contentType", &CallData::contentType)
                      .optional("recordTime", &CallData::recordTime)
                      .defaulted("isRecordText", &CallData::isRecordText, false)
                      .optional("contactSection", &CallData::contactSection)
                      .optional("contactSectionName", &CallData::contactSectionName)
                      .optional("clazzName", &CallData::clazzName)
                      .optional("contactTypeDisplayName", &CallData::contactTypeDisplayName)
                      .optional("callContents", &CallData::callContents));
    return table;
}

// The fallback label is the kind of number, whereas ContactMobile falls back to
// contactTypeDisplayName, so one party without a nickname can be named differently in the two
// records.
QString CallData::getDisplayName() const {
    return nicknameOr(contactNickname, contactMobileTypeName);
}

// Returns a new value, so changing it does not change the row. The row has no groupSeq to pass on,
// and its number is in opponentNumber, not in a member called contactMobile.
ContactMobile CallData::getContactMobile() const {
    return contactMobileOf(*this);
}

} // namespace marvik::data
