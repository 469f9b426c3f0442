#include "runner/single_instance.h"

#include "runner/instance_name.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include "runner/win32/single_instance.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#endif

namespace marvik::runner {

#ifdef Q_OS_WIN

bool terminateOtherInstances() {
    return win32::TerminateOtherInstances();
}

#else

namespace {

// One process by its id and its start (clock ticks since boot): together they name it however
// ids are reused, and the later start is the newer copy. Both stay readable when the process is
// not dumpable, unlike its executable and environment.
struct Copy {
    pid_t pid = 0;
    unsigned long long started = 0;
};

std::string procEntry(pid_t pid) {
    return "/proc/" + std::to_string(pid);
}

std::optional<unsigned long long> startOf(pid_t pid) {
    std::ifstream file(procEntry(pid) + "/stat");
    std::string stat;
    if (!std::getline(file, stat))
        return std::nullopt;
    // The name in parentheses may hold blanks and parentheses: the fields follow the last one.
    const std::size_t name = stat.rfind(')');
    if (name == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat.substr(name + 1));
    std::string field;
    for (int i = 0; i < 20; ++i) // field 22 of the line, the 20th after the name
        if (!(fields >> field))
            return std::nullopt;
    char *end = nullptr;
    const unsigned long long started = std::strtoull(field.c_str(), &end, 10);
    if (end == field.c_str() || *end != '\0')
        return std::nullopt;
    return started;
}

// The real user id from /proc/<pid>/status.
std::optional<uid_t> userOf(pid_t pid) {
    std::ifstream status(procEntry(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Uid:", 0) == 0)
            return uid_t(std::strtoul(line.c_str() + 4, nullptr, 10));
    return std::nullopt;
}

std::optional<std::string> ownFileName() {
    char target[4096];
    const ssize_t n = readlink("/proc/self/exe", target, sizeof(target) - 1);
    if (n <= 0)
        return std::nullopt;
    const std::string path(target, std::size_t(n));
    return path.substr(path.find_last_of('/') + 1);
}

// The display we talk to: the X and Wayland display names.
std::string ownDisplay() {
    const char *x = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    return std::string(x ? x : "") + '\n' + (wayland ? wayland : "");
}

bool isPrivateFolder(const std::string &path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

// Where the copies of one user meet: the session's runtime folder, else a folder of the user's own
// under /tmp; none when neither is the user's alone.
std::optional<std::string> meetingFolder() {
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && isPrivateFolder(runtime))
        return std::string(runtime);
    const std::string own = "/tmp/marvik-" + std::to_string(getuid());
    mkdir(own.c_str(), 0700);
    if (isPrivateFolder(own))
        return own;
    return std::nullopt;
}

// The record of one executable name (ASCII letters folded) on one display.
std::string recordName(const std::string &fileName, const std::string &display) {
    std::string key;
    for (const char c : fileName)
        key += foldAscii(c);
    key += '\n' + display;
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const unsigned char c : key)
        hash = (hash ^ c) * 1099511628211ull;
    char name[40];
    std::snprintf(name, sizeof(name), "marvik-instance-%016llx", static_cast<unsigned long long>(hash));
    return name;
}

std::optional<Copy> readRecord(int fd) {
    char text[64] = {};
    if (pread(fd, text, sizeof(text) - 1, 0) <= 0)
        return std::nullopt;
    int pid = 0;
    unsigned long long started = 0;
    if (std::sscanf(text, "%d %llu", &pid, &started) != 2 || pid <= 0)
        return std::nullopt;
    return Copy{pid_t(pid), started};
}

void writeRecord(int fd, const Copy &copy) {
    const std::string text = std::to_string(copy.pid) + ' ' + std::to_string(copy.started) + '\n';
    if (ftruncate(fd, 0) != 0 || pwrite(fd, text.data(), text.size(), 0) != ssize_t(text.size()))
        std::fprintf(stderr, "marvik: the instance record could not be written\n");
}

// Still the recorded process, and ours.
bool isRunning(const Copy &copy) {
    return startOf(copy.pid) == copy.started && userOf(copy.pid) == getuid();
}

} // namespace

bool terminateOtherInstances() {
    const std::optional<std::string> fileName = ownFileName();
    const std::optional<unsigned long long> started = startOf(getpid());
    const std::optional<std::string> folder = meetingFolder();
    if (!fileName || !started || !folder)
        return true;
    const std::string path = *folder + '/' + recordName(*fileName, ownDisplay());
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    bool newest = true;
    struct stat info {};
    // The copies take turns under the lock: each reads the copy recorded before it, and the newer
    // of the two is left recorded, so the order in which they look does not matter.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid() &&
        flock(fd, LOCK_EX) == 0) {
        const Copy own{getpid(), *started};
        if (const std::optional<Copy> recorded = readRecord(fd);
            recorded && recorded->pid != own.pid && isRunning(*recorded)) {
            if (recorded->started > own.started)
                newest = false;
            else
                kill(recorded->pid, SIGTERM);
        }
        if (newest)
            writeRecord(fd, own);
        flock(fd, LOCK_UN);
    }
    close(fd);
    return newest;
}

#endif

} // namespace marvik::runner
