#pragma once

#include <QString>

namespace marvik::sandbox {

// What the seeded service signs in with and where its SIP account points.
struct SeedOptions {
    QString userId = QStringLiteral("01012345678");
    QString password = QStringLiteral("sandbox1234");
    QString sipWssUrl = QStringLiteral("wss://127.0.0.1:7443");
    QString sipDomain = QStringLiteral("127.0.0.1");
    QString sipNumber = QStringLiteral("07080001001");
    QString sipPassword = QStringLiteral("sandbox-sip-1001");
};

} // namespace marvik::sandbox
