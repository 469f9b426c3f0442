#pragma once

#include "network/data/result_envelope.h"
#include "network/data/user_result.h"

namespace marvik::data {

// Reply of sign-in and of the account information.
struct ResultUser : ResultEnvelope<UserResult> {
    MARVIK_RECORD(ResultUser)
};

} // namespace marvik::data
