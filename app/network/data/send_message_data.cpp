/*
 * Maps the outcome for one recipient; no key is required, so roomId too must be tested before use.
 */
#include "network/data/send_message_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(SendMessageData) {
    // These records sit two lists deep: a ResultSendMessage holds a list of batches, and a batch
    // holds its recipients in data.
    static const auto table = std::move(Schema<SendMessageData>("SendMessageData")
                                            .optional("code", &SendMessageData::code)
                                            .optional("phone", &SendMessageData::phone)
                                            .optional("msgKey", &SendMessageData::msgKey)
                                            .optional("message", &SendMessageData::message)
                                            .optional("cliKey", &SendMessageData::cliKey)
                                            .optional("roomId", &SendMessageData::roomId));
    return table;
}

} // namespace marvik::data
