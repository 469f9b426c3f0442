// How long an incoming call takes to reach the teacher and to be answered: engine B (this
// program started with MARVIK_CALLING_PEER) calls engine A (this process) through Kamailio
// on loopback, N times (default 50). For each call:
//   INVITE-to-screen  the INVITE handed over by the socket -> the incoming screen's first paint
//   click-to-200      the click on answer -> the 200 OK written to the socket
// Both ends are read from the agent's SIP trace (console sink), so each includes one trace
// step of the agent, a few tens of microseconds. The ring plays on the program's own players
// (QMediaPlayer, made at the first ring), so the first call also shows what the first ring and
// the first answer load; the answer's media is made while the call rings, after the screen's
// first paint, and the click comes 100 ms after that paint. Resident memory before and after
// the calls.
//   bench_incoming_call [calls]

#include "call_bench.h"
#include "calling_peer.h"
#include "engine_world.h"
#include "kamailio_fixture.h"

#include "core/get.h"
#include "util/logger.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

const QString kCallee = QStringLiteral("07070001001");

double rssMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Times from one clock, in nanoseconds; -1 until seen.
struct Stamps {
    qint64 invite = -1, click = -1, ok = -1;
};

int runBench(int calls) {
    KamailioFixture kamailio;
    if (!startKamailio(kamailio, kCallee, QStringLiteral("pwA")))
        return 1;
    CallingPeer peer;
    if (!peer.start(kamailio))
        return 1;

    QElapsedTimer clock;
    clock.start();
    Stamps stamps;
    setConsoleSink([&](const QString &line) {
        if (line.startsWith(QStringLiteral("SIP recv\nINVITE ")) && stamps.invite < 0)
            stamps.invite = clock.nsecsElapsed();
        else if (line.startsWith(QStringLiteral("SIP send\nSIP/2.0 200 ")) && line.contains(u" INVITE\r\n") &&
                 stamps.click >= 0 && stamps.ok < 0)
            stamps.ok = clock.nsecsElapsed();
    });
    PaintWatch watch(clock, QStringLiteral("softphoneCallInputPage"));

    EngineWorld a;
    a.build(kamailio.caCertPath(), true, true);
    a.signIn(kCallee, QStringLiteral("pwA"), kamailio.wssUrl(), kamailio.domain());
    if (!waitFor([&] { return bool(a.engine->registered()); }, 15000, "registration") ||
        !waitFor([&] { return peer.value(QStringLiteral("registered")) == u"1"; }, 15000,
                 "the peer's registration"))
        return 1;
    QTest::qWait(500);
    const double idleRss = rssMiB();

    QList<double> toScreen, toOk;
    double firstCallRss = 0;
    for (int i = 0; i < calls; ++i) {
        stamps = {};
        watch.arm();
        peer.tell(QStringLiteral("call ") + kCallee);
        if (!waitFor([&] { return watch.painted() >= 0 && stamps.invite >= 0; }, 15000,
                     "the incoming screen"))
            return 1;
        QTest::qWait(100); // the ring settles as a teacher would see it
        stamps.click = clock.nsecsElapsed();
        a.click(QStringLiteral("acceptButton"));
        if (!waitFor([&] { return stamps.ok >= 0; }, 15000, "the 200 OK") ||
            !waitFor([&] { return bool(a.engine->callConnected()); }, 15000, "the call") ||
            !waitFor([&] { return peer.value(QStringLiteral("connected")) == u"1"; }, 15000,
                     "the peer's call"))
            return 1;
        toScreen << double(watch.painted() - stamps.invite) / 1e6;
        toOk << double(stamps.ok - stamps.click) / 1e6;
        a.click(QStringLiteral("hangupButton"));
        if (!waitFor([&] { return a.navigator->depth() == 1 && peer.value(QStringLiteral("depth")) == u"1"; },
                     15000, "both ends to hang up"))
            return 1;
        QTest::qWait(200);
        if (i == 0)
            firstCallRss = rssMiB();
    }
    QTest::qWait(1000);
    const double afterRss = rssMiB();

    std::printf("%d incoming calls through Kamailio on loopback\n", calls);
    std::printf("first call        INVITE-to-screen %.1f ms   click-to-200 %.1f ms\n", toScreen.value(0),
                toOk.value(0));
    std::printf("INVITE-to-screen  median %.1f ms   95th percentile %.1f ms\n", percentile(toScreen, 0.5),
                percentile(toScreen, 0.95));
    std::printf("click-to-200      median %.1f ms   95th percentile %.1f ms\n", percentile(toOk, 0.5),
                percentile(toOk, 0.95));
    std::printf("resident memory   registered and idle %.1f MiB   after the first call %.1f MiB   after the "
                "calls %.1f MiB (%+.1f from idle, %+.1f from the first call)\n",
                idleRss, firstCallRss, afterRss, afterRss - idleRss, afterRss - firstCallRss);
    peer.stop();
    setConsoleSink({});
    a.navigator.reset();
    Get::reset();
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    return callBenchMain(argc, argv, runBench, 50);
}
