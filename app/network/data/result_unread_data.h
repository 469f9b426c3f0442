#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// Unread messages of the current line.
struct ResultUnreadData {
    MARVIK_RECORD(ResultUnreadData)

    qint64 unReadTotalCount = 0;
};

} // namespace marvik::data
