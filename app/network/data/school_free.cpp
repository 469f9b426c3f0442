/*
 * Adds no keys of its own; freeAllowanceSchema supplies the whole table.
 */
#include "network/data/school_free.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(SchoolFree) {
    static const auto table = freeAllowanceSchema<SchoolFree>("SchoolFree");
    return table;
}

} // namespace marvik::data
