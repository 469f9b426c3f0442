/*
 * Ties the ringback settings to their JSON keys, which are spelled exactly like the members.
 */
#include "network/data/call_coloring.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(CallColoring) {
    // Only the switch and the sound number are required; the gender and both titles may be
    // missing, so a sound is identified by coloring_sound_seq and not by its title.
    static const auto table =
        std::move(Schema<CallColoring>("CallColoring")
                      .required("coloring_enabled", &CallColoring::coloring_enabled)
                      .optional("coloring_sound_gender", &CallColoring::coloring_sound_gender)
                      .required("coloring_sound_seq", &CallColoring::coloring_sound_seq)
                      .optional("coloring_sound_seq_title", &CallColoring::coloring_sound_seq_title)
                      .optional("coloring_sound_title", &CallColoring::coloring_sound_title));
    return table;
}

} // namespace marvik::data
