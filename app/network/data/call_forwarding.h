/*
 * Holds the forwarding switch and the number.
 */
#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// Call forwarding.
struct CallForwarding {
    MARVIK_RECORD(CallForwarding)

    bool call_forwarding_enabled = false;
    // Absent is distinct from an empty string.
    std::optional<QString> call_forwarding_number{};
};

} // namespace marvik::data
