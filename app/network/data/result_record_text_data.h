#pragma once

#include "network/data/record_text_data.h"
#include "network/data/result_page.h"

namespace marvik::data {

// One page of a transcript.
struct ResultRecordTextData : ResultPage<RecordTextData> {
    MARVIK_RECORD(ResultRecordTextData)
};

} // namespace marvik::data
