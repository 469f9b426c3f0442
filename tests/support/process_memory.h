#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QString>

// What this process holds in memory, from /proc/self (Linux), for the suites that bound it.
namespace process_memory {

// AddressSanitizer keeps freed blocks in quarantine: there resident memory counts every byte that
// was ever held, so a bound on its growth holds in a normal build only.
#ifdef __SANITIZE_ADDRESS__
inline constexpr bool boundsHold = false;
#else
inline constexpr bool boundsHold = true;
#endif

// Kibibytes of a field of /proc/self/status ("VmRSS", "VmHWM"); -1 when it cannot be read.
inline qint64 statusKiB(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+) kB").arg(QLatin1String(field)),
                                  QRegularExpression::MultilineOption);
    const auto match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// Starts a new peak: VmHWM falls back to what is resident now.
inline bool resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// The most the resident memory grew (MiB) while work ran, from what was resident before it;
// -1 when the peak cannot be measured here.
template <class Work> double peakGrowthMiB(Work &&work) {
    if (!resetPeak())
        return -1;
    const qint64 before = statusKiB("VmRSS");
    work();
    const qint64 peak = statusKiB("VmHWM");
    return before < 0 || peak < 0 ? -1 : double(peak - before) / 1024.0;
}

} // namespace process_memory
