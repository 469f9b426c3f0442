#pragma once

#include "network/data/modify_data.h"
#include "network/data/result_envelope.h"

namespace marvik::data {

// Reply of changing a contact.
struct ResultAddressModify : ResultEnvelope<ModifyData> {
    MARVIK_RECORD(ResultAddressModify)
};

} // namespace marvik::data
