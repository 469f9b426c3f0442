/*
 * Maps only sendNumber and type; viewType and isSelected have no entry, so this table neither
 * fills nor writes them.
 */
#include "network/data/send_number.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(SendNumber) {
    static const auto table = std::move(Schema<SendNumber>("SendNumber")
                                            .optional("sendNumber", &SendNumber::sendNumber)
                                            .optional("type", &SendNumber::type));
    return table;
}

} // namespace marvik::data
