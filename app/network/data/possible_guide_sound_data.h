#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// A guide message to choose; code "B1409" is the typed guide text.
struct PossibleGuideSoundData {
    MARVIK_RECORD(PossibleGuideSoundData)

    QString code{};
    std::optional<QString> codeName{};
    QString viewType{};
    bool isSelect = false;
};

} // namespace marvik::data
