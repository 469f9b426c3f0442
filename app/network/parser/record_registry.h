#pragma once

#include "network/parser/record_schema.h"

#include <vector>

namespace marvik::data {

// The table of every record read from the service, for tests and fuzzing.
const std::vector<const SchemaInfo *> &allRecordSchemas();

} // namespace marvik::data
