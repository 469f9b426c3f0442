#pragma once

#include "network/data/usage_list_data.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// The usage of one line.
struct UsageData {
    MARVIK_RECORD(UsageData)

    QString marvikNumber{};
    QString clazzName{};
    QList<UsageListData> usageList{};

    // The distinct typeName values of usageList, in order of first appearance.
    QStringList getTypeName() const;
};

} // namespace marvik::data
