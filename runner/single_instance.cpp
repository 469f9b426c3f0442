#include "runner/single_instance.h"

#include "runner/instance_name.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include "runner/win32/single_instance.h"
#else
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#endif

namespace marvik::runner {

#ifdef Q_OS_WIN

void terminateOtherInstances() {
    win32::TerminateOtherInstances();
}

#else

namespace {

std::string fileNameOf(const std::string &path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> executableOf(const std::string &procEntry) {
    char target[4096];
    const ssize_t n = readlink((procEntry + "/exe").c_str(), target, sizeof(target) - 1);
    if (n <= 0)
        return std::nullopt;
    return fileNameOf(std::string(target, std::size_t(n)));
}

// The real user id from /proc/<pid>/status.
std::optional<uid_t> userOf(const std::string &procEntry) {
    std::ifstream status(procEntry + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Uid:", 0) == 0)
            return uid_t(std::strtoul(line.c_str() + 4, nullptr, 10));
    return std::nullopt;
}

// The display a process talks to: its X and Wayland display names.
std::optional<std::string> displayOf(const std::string &procEntry) {
    std::ifstream file(procEntry + "/environ", std::ios::binary);
    if (!file)
        return std::nullopt;
    const std::string environ((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string x, wayland;
    for (std::size_t at = 0; at < environ.size();) {
        std::size_t end = environ.find('\0', at);
        if (end == std::string::npos)
            end = environ.size();
        const std::string_view entry(environ.data() + at, end - at);
        if (entry.rfind("DISPLAY=", 0) == 0)
            x = entry.substr(8);
        else if (entry.rfind("WAYLAND_DISPLAY=", 0) == 0)
            wayland = entry.substr(16);
        at = end + 1;
    }
    return x + '\n' + wayland;
}

std::string ownDisplay() {
    const char *x = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    return std::string(x ? x : "") + '\n' + (wayland ? wayland : "");
}

} // namespace

void terminateOtherInstances() {
    const std::optional<std::string> ownName = executableOf("/proc/self");
    if (!ownName)
        return;
    const pid_t ownPid = getpid();
    const uid_t ownUser = getuid();
    const std::string display = ownDisplay();

    DIR *proc = opendir("/proc");
    if (!proc)
        return;
    while (const dirent *entry = readdir(proc)) {
        char *end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0' || pid == ownPid)
            continue;
        const std::string dir = std::string("/proc/") + entry->d_name;
        const std::optional<std::string> name = executableOf(dir);
        if (!name || !sameInstanceName<char>(*name, *ownName))
            continue;
        if (userOf(dir) != ownUser || displayOf(dir) != display)
            continue;
        kill(pid_t(pid), SIGTERM);
    }
    closedir(proc);
}

#endif

} // namespace marvik::runner
