#pragma once

#include "network/data/contact_mobile.h"
#include "network/data/result_envelope.h"

namespace marvik::data {

// Reply of the caller lookup; resultData is absent when no contact owns the number.
struct ResultClassGroupInfo : ResultEnvelope<ContactMobile> {
    MARVIK_RECORD(ResultClassGroupInfo)
};

} // namespace marvik::data
