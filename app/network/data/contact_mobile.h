#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// One phone number of a contact; also a message recipient and the caller lookup result.
struct ContactMobile {
    MARVIK_RECORD(ContactMobile)

    qint64 contactSeq = 0;
    qint64 groupSeq = 0;
    std::optional<QString> groupSection{};
    std::optional<QString> groupSectionName{};
    std::optional<QString> groupType{};
    std::optional<QString> groupTypeName{};
    std::optional<QString> contactMobileType{};
    std::optional<QString> contactMobileTypeName{};
    std::optional<QString> contactMobile{};
    std::optional<QString> contactTypeDisplayName{};
    std::optional<QString> contactNickname{};
    std::optional<QString> roomId{};
    std::optional<QString> contactName{};
    bool isSelected = false;
    QString viewType{};
    qint64 clazzSeq = 0;
    std::optional<QString> groupName{};
    std::optional<QString> contactType{};
    std::optional<QString> contactTypeName{};

    // The nickname when present and not empty, else the type label, else "".
    QString getDisplayName() const;
};

// A label rule shared by the rows: the nickname when present and not empty, else the label, else "".
QString nicknameOr(const std::optional<QString> &nickname, const std::optional<QString> &label);

// The other party of a call or message row as a number of the address book (groupSeq 0).
template <class Row> ContactMobile contactMobileOf(const Row &row) {
    return ContactMobile{.contactSeq = row.contactSeq,
                         .groupSection = row.groupSection,
                         .groupSectionName = row.groupSectionName,
                         .groupType = row.groupType,
                         .groupTypeName = row.groupTypeName,
                         .contactMobileType = row.contactMobileType,
                         .contactMobileTypeName = row.contactMobileTypeName,
                         .contactMobile = row.opponentNumber,
                         .contactTypeDisplayName = row.contactTypeDisplayName,
                         .contactNickname = row.contactNickname,
                         .roomId = row.roomId,
                         .contactName = row.contactName,
                         .clazzSeq = row.clazzSeq,
                         .groupName = row.groupName,
                         .contactType = row.contactType,
                         .contactTypeName = row.contactTypeName};
}

} // namespace marvik::data
