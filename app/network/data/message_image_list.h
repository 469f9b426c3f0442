#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// One attachment of a message; this JSON form is also sent back for kept attachments.
struct MessageImageList {
    MARVIK_RECORD(MessageImageList)

    std::optional<QString> filePath{};
    std::optional<QString> fileName{};
    std::optional<qint64> fileSize{};
    std::optional<QString> fileExtension{};
};

} // namespace marvik::data
