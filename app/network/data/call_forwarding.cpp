/*
 * Ties the forwarding switch and its target number to their JSON keys.
 */
#include "network/data/call_forwarding.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(CallForwarding) {
    // The number is optional whatever the switch says, so check it separately.
    static const auto table =
        std::move(Schema<CallForwarding>("CallForwarding")
                      .required("call_forwarding_enabled", &CallForwarding::call_forwarding_enabled)
                      .optional("call_forwarding_number", &CallForwarding::call_forwarding_number));
    return table;
}

} // namespace marvik::data
