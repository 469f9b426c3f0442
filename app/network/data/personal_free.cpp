/*
 * Builds the PersonalFree table from the four keys that freeAllowanceSchema binds.
 */
#include "network/data/personal_free.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(PersonalFree) {
    static const auto table = freeAllowanceSchema<PersonalFree>("PersonalFree");
    return table;
}

} // namespace marvik::data
