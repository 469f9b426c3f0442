#pragma once

#include "seed_data.h"
#include "seeded_routes.h"

namespace marvik::sandbox {

// The call history of a line with its recordings and transcripts, the number check before a call
// and the call log.
class SeededCalls {
public:
    explicit SeededCalls(SeedData &data) : m_data(data) {}
    void addRoutes(SeededRoutes &routes);

private:
    using Json = SeedData::Json;

    Reply callList(SeededCall &);
    Reply recordList(SeededCall &);
    Reply recordTextList(SeededCall &);
    Reply phoneNumberCheck(SeededCall &);
    Reply callLogSave(SeededCall &);

    SeedData &m_data;
};

} // namespace marvik::sandbox
