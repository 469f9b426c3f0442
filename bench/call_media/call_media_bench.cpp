// CPU and memory of a call between two media sessions in this process, against a
// bare gst-launch-1.0 pipeline that encodes and decodes the same tone with Opus in
// both directions, and against two bare webrtcbin pipelines calling each other
// (bench_webrtc_pair beside this program): what our media layer adds over the engine
// it is built on. Run: bench_call_media [seconds] (default 60).

#include "media_test_peer.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <unistd.h>

#include <cstdio>

namespace {

// The figures of one run. A value that could not be read stays 0, which the ratios in main check
// for before dividing.
struct Usage {
    double cpuSeconds = 0; // user + system
    double peakRssMiB = 0;
    double setupCpuSeconds = 0; // the call only: sessions, negotiation, DTLS, first audio
};

// Reads the counters as they stand now. CPU time is the total since that process started, so a
// stretch of time is measured by subtracting two readings; the peak is a high-water mark and
// cannot be subtracted.
Usage usageOf(const QString &pid) {
    Usage u;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.readAll();
        // Fields after the parenthesised command name; utime and stime are the 14th and 15th.
        const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // The list starts at field 3, the state, so fields 14 and 15 are at indexes 11 and 12.
        // They count clock ticks: at 100 ticks a second, 250 + 50 make 3 s. Cutting at the last
        // ')' keeps a command name with spaces from shifting the fields.
        u.cpuSeconds = (f.value(11).toDouble() + f.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
    }
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            // The kernel gives this value in kB: "VmHWM: 20480 kB" becomes 20 MiB.
            if (line.startsWith("VmHWM:"))
                u.peakRssMiB = line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return u;
}

// Takes three readings of this process, which holds both peers, so the figures cover both ends.
// With totals of 0.5 s at the start, 1.5 s at first audio and 4.5 s at the end, set-up is 1.0 s
// and the call 3.0 s.
Usage measureCall(int seconds) {
    const Usage start = usageOf(QStringLiteral("self"));
    MediaTestPeer a, b(440.0);
    if (!a.start(loopbackConfig()) || !b.start(loopbackConfig()))
        qFatal("the microphones did not open");
    if (negotiate(a.session(), b.session()).answer.isEmpty())
        qFatal("negotiation failed");
    // Audio must have arrived at both ends before the measured stretch begins, otherwise
    // negotiation would be counted as call time.
    if (!QTest::qWaitFor(
            [&] { return a.session()->receivedBuffers() > 0 && b.session()->receivedBuffers() > 0; }, 20000))
        qFatal("no audio flowed");
    const Usage flowing = usageOf(QStringLiteral("self"));
    // qWait keeps the event loop running, so Qt events are still delivered during the call.
    QTest::qWait(seconds * 1000);
    // Read before the peers close, which keeps tear-down out of the result.
    Usage after = usageOf(QStringLiteral("self"));
    a.close();
    b.close();
    after.cpuSeconds -= flowing.cpuSeconds;
    after.setupCpuSeconds = flowing.cpuSeconds - start.cpuSeconds;
    return after;
}

// The same chain is put twice on one command line, giving two independent pipelines, one for each
// direction. There is no separate set-up reading, so setupCpuSeconds stays 0.
Usage measureBare(int seconds) {
    const QString branch =
        QStringLiteral("audiotestsrc is-live=true wave=sine freq=440 volume=0.3 ! audioconvert ! "
                       "audioresample ! audio/x-raw,format=S16LE,rate=48000,channels=1 ! "
                       "opusenc audio-type=voice ! rtpopuspay ! rtpopusdepay ! opusdec ! "
                       "audioconvert ! fakesink sync=false");
    QProcess launch;
    launch.setProgram(QStringLiteral("gst-launch-1.0"));
    launch.setArguments(QProcess::splitCommand(QStringLiteral("-q ") + branch + QLatin1Char(' ') + branch));
    launch.start();
    if (!launch.waitForStarted())
        qFatal("gst-launch-1.0 did not start");
    QTest::qWait(seconds * 1000);
    // Must be read while the process is still running: its /proc entry is gone once it has been
    // killed and waited for.
    const Usage u = usageOf(QString::number(launch.processId()));
    launch.kill();
    launch.waitForFinished();
    return u;
}

// bench_webrtc_pair measures itself from its first audio both ways.
Usage measureWebrtcPair(int seconds) {
    QProcess pair;
    pair.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_webrtc_pair"),
               {QString::number(seconds)});
    // The helper gives up by itself 20 s after the requested time and then exits with 1, so the 60
    // s margin is reached only if it hangs.
    if (!pair.waitForFinished((seconds + 60) * 1000) || pair.exitCode() != 0)
        qFatal("bench_webrtc_pair failed: %s", pair.readAllStandardError().constData());
    Usage u;
    // The output is one line of key=value fields. They are matched by name, so their order does
    // not matter and unknown ones are skipped.
    for (const QByteArray &field : pair.readAllStandardOutput().trimmed().split(' ')) {
        const QList<QByteArray> kv = field.split('=');
        if (kv.value(0) == "cpu")
            u.cpuSeconds = kv.value(1).toDouble();
        else if (kv.value(0) == "setup_cpu")
            u.setupCpuSeconds = kv.value(1).toDouble();
        else if (kv.value(0) == "peak_rss_kib")
            u.peakRssMiB = kv.value(1).toDouble() / 1024.0;
    }
    return u;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, which is raised to 1 second.
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 60;

    // One run after the other, so that they do not compete for the processor.
    const Usage bare = measureBare(seconds);
    const Usage pair = measureWebrtcPair(seconds);
    const Usage call = measureCall(seconds);

    std::printf("%d s of audio both ways\n", seconds);
    // A baseline of 0 prints a ratio of 0.00 instead of dividing by it.
    std::printf("cpu     call %.2f s   bare gst-launch %.2f s   ratio %.2f\n", call.cpuSeconds,
                bare.cpuSeconds, bare.cpuSeconds > 0 ? call.cpuSeconds / bare.cpuSeconds : 0.0);
    std::printf("cpu     call %.2f s   bare webrtcbin pair %.2f s   ratio %.2f\n", call.cpuSeconds,
                pair.cpuSeconds, pair.cpuSeconds > 0 ? call.cpuSeconds / pair.cpuSeconds : 0.0);
    std::printf("call set-up (two sessions, DTLS, ICE) %.2f s of cpu, bare webrtcbin pair %.2f s, not in the "
                "ratios\n",
                call.setupCpuSeconds, pair.setupCpuSeconds);
    std::printf("memory  call peak %.1f MiB   bare gst-launch peak %.1f MiB   ratio %.2f\n", call.peakRssMiB,
                bare.peakRssMiB, bare.peakRssMiB > 0 ? call.peakRssMiB / bare.peakRssMiB : 0.0);
    std::printf("memory  call peak %.1f MiB   bare webrtcbin pair peak %.1f MiB   ratio %.2f\n",
                call.peakRssMiB, pair.peakRssMiB,
                pair.peakRssMiB > 0 ? call.peakRssMiB / pair.peakRssMiB : 0.0);
    return 0;
}
