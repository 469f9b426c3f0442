#pragma once

#include "network/data/free_allowance.h"

namespace marvik::data {

// Free allowance granted by the school.
struct SchoolFree : FreeAllowance {
    MARVIK_RECORD(SchoolFree)
};

} // namespace marvik::data
