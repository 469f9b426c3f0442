/*
 * Gathers the call-handling parts of a line into one record, as held by ResultSettingData.
 */
#pragma once

#include "network/data/call_absence.h"
#include "network/data/call_coloring.h"
#include "network/data/call_forwarding.h"
#include "network/data/call_possible.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// The call handling of the current line.
struct SettingData {
    MARVIK_RECORD(SettingData)

    std::optional<QString> call_type{};
    // nullopt means that the whole group was missing; a present group can still have unset
    // members, so test both levels.
    std::optional<CallPossible> call_possible{};
    std::optional<CallAbsence> call_absence{};
    std::optional<CallForwarding> call_forwarding{};
    std::optional<CallColoring> coloring{};
    bool isClassTime = false;
};

} // namespace marvik::data
