/*
 * Extends the CallPossible table with the settings for holidays and guide messages. The
 * CallPossible fields come first, both in reading and in the written JSON.
 */
#include "network/data/user_possible_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(UserPossibleData) {
    // Five of the added keys must be present and non-null even when unused: with
    // guide_message_auto_send false, a missing guide_message_code still fails the read. The sound
    // gender may be absent and is then written as null.
    static const auto table =
        std::move(Schema<UserPossibleData>("UserPossibleData")
                      .fieldsOf(CallPossible::schema())
                      .required("call_possible_holiday", &UserPossibleData::call_possible_holiday)
                      .required("call_unpossible_message_receive_guide",
                                &UserPossibleData::call_unpossible_message_receive_guide)
                      .required("guide_message_auto_send", &UserPossibleData::guide_message_auto_send)
                      .required("guide_message_code", &UserPossibleData::guide_message_code)
                      .required("guide_message_direct_input_content",
                                &UserPossibleData::guide_message_direct_input_content)
                      .optional("call_possible_sound_gender", &UserPossibleData::call_possible_sound_gender));
    return table;
}

} // namespace marvik::data
