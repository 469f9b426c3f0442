/*
 * Groups the settings of one line, using SendNumber as the row type of both lists.
 */
#pragma once

#include "network/data/send_number.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// The sender-number settings of the current line.
struct SendNumberSearchData {
    MARVIK_RECORD(SendNumberSearchData)

    std::optional<QString> baseSendNumber{};
    std::optional<QString> baseMessageNumber{};
    // Also false in the fallback record of ResultSendNumberSearch.
    bool isSendNumberNoticeMessageSend = false;
    std::optional<QString> sendNumberNoticeMessageSendContent{};
    // nullopt means that the key was missing, an empty list that it came without rows.
    std::optional<QList<SendNumber>> sendNumberList{};
    std::optional<QList<SendNumber>> messageNumberList{};
};

} // namespace marvik::data
