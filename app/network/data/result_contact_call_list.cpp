/*
 * Builds the table for a contact's recent calls through the shared pageSchema.
 */
#include "network/data/result_contact_call_list.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultContactCallList) {
    static const auto table = pageSchema<ResultContactCallList>("ResultContactCallList");
    return table;
}

} // namespace marvik::data
