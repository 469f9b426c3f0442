#pragma once

#include "network/data/result_version_check.h"

#include <QObject>

#include <functional>

// Where the version checks ask for the newest Windows version (the REST client's getVersion).
class VersionSource {
public:
    using Success = std::function<void(const marvik::data::ResultVersionCheck &reply)>;
    using Failure = std::function<void()>;

    virtual ~VersionSource() = default;
    // One request; the handlers never run once context is gone.
    virtual void getVersion(QObject *context, Success onSuccess, Failure onFail) = 0;
    // The same for a check the teacher did not start: nothing covers her screen, a failure shows
    // nothing. Sources without a quiet form ask as getVersion does.
    virtual void getVersionQuietly(QObject *context, Success onSuccess, Failure onFail) {
        getVersion(context, std::move(onSuccess), std::move(onFail));
    }

    // The installed source, else the REST client.
    static VersionSource *current();
    // Installs source (not owned); returns the one installed before.
    static VersionSource *setCurrent(VersionSource *source);
};
