/*
 * Ties the working-hours settings to their JSON keys. The schema treats each key by itself: it
 * does not check that the start lies before the end or that a day is chosen, so code that uses the
 * record has to deal with such combinations.
 */
#include "network/data/call_possible.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(CallPossible) {
    // The switch, the sound number and all seven day flags are required, while the start, the end
    // and the titles are optional. A reply can thus carry a start without an end. Each day key
    // must stay paired with its own member, since a swapped pair would still compile: the members
    // are all bool.
    static const auto table =
        std::move(Schema<CallPossible>("CallPossible")
                      .required("call_possible_enabled", &CallPossible::call_possible_enabled)
                      .optional("call_possible_start", &CallPossible::call_possible_start)
                      .optional("call_possible_end", &CallPossible::call_possible_end)
                      .required("call_possible_sound_seq", &CallPossible::call_possible_sound_seq)
                      .optional("call_possible_sound_seq_title", &CallPossible::call_possible_sound_seq_title)
                      .optional("call_possible_sound_title", &CallPossible::call_possible_sound_title)
                      .required("call_possible_sun", &CallPossible::call_possible_sun)
                      .required("call_possible_mon", &CallPossible::call_possible_mon)
                      .required("call_possible_tue", &CallPossible::call_possible_tue)
                      .required("call_possible_wed", &CallPossible::call_possible_wed)
                      .required("call_possible_thu", &CallPossible::call_possible_thu)
                      .required("call_possible_fri", &CallPossible::call_possible_fri)
                      .required("call_possible_sat", &CallPossible::call_possible_sat));
    return table;
}

} // namespace marvik::data
