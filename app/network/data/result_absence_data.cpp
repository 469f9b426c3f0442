/*
 * Builds the table for the absence edit data, pairing the optional sound list with the optional
 * user settings.
 */
#include "network/data/result_absence_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultAbsenceData) {
    // Set to null for absent values, unlike replies built with AbsentData::Omit.
    static const auto table = std::move(Schema<ResultAbsenceData>("ResultAbsenceData")
                                            .optional("sound_list", &ResultAbsenceData::sound_list)
                                            .optional("user", &ResultAbsenceData::user)
                                            .nullWhenAbsent());
    return table;
}

} // namespace marvik::data
