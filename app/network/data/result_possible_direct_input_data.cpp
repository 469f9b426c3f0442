/*
 * Maps a single key; url stays an empty optional when it is missing, so test it before use.
 */
#include "network/data/result_possible_direct_input_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultPossibleDirectInputData) {
    static const auto table = std::move(Schema<ResultPossibleDirectInputData>("ResultPossibleDirectInputData")
                                            .optional("url", &ResultPossibleDirectInputData::url));
    return table;
}

} // namespace marvik::data
