#pragma once

#include "seed_data.h"
#include "seeded_routes.h"

namespace marvik::sandbox {

// The call-handling settings: the call type, absence, working hours and the ringback, with their
// sound and guide lists.
class SeededSettings {
public:
    explicit SeededSettings(SeedData &data) : m_data(data) {}
    void addRoutes(SeededRoutes &routes);

private:
    using Json = SeedData::Json;

    Reply callSetting(SeededCall &);
    Reply callTypeSetting(SeededCall &);
    Reply getAbsence(SeededCall &);
    Reply putAbsence(SeededCall &);
    Reply getPossible(SeededCall &);
    Reply putPossible(SeededCall &);
    Reply getColoring(SeededCall &);
    Reply putColoring(SeededCall &);
    Reply directInputPreview(SeededCall &);

    SeedData &m_data;
};

} // namespace marvik::sandbox
