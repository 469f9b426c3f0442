#pragma once

#include "seed_data.h"
#include "seeded_routes.h"

namespace marvik::sandbox {

// Sign-in, the account with its PC settings, usage and sender numbers, and the version record.
class SeededAccount {
public:
    explicit SeededAccount(SeedData &data) : m_data(data) {}
    void addRoutes(SeededRoutes &routes);

private:
    using Json = SeedData::Json;

    Reply login(SeededCall &);
    Reply userInfo(SeededCall &);
    Reply passwordConfirm(SeededCall &);
    Reply getPcSetting(SeededCall &);
    Reply putPcSetting(SeededCall &);
    Reply usage(SeededCall &);
    Reply sendNumberSearch(SeededCall &);
    Reply sendNumberModify(SeededCall &);
    Reply version(SeededCall &);
    // This and the previous month (of today) have usage; any other month is empty.
    Json usageOfMonth(const QString &month) const;

    SeedData &m_data;
};

} // namespace marvik::sandbox
