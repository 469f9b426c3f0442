#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// The teacher's SIP account; its JSON text is stored as "softphone_data".
struct Softphone {
    MARVIK_RECORD(Softphone)

    std::optional<QString> uuid{};
    std::optional<QString> softphone_number{};
    std::optional<QString> softphone_password{};
    std::optional<QString> wss_url{};
    std::optional<QString> sip_uri{};
};

} // namespace marvik::data
