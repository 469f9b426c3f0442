#pragma once

#include "network/data/result_envelope.h"
#include "network/data/search_detail_content.h"

namespace marvik::data {

// Reply of the search inside a conversation.
struct ResultSearchDetail : ResultEnvelope<SearchDetailContent> {
    MARVIK_RECORD(ResultSearchDetail)
};

} // namespace marvik::data
