/*
 * Ties the absence settings to their JSON keys, which are spelled exactly like the members.
 */
#include "network/data/call_absence.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(CallAbsence) {
    // The switch, the sound number and the time are required. The titles and the expiry time are
    // optional, so code that shows them must handle a missing value even when call_absence_enabled
    // is true.
    static const auto table =
        std::move(Schema<CallAbsence>("CallAbsence")
                      .required("call_absence_enabled", &CallAbsence::call_absence_enabled)
                      .required("call_absence_sound_seq", &CallAbsence::call_absence_sound_seq)
                      .optional("call_absence_sound_seq_title", &CallAbsence::call_absence_sound_seq_title)
                      .optional("call_absence_sound_title", &CallAbsence::call_absence_sound_title)
                      .required("call_absence_time", &CallAbsence::call_absence_time)
                      .optional("call_absence_expired_time", &CallAbsence::call_absence_expired_time));
    return table;
}

} // namespace marvik::data
