/*
 * Maps the sender-number settings, in which only the notice flag is required.
 */
#include "network/data/send_number_search_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(SendNumberSearchData) {
    // The required rule matters once a resultData object is present. When the key is missing,
    // ResultSendNumberSearch supplies a default record, in which the flag is false and the
    // optional members are unset.
    static const auto table = std::move(
        Schema<SendNumberSearchData>("SendNumberSearchData")
            .optional("baseSendNumber", &SendNumberSearchData::baseSendNumber)
            .optional("baseMessageNumber", &SendNumberSearchData::baseMessageNumber)
            .required("isSendNumberNoticeMessageSend", &SendNumberSearchData::isSendNumberNoticeMessageSend)
            .optional("sendNumberNoticeMessageSendContent",
                      &SendNumberSearchData::sendNumberNoticeMessageSendContent)
            .optional("sendNumberList", &SendNumberSearchData::sendNumberList)
            .optional("messageNumberList", &SendNumberSearchData::messageNumberList));
    return table;
}

} // namespace marvik::data
