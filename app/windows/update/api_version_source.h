#pragma once

#include "windows/update/version_source.h"

// The version source of the running application: APIController.getVersion (registered or found
// on first use), which shows its busy indicator and its errors itself; the quiet form shows neither.
class ApiVersionSource : public VersionSource {
public:
    void getVersion(QObject *context, Success onSuccess, Failure onFail) override;
    void getVersionQuietly(QObject *context, Success onSuccess, Failure onFail) override;
};
