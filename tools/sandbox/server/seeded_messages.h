#pragma once

#include "seed_data.h"
#include "seeded_routes.h"

namespace marvik::sandbox {

// The conversations of a line with their unread counts, sends with attachments, reserved messages
// with their recipients, and the search inside a room.
class SeededMessages {
public:
    explicit SeededMessages(SeedData &data) : m_data(data) {}
    void addRoutes(SeededRoutes &routes);

private:
    using Json = SeedData::Json;

    Reply unreadCount(SeededCall &);
    Reply messageList(SeededCall &);
    Reply messageDetail(SeededCall &);
    Reply roomId(SeededCall &);
    Reply sendMessage(SeededCall &);
    Reply reservationCancel(SeededCall &);
    Reply reservationList(SeededCall &);
    Reply receivers(SeededCall &);
    Reply messageSearch(SeededCall &);

    SeedData &m_data;
};

} // namespace marvik::sandbox
