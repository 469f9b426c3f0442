/*
 * Builds the ModifyData table, whose single key, contactSeq, is declared required.
 */
#include "network/data/modify_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ModifyData) {
    static const auto table =
        std::move(Schema<ModifyData>("ModifyData").required("contactSeq", &ModifyData::contactSeq));
    return table;
}

} // namespace marvik::data
