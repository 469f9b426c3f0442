#include "platform/crash_files.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif
#endif

namespace marvik::platform {

bool keepSecretsOutOfCrashFiles() {
#ifdef Q_OS_WIN
    return true;
#else
    // No core file at any size, and (Linux) not dumpable at all: that also closes
    // /proc/<pid>/mem and ptrace to other processes of the same user.
    const rlimit none{0, 0};
    bool done = setrlimit(RLIMIT_CORE, &none) == 0;
#ifdef Q_OS_LINUX
    done = prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0 && done;
#endif
    return done;
#endif
}

} // namespace marvik::platform
