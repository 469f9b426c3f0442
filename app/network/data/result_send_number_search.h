#pragma once

#include "network/data/send_number_search_data.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// Reply of the sender-number settings; resultData is never absent after reading.
struct ResultSendNumberSearch {
    MARVIK_RECORD(ResultSendNumberSearch)

    std::optional<QString> resultCode{};
    std::optional<QString> resultMessage{};
    SendNumberSearchData resultData = {};
};

} // namespace marvik::data
