#pragma once

#include <QString>

namespace marvik::platform {

// The user's standard folders; an empty text where the platform has none.
class StandardFolders {
public:
    virtual ~StandardFolders() = default;

    virtual QString temporary() const = 0;
    virtual QString downloads() const = 0;
    virtual QString documents() const = 0;
    virtual QString pictures() const = 0;
    virtual QString support() const = 0;
    // The user's library folder (macOS "~/Library"); empty elsewhere.
    virtual QString library() const = 0;
    // A folder only this user can reach, made on first use and kept for the
    // life of this object: where the installer is downloaded and checked, so
    // nobody can swap the file between the check and the start.
    virtual QString privateTemporary() = 0;
};

} // namespace marvik::platform
