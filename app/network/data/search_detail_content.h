#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// The messageSeq of every message holding the searched word.
struct SearchDetailContent {
    MARVIK_RECORD(SearchDetailContent)

    QList<qint64> content = QList<qint64>();
};

} // namespace marvik::data
