/*
 * Maps the three parts of the working-hours data, of which a reply may lack any.
 */
#include "network/data/result_possible_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultPossibleData) {
    // nullWhenAbsent() and notWritten() take no key, so their place in the chain matters: keep
    // them right behind user and guide_list.
    static const auto table = std::move(Schema<ResultPossibleData>("ResultPossibleData")
                                            .optional("sound_list", &ResultPossibleData::sound_list)
                                            .optional("user", &ResultPossibleData::user)
                                            .nullWhenAbsent()
                                            .optional("guide_list", &ResultPossibleData::guide_list)
                                            .notWritten());
    return table;
}

} // namespace marvik::data
