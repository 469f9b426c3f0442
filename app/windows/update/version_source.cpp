#include "windows/update/version_source.h"

namespace {
VersionSource *installed = nullptr;
}

VersionSource *VersionSource::current() {
    return installed;
}

VersionSource *VersionSource::setCurrent(VersionSource *source) {
    VersionSource *previous = installed;
    installed = source;
    return previous;
}
