#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// The newest published version of the application.
struct ResultVersionCheckData {
    MARVIK_RECORD(ResultVersionCheckData)

    qint64 seq = 0;
    std::optional<QString> osType{};
    std::optional<QString> version{};
    bool isForce = false;
    std::optional<QString> message{};
    std::optional<QString> regDate{};
    std::optional<QString> modDate{};
};

} // namespace marvik::data
