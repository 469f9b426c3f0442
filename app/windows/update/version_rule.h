#pragma once

#include <QString>

#include <optional>

// The one rule every version check compares with: component by component, so 1.10.0 is newer
// than 1.9.0. Build metadata after "+" is ignored ("1.2.1+6" is 1.2.1).
class VersionRule {
public:
    // An order-keeping number: up to four components of one to four decimal digits each, a missing
    // component counting as 0; the empty text gives 0. None when the text does not parse
    // ("1.2.3-beta", "1..2", five components).
    static std::optional<qint64> getVersionSum(const QString &version);
    // True only when both texts parse and server is the newer one; anything unreadable offers
    // no update.
    static bool isOlder(const QString &installed, const QString &server);
    // The version of this build without its build number.
    static QString installedVersion();
};
