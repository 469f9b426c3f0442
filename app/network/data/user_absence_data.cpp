/*
 * Extends the CallAbsence table with two keys of its own, at the same level of the JSON object.
 */
#include "network/data/user_absence_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(UserAbsenceData) {
    // call_absence_message_receive_enabled must be present, so an object with just the CallAbsence
    // fields fails to read.
    static const auto table =
        std::move(Schema<UserAbsenceData>("UserAbsenceData")
                      .fieldsOf(CallAbsence::schema())
                      .required("call_absence_message_receive_enabled",
                                &UserAbsenceData::call_absence_message_receive_enabled)
                      .optional("call_absence_sound_gender", &UserAbsenceData::call_absence_sound_gender));
    return table;
}

} // namespace marvik::data
