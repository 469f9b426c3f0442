/*
 * Reads and writes one line's usage record; a null or missing key fails the read, but an empty
 * usageList passes.
 */
#include "network/data/usage_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(UsageData) {
    static const auto table = std::move(Schema<UsageData>("UsageData")
                                            .required("marvikNumber", &UsageData::marvikNumber)
                                            .required("clazzName", &UsageData::clazzName)
                                            .required("usageList", &UsageData::usageList));
    return table;
}

QStringList UsageData::getTypeName() const {
    QStringList names;
    // Rows named A, B, A yield A, B; the second A is found by contains and skipped.
    for (const auto &row : usageList)
        if (!names.contains(row.typeName))
            names.append(row.typeName);
    return names;
}

} // namespace marvik::data
