#pragma once

#include "seed_data.h"
#include "seeded_routes.h"

namespace marvik::sandbox {

// The files the service serves under "/files/" and its web's own under "/web/pc/": attachments
// sent with messages as they came, every recording, sound and preview as a tone, every picture
// as one blue square.
class SeededFiles {
public:
    explicit SeededFiles(SeedData &data) : m_data(data) {}
    Reply file(SeededCall &c);

private:
    SeedData &m_data;
};

} // namespace marvik::sandbox
