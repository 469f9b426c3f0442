/*
 * Extends the CallColoring table with two optional keys; when unset, both are written as null
 * rather than left out.
 */
#include "network/data/user_coloring_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(UserColoringData) {
    static const auto table =
        std::move(Schema<UserColoringData>("UserColoringData")
                      .fieldsOf(CallColoring::schema())
                      .optional("coloring_text_seq", &UserColoringData::coloring_text_seq)
                      .optional("coloring_text_title", &UserColoringData::coloring_text_title));
    return table;
}

} // namespace marvik::data
