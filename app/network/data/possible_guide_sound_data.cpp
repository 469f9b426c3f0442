/*
 * Builds the table for a guide message: code is required, codeName optional, and the display
 * fields viewType and isSelect have no key.
 */
#include "network/data/possible_guide_sound_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(PossibleGuideSoundData) {
    static const auto table = std::move(Schema<PossibleGuideSoundData>("PossibleGuideSoundData")
                                            .required("code", &PossibleGuideSoundData::code)
                                            .optional("codeName", &PossibleGuideSoundData::codeName));
    return table;
}

} // namespace marvik::data
