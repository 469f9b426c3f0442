#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// One usage row, shown under its typeName.
struct UsageListData {
    MARVIK_RECORD(UsageListData)

    QString type{};
    QString typeName{};
    QString subTitle{};
    QString usage{};
    QString standard{};
};

} // namespace marvik::data
