#pragma once

#include "network/data/result_absence_data.h"
#include "network/data/result_envelope.h"

namespace marvik::data {

// Reply of the absence settings.
struct ResultSettingAbsence : ResultEnvelope<ResultAbsenceData> {
    MARVIK_RECORD(ResultSettingAbsence)
};

} // namespace marvik::data
