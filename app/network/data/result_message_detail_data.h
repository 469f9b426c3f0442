/*
 * Carries the messages and paging facts of one reply, where an empty optional keeps a missing key
 * apart from 0 or false.
 */
#pragma once

#include "network/data/message_data.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// One page of a conversation.
struct ResultMessageDetailData {
    MARVIK_RECORD(ResultMessageDetailData)

    std::optional<QList<MessageData>> content{};
    std::optional<qint64> totalPages{};
    std::optional<qint64> totalElemets{};
    std::optional<bool> last{};
    std::optional<bool> first{};
    qint64 unReadMessageSeq = 0;
};

} // namespace marvik::data
