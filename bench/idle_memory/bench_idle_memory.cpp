// Resident memory of the program waiting for calls: it starts against the stand-in service
// (seeded teacher) and Kamailio, signs in by itself with the saved id and password, registers,
// and after a quiet spell its /proc/PID/smaps is summed by what each mapping holds. A bare Qt
// Widgets window of the same size (bench_bare_window, Qt Widgets only), started by this bench,
// is the reference. Then a second engine (bench/support/calling_peer.h) calls the program
// through Kamailio: each call rings the program for a while (its incoming screen, the ring and the
// answer's media prepared as for a teacher) and is cancelled by the caller; resident memory after
// the first call (the media stack loads then) and after the last shows what a call leaves behind.
//   bench_idle_memory [idle seconds] [calls]   (default 10 and 50)

#include "calling_peer.h"
#include "kamailio_fixture.h"
#include "sandbox_server.h"
#include "test_ca.h"
#include "util/preference.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

// Only the bare window gets this size as arguments. The report heading further down spells out
// 324x720 as text, so a change here has to be made there too.
const QSize kWindow(324, 720);

// Resident kB of each kind of mapping, from /proc/PID/smaps; rest gets the files that fall
// under "the rest", each with its resident kB.
std::map<QString, double> breakdown(qint64 pid, std::map<QString, double> *rest = nullptr) {
    // Stays empty when smaps cannot be opened, for instance because the process has ended. The
    // callers read "total" with at(), which throws std::out_of_range on an empty map, so the
    // process has to be alive when it is measured.
    std::map<QString, double> out;
    QString path;
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!smaps.open(QIODevice::ReadOnly))
        return out;
    QString kind;
    // smaps gives each mapping a header line followed by its figures, so path and kind are set at
    // the header and stay in force for the Rss line after it.
    for (const QByteArray &raw : smaps.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        // "Rss:    1234 kB" loses its first four characters and yields 1234. Rss counts a shared
        // page in full for every process that maps it, so library pages shared with other
        // processes are included.
        if (line.startsWith("Rss:")) {
            const double kib = line.mid(4).trimmed().split(' ').first().toDouble();
            out[kind] += kib;
            out[QStringLiteral("total")] += kib;
            // A file is usually mapped in several pieces; += gathers them under its one path.
            if (rest && kind == u"the rest")
                (*rest)[path] += kib;
            continue;
        }
        // The three tests below keep the figure lines out: "Size: 4 kB" has only three fields, and
        // "VmFlags: rd ex mr mw me" has enough fields but no dash in the first. An anonymous
        // mapping has exactly five fields and no path.
        const QList<QByteArray> f = raw.simplified().split(' ');
        // A mapping's first line: "start-end perms offset dev inode [path]".
        if (f.size() < 5 || !f[0].contains('-') || f[1].size() != 4)
            continue;
        // A path with spaces was split too, so everything from the sixth field on is joined again.
        path = f.size() > 5 ? QString::fromUtf8(f.mid(5).join(' ')) : QString();
        // The first match wins, so the narrow tests stand before the wide ones: a plugin such as
        // gstreamer-1.0/libgstopus.so also contains "libgst", and libQt6Multimedia also contains
        // "libQt6". Swapping them would move memory to the wrong kind without changing the total.
        if (path.contains(QStringLiteral("gstreamer-1.0/")))
            kind = QStringLiteral("GStreamer plugins");
        else if (path.contains(QStringLiteral("libgst")) || path.contains(QStringLiteral("libnice")) ||
                 path.contains(QStringLiteral("libsrtp")) || path.contains(QStringLiteral("libopus")))
            kind = QStringLiteral("GStreamer and WebRTC libraries");
        else if (path.contains(QStringLiteral("libQt6Multimedia")) ||
                 path.contains(QStringLiteral("multimedia/")))
            kind = QStringLiteral("Qt Multimedia");
        else if (path.contains(QStringLiteral("libQt6")))
            kind = QStringLiteral("other Qt libraries");
        else if (path.endsWith(QStringLiteral("/app.so")) || path.endsWith(QStringLiteral("/marvik")))
            kind = QStringLiteral("the program's own code");
        else if (path.contains(QStringLiteral("libpulse")) || path.contains(QStringLiteral("libopenal")) ||
                 path.contains(QStringLiteral("libasound")) || path.contains(QStringLiteral("pulseaudio")))
            kind = QStringLiteral("sound system libraries");
        else if (path.endsWith(QStringLiteral(".ttf")) || path.endsWith(QStringLiteral(".otf")) ||
                 path.endsWith(QStringLiteral(".ttc")) || path.contains(QStringLiteral("fontconfig")))
            kind = QStringLiteral("fonts");
        else if (path.isEmpty() || path == u"[heap]")
            kind = QStringLiteral("heap and anonymous");
        else
            kind = QStringLiteral("the rest");
    }
    return out;
}

// Expects a map with a "total" entry in kB. The total goes in the heading and is skipped in the
// list, as it would otherwise look like one more kind.
void print(const char *name, const std::map<QString, double> &mib) {
    std::printf("%s: %.1f MiB\n", name, mib.at(QStringLiteral("total")) / 1024.0);
    for (const auto &[kind, kib] : mib)
        if (kind != u"total")
            std::printf("    %-32s %6.1f MiB\n", qPrintable(kind), kib / 1024.0);
}

// Rings the program from the peer for ringMs and cancels; false when either end got stuck.
bool ringAndCancel(CallingPeer &peer, const QString &number, int ringMs) {
    peer.tell(QStringLiteral("call ") + number);
    // The peer's depth goes to 2 when its call is up and back to 1 when it is over. ringMs is
    // therefore counted from the caller's side, not from the moment the program starts ringing.
    if (!QTest::qWaitFor([&] { return peer.value(QStringLiteral("depth")) == u"2"; }, 15000))
        return false;
    QTest::qWait(ringMs);
    peer.tell(QStringLiteral("hangup"));
    return QTest::qWaitFor([&] { return peer.value(QStringLiteral("depth")) == u"1"; }, 15000);
}

// The order matters: servers first, then the program, its idle reading before any call, and the
// calls last, since the first one loads the media stack for good. The waits use QTest::qWait and
// qWaitFor because they keep this process's event loop running, which a plain sleep would not.
// Returns the exit code, 1 if any part fails to start or a call gets stuck.
int runBench(int idleSeconds, int calls) {
    KamailioFixture kamailio;
    const marvik::sandbox::SeedOptions seed;
    // The program's number and the peer's must both be known to Kamailio before it starts.
    if (!KamailioFixture::available() || !kamailio.addUser(seed.sipNumber, seed.sipPassword) ||
        !kamailio.addUser(callingPeerNumber, callingPeerPassword) || !kamailio.start()) {
        std::fprintf(stderr, "Kamailio did not start: %s\n", qPrintable(kamailio.error()));
        return 1;
    }
    auto ca = TestCa::create();
    marvik::sandbox::SandboxServer service;
    if (!ca || !service.start(ca->serverCertPath(), ca->serverKeyPath())) {
        std::fprintf(stderr, "the stand-in service did not start\n");
        return 1;
    }
    // The same defaults as seed, so the SIP number handed out is the one added to Kamailio above.
    // The address and domain can be filled in only now that Kamailio runs.
    marvik::sandbox::SeedOptions options;
    options.sipWssUrl = kamailio.wssUrl().toString();
    options.sipDomain = kamailio.domain();
    service.enableSeededData(options);

    // The program's settings and saved sign-in live under a home of their own.
    QTemporaryDir home;
    // This copy reaches only the child processes it is given to; the bench's own environment is
    // changed separately below.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Set in this process as well, because the QSettings below works out its file name here.
    // Without it the saved sign-in would go to the real user's settings, and the program would not
    // find it in its own home.
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    {
        // The temporary QSettings serves only to work out the path of the settings file.
        Preference saved(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tarnwell"),
                                   QStringLiteral("Marvik"))
                             .fileName());
        saved.setUserId(options.userId);
        saved.setUserPassword(options.password);
    }
    QFile caBundle(home.filePath(QStringLiteral("ca.pem")));
    caBundle.open(QIODevice::WriteOnly);
    // extraCaFile takes a single path, while the service and Kamailio have a CA each, so both PEM
    // texts are put into one file.
    for (const QString &path : {ca->caCertPath(), kamailio.caCertPath()}) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        caBundle.write(f.readAll());
    }
    caBundle.close();
    QFile config(home.filePath(QStringLiteral("marvik.json")));
    config.open(QIODevice::WriteOnly);
    const QString base = service.baseUrl().toString();
    // Every %1 is replaced by the base address, so webBaseUrl becomes that address with /web
    // added.
    config.write(QStringLiteral(R"({"apiBaseUrl": "%1", "webBaseUrl": "%1/web", "serviceWebUrl": "%1",
"softphoneServerHost": "127.0.0.1", "extraCaFile": "%2", "mediaTestSource": true})")
                     .arg(base, caBundle.fileName())
                     .toUtf8());
    // Closing writes out what QFile still buffers; the program must find the whole file when it
    // starts.
    config.close();
    env.insert(QStringLiteral("MARVIK_CONFIG"), config.fileName());

    // Declared after the servers and the temporary home, so on an early return it is destroyed,
    // and its process killed, before they go.
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/marvik"), {});
    // Readiness is seen from Kamailio's side: a contact for the number appears once the program
    // has registered.
    if (!program.waitForStarted(5000) ||
        !QTest::qWaitFor([&] { return !kamailio.contacts(seed.sipNumber).isEmpty(); }, 60000)) {
        std::fprintf(stderr, "the program did not sign in and register\n");
        program.kill();
        return 1;
    }
    QTest::qWait(idleSeconds * 1000);
    std::map<QString, double> rest;
    const auto idle = breakdown(program.processId(), &rest);

    // Gets the same environment, and so the same offscreen platform, and the same quiet spell as
    // the program, to keep the two readings comparable.
    QProcess bare;
    bare.setProcessEnvironment(env);
    bare.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_bare_window"),
               {QString::number(kWindow.width()), QString::number(kWindow.height())});
    bare.waitForStarted(5000);
    QTest::qWait(idleSeconds * 1000);
    const auto window = breakdown(bare.processId());

    print("program signed in, registered and idle", idle);
    // Sorted largest first; a multimap, so files of equal size are all kept.
    std::multimap<double, QString, std::greater<>> largest;
    for (const auto &[file, kib] : rest)
        largest.insert({kib, file});
    std::printf("    the rest, largest:");
    int shown = 0;
    for (auto it = largest.begin(); it != largest.end() && shown < 8; ++it, ++shown)
        std::printf(" %s %.1f;", qPrintable(QFileInfo(it->second).fileName()), it->first / 1024.0);
    std::printf("\n");
    print("bare Qt Widgets window 324x720", window);
    std::printf("ratio program / bare window: %.2f\n",
                idle.at(QStringLiteral("total")) / window.at(QStringLiteral("total")));
    std::fflush(stdout);
    bare.terminate();

    CallingPeer peer;
    if (!peer.start(kamailio) ||
        !QTest::qWaitFor([&] { return peer.value(QStringLiteral("registered")) == u"1"; }, 15000)) {
        std::fprintf(stderr, "the calling peer did not register\n");
        program.kill();
        return 1;
    }
    constexpr int ringMs = 1500;
    constexpr int settleMs = 2000;
    std::map<QString, double> first, firstRest;
    // With 50 calls these are taken after calls 1, 10, 20, 30, 40 and 50.
    std::vector<std::pair<int, double>> checkpoints; // (calls made, resident kB)
    for (int i = 0; i < calls; ++i) {
        if (!ringAndCancel(peer, seed.sipNumber, ringMs)) {
            std::fprintf(stderr, "call %d did not ring and end\n", i + 1);
            peer.stop();
            program.kill();
            return 1;
        }
        // The first and last calls get longer to settle because the full breakdowns hang on them;
        // the others only need a short gap.
        QTest::qWait(i == 0 || i == calls - 1 ? settleMs : 300);
        if (i == 0)
            first = breakdown(program.processId(), &firstRest);
        if (i == 0 || (i + 1) % 10 == 0)
            checkpoints.push_back({i + 1, breakdown(program.processId()).at(QStringLiteral("total"))});
    }
    QTest::qWait(idleSeconds * 1000);
    std::map<QString, double> afterRest;
    const auto after = breakdown(program.processId(), &afterRest);
    peer.stop();
    print("program after the first call (rung and cancelled)", first);
    std::printf("program after %d calls: %.1f MiB\n", calls, after.at(QStringLiteral("total")) / 1024.0);
    // A kind that was absent after the first call reads as 0 from first, so all of it counts as
    // growth.
    for (const auto &[kind, kib] : after)
        if (kind != u"total")
            std::printf("    %-32s %6.1f MiB  (%+.0f kB from the first call)\n", qPrintable(kind),
                        kib / 1024.0, kib - first[kind]);
    std::multimap<double, QString, std::greater<>> grown;
    for (const auto &[file, kib] : afterRest)
        if (kib > firstRest[file])
            grown.insert({kib - firstRest[file], file});
    std::printf("    the rest, grown most:");
    shown = 0;
    for (auto it = grown.begin(); it != grown.end() && shown < 8; ++it, ++shown)
        std::printf(" %s %+.0f kB;", qPrintable(QFileInfo(it->second).fileName()), it->first);
    std::printf("\n");
    std::printf("    after call:");
    for (const auto &[made, kib] : checkpoints)
        std::printf(" %d %.1f MiB;", made, kib / 1024.0);
    std::printf("\n");
    // What a warmed-up program keeps of each call: the later half of the calls.
    const auto &[halfway, halfwayKib] = checkpoints[checkpoints.size() / 2];
    // With 50 calls there are six checkpoints and index 3 is call 30, so the growth over calls 31
    // to 50 is divided by 20. With 10 calls the middle one is call 10 itself, and the line is left
    // out.
    if (halfway < calls)
        std::printf("    calls %d to %d: %+.0f kB (%+.1f kB a call)\n", halfway + 1, calls,
                    after.at(QStringLiteral("total")) - halfwayKib,
                    (after.at(QStringLiteral("total")) - halfwayKib) / (calls - halfway));
    // Leaves out what the first call loads: 980 kB over 50 calls is 20.0 kB for each of the 49
    // later ones.
    const double growth = after.at(QStringLiteral("total")) - first.at(QStringLiteral("total"));
    std::printf(
        "resident memory: idle %.1f MiB, first call %+.1f MiB, calls 2 to %d %+.0f kB (%+.1f kB a call)\n",
        idle.at(QStringLiteral("total")) / 1024.0,
        (first.at(QStringLiteral("total")) - idle.at(QStringLiteral("total"))) / 1024.0, calls, growth,
        calls > 1 ? growth / (calls - 1) : 0.0);
    // The bare window was already told to end; if it has, waitForFinished returns false at once
    // and kill does nothing.
    for (QProcess *p : {&program, &bare}) {
        p->terminate();
        if (!p->waitForFinished(10000))
            p->kill();
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    // The peer is this same executable started again, so the role is settled before a QApplication
    // is made here.
    if (isCallingPeer())
        return runCallingPeer(argc, argv);
    QApplication app(argc, argv);
    // Text that is not a number gives 0 from atoi and is raised to 1, so at least one call is made
    // and checkpoints is never empty.
    return runBench(argc > 1 ? std::max(1, atoi(argv[1])) : 10, argc > 2 ? std::max(1, atoi(argv[2])) : 50);
}
