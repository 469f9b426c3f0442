/*
 * Lists its keys itself instead of using the envelope schema.
 */
#include "network/data/result_send_number_search.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultSendNumberSearch) {
    // resultData is a plain member, so a missing key yields a default SendNumberSearchData, with
    // its flag false and its lists unset.
    static const auto table =
        std::move(Schema<ResultSendNumberSearch>("ResultSendNumberSearch")
                      .optional("resultCode", &ResultSendNumberSearch::resultCode)
                      .optional("resultMessage", &ResultSendNumberSearch::resultMessage)
                      .defaulted("resultData", &ResultSendNumberSearch::resultData, SendNumberSearchData()));
    return table;
}

} // namespace marvik::data
