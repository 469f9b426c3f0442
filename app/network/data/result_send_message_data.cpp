/*
 * Maps one batch, whose data list holds a record per recipient; list and code can be missing
 * independently, so test both.
 */
#include "network/data/result_send_message_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultSendMessageData) {
    static const auto table = std::move(Schema<ResultSendMessageData>("ResultSendMessageData")
                                            .optional("data", &ResultSendMessageData::data)
                                            .optional("code", &ResultSendMessageData::code));
    return table;
}

} // namespace marvik::data
