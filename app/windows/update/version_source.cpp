/*
 * Keeps one process-wide version source: the one set last, or, while none is set, a built-in API
 * source created on first use.
 */
#include "windows/update/version_source.h"

#include "windows/update/api_version_source.h"

namespace {
VersionSource *installed = nullptr;
}

VersionSource *VersionSource::current() {
    static ApiVersionSource api;
    return installed ? installed : &api;
}

VersionSource *VersionSource::setCurrent(VersionSource *source) {
    VersionSource *previous = installed;
    installed = source;
    return previous;
}
