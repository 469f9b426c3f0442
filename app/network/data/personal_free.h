#pragma once

#include "network/data/free_allowance.h"

namespace marvik::data {

// Personal free allowance.
struct PersonalFree : FreeAllowance {
    MARVIK_RECORD(PersonalFree)
};

} // namespace marvik::data
