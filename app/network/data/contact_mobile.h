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

} // namespace marvik::data
