/*
 * Builds the account reply's table once from the envelope schema, with AbsentData::Omit.
 */
#include "network/data/result_user.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultUser) {
    static const auto table = envelopeSchema<ResultUser>("ResultUser", AbsentData::Omit);
    return table;
}

} // namespace marvik::data
