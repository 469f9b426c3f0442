/*
 * Holds a contact card both as the server describes it and as a screen works with it. Most text
 * members are optional, so a value that is absent stays distinct from an empty one.
 */
#pragma once

#include "network/data/contact_mobile.h"
#include "network/data/result_contact_call_list.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// One contact card with its numbers; a card built by a screen may be changed (isModify).
struct AddressData {
    MARVIK_RECORD(AddressData)

    qint64 clazzSeq = 0;
    std::optional<QString> contactName{};
    std::optional<QString> contactSection{};
    std::optional<QString> contactSectionName{};
    std::optional<QString> contactType{};
    std::optional<QString> contactTypeName{};
    std::optional<QString> clazzName{};
    std::optional<QString> clazzGrade{};
    std::optional<QString> clazzBan{};
    // The initial value counts for cards made in code; the schema has its own fallback, false, for
    // cards read from a reply.
    bool isModify = true;
    // No list and an empty list are different states, so check for a value before going through
    // the numbers.
    std::optional<QList<ContactMobile>> contactMobileList{};
    // This and the two flags below are not in the schema, so a reply does not set them.
    QString viewType{};
    bool isChecked = false;
    bool isDisabled = false;
    qint64 contactSeq = 0;
    std::optional<QString> groupName{};
    std::optional<QString> groupSection{};
    std::optional<QString> groupSectionName{};
    std::optional<QString> groupType{};
    std::optional<QString> groupTypeName{};
    std::optional<QString> contactNickname{};
    std::optional<QString> contactMobile{};
    std::optional<QString> contactMobileType{};
    std::optional<QString> contactMobileTypeName{};
    std::optional<QString> contactTypeDisplayName{};
    std::optional<QString> roomId{};
    std::optional<ResultContactCallList> contactCallList{};
};

} // namespace marvik::data
