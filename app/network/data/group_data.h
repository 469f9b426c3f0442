/*
 * Holds one group as it travels in JSON, along with the state a list needs to draw it.
 */
#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// One address-book group.
struct GroupData {
    MARVIK_RECORD(GroupData)

    qint64 groupSeq = 0;
    std::optional<QString> groupName{};
    std::optional<QString> groupSection{};
    std::optional<QString> groupSectionName{};
    std::optional<QString> groupType{};
    std::optional<QString> groupTypeName{};
    qint64 groupContactCount = 0;
    // This marker and the two flags below start at these defaults and are set by code.
    QString viewType{};
    bool isSelected = false;
    bool isDisabled = false;
};

} // namespace marvik::data
