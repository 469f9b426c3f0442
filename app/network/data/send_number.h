#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// One sender number of a line; type "ARS" marks an ARS number.
struct SendNumber {
    MARVIK_RECORD(SendNumber)

    std::optional<QString> sendNumber{};
    std::optional<QString> type{};
    QString viewType{};
    bool isSelected = false;
};

} // namespace marvik::data
