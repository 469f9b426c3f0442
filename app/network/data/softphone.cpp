/*
 * Maps the SIP account's five optional texts.
 */
#include "network/data/softphone.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(Softphone) {
    // The keys also shape the stored JSON text: after renaming one, text saved earlier no longer
    // fills that member, which stays nullopt because the entry is optional.
    static const auto table = std::move(Schema<Softphone>("Softphone")
                                            .optional("uuid", &Softphone::uuid)
                                            .optional("softphone_number", &Softphone::softphone_number)
                                            .optional("softphone_password", &Softphone::softphone_password)
                                            .optional("wss_url", &Softphone::wss_url)
                                            .optional("sip_uri", &Softphone::sip_uri));
    return table;
}

} // namespace marvik::data
