#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// The contact after a change; an open detail continues with it.
struct ModifyData {
    MARVIK_RECORD(ModifyData)

    qint64 contactSeq = 0;
};

} // namespace marvik::data
