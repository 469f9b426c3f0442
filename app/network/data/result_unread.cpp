/*
 * Builds the count reply's table once from the envelope schema, with AbsentData::Omit.
 */
#include "network/data/result_unread.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultUnread) {
    static const auto table = envelopeSchema<ResultUnread>("ResultUnread", AbsentData::Omit);
    return table;
}

} // namespace marvik::data
