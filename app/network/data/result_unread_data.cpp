/*
 * Maps the single required count; the 0 in the header is only its value before reading.
 */
#include "network/data/result_unread_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultUnreadData) {
    static const auto table =
        std::move(Schema<ResultUnreadData>("ResultUnreadData")
                      .required("unReadTotalCount", &ResultUnreadData::unReadTotalCount));
    return table;
}

} // namespace marvik::data
