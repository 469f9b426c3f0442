/*
 * Adds to the CallPossible fields those for holidays and guide messages, forming one flat record.
 */
#pragma once

#include "network/data/call_possible.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// The working-hours settings being edited.
struct UserPossibleData : CallPossible {
    // Hides the base's fromJson, toJson and schema; none is virtual, so toJson through a
    // CallPossible reference writes the base fields alone.
    MARVIK_RECORD(UserPossibleData)

    bool call_possible_holiday = false;
    bool call_unpossible_message_receive_guide = false;
    bool guide_message_auto_send = false;
    QString guide_message_code{};
    QString guide_message_direct_input_content{};
    std::optional<QString> call_possible_sound_gender{};
};

} // namespace marvik::data
