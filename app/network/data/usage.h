#pragma once

#include "network/data/limit_data.h"
#include "network/data/personal_free.h"
#include "network/data/school_free.h"
#include "network/data/usage_data.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// The month's usage of the lines with the free allowances and the limit.
struct Usage {
    MARVIK_RECORD(Usage)

    SchoolFree schoolFree{};
    PersonalFree personalFree{};
    LimitData limitData = {QString(), QString()};
    QList<UsageData> usage{};
    bool unLimit = false;
};

} // namespace marvik::data
