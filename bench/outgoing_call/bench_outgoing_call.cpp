// How soon an outgoing call shows and leaves: engine A (this process) calls engine B (this program
// started with MARVIK_CALLING_PEER) through Kamailio on loopback, N times (default 30) for each of
// three STUN set-ups: no STUN host, a STUN server that never answers, and one on loopback that
// answers. For each call:
//   press-to-screen  the engine's call (what the call key runs once the server's number check
//                    says "000") -> the calling screen's first paint
//   press-to-INVITE  the same press -> the INVITE written to the socket (read from the agent's
//                    SIP trace, so it includes one trace step, a few tens of microseconds)
// Both include the microphone check (the test tone here). ICE gathering is bounded as shipped:
// iceGatherAfterHostMs after the first host candidate, iceGatherTimeoutMs at most. The callee's
// incoming screen is waited for, then the caller hangs up (CANCEL).
//   bench_outgoing_call [calls]

#include "call_bench.h"
#include "calling_peer.h"
#include "engine_world.h"
#include "kamailio_fixture.h"
#include "stun_stand_in.h"

#include "core/get.h"
#include "util/app_settings.h"
#include "util/logger.h"

#include <QTest>

#include <cstdio>

namespace {

const QString kCaller = QStringLiteral("07070001001");

struct SetUp {
    const char *name;
    StunStandIn *stun; // none: no STUN host
};

int runBench(int calls) {
    KamailioFixture kamailio;
    if (!startKamailio(kamailio, kCaller, QStringLiteral("pwA")))
        return 1;
    StunStandIn silent(StunStandIn::Mode::Silent);
    StunStandIn answering(StunStandIn::Mode::Answer);
    if (!silent.start() || !answering.start()) {
        std::fprintf(stderr, "no free loopback address for the STUN stand-ins\n");
        return 1;
    }
    CallingPeer peer;
    if (!peer.start(kamailio))
        return 1;

    QElapsedTimer clock;
    clock.start();
    qint64 invite = -1;
    setConsoleSink([&](const QString &line) {
        if (line.startsWith(QStringLiteral("SIP send\nINVITE ")) && invite < 0)
            invite = clock.nsecsElapsed();
    });
    PaintWatch watch(clock, QStringLiteral("softphoneCallingPage"));

    EngineWorld a;
    a.build(kamailio.caCertPath(), true);
    a.signIn(kCaller, QStringLiteral("pwA"), kamailio.wssUrl(), kamailio.domain());
    if (!waitFor([&] { return bool(a.engine->registered()); }, 15000, "registration") ||
        !waitFor([&] { return peer.value(QStringLiteral("registered")) == u"1"; }, 15000,
                 "the peer's registration"))
        return 1;

    std::printf("%d outgoing calls per STUN set-up through Kamailio on loopback (gathering bound %d ms "
                "after the first host candidate, %d ms at most)\n",
                calls, AppSettings().iceGatherAfterHostMs, AppSettings().iceGatherTimeoutMs);
    for (const SetUp &setUp : {SetUp{"no STUN host", nullptr}, SetUp{"STUN that never answers", &silent},
                               SetUp{"STUN on loopback", &answering}}) {
        AppSettings settings = AppSettings::current();
        settings.stunHosts = setUp.stun ? QStringList{setUp.stun->host()} : QStringList{};
        settings.iceGatherAfterHostMs = AppSettings().iceGatherAfterHostMs;
        settings.iceGatherTimeoutMs = AppSettings().iceGatherTimeoutMs;
        AppSettings::setCurrent(settings);
        // Signed in afresh, the agent starts with the new STUN set-up.
        a.signIn(kCaller, QStringLiteral("pwA"), kamailio.wssUrl(), kamailio.domain());
        if (!waitFor([&] { return bool(a.engine->registered()); }, 15000, "registration"))
            return 1;
        QTest::qWait(500);

        QList<double> toScreen, toInvite;
        for (int i = 0; i < calls; ++i) {
            invite = -1;
            watch.arm();
            const qint64 press = clock.nsecsElapsed();
            a.engine->call(callingPeerNumber);
            if (!waitFor([&] { return watch.painted() >= 0 && invite >= 0; }, 15000,
                         "the calling screen and the INVITE") ||
                !waitFor([&] { return peer.value(QStringLiteral("depth")) == u"2"; }, 15000,
                         "the peer's incoming screen"))
                return 1;
            toScreen << double(watch.painted() - press) / 1e6;
            toInvite << double(invite - press) / 1e6;
            a.click(QStringLiteral("hangupButton"));
            if (!waitFor(
                    [&] { return a.navigator->depth() == 1 && peer.value(QStringLiteral("depth")) == u"1"; },
                    15000, "both ends to hang up"))
                return 1;
            QTest::qWait(200);
        }
        std::printf("%-24s press-to-screen median %6.1f ms  95th percentile %6.1f ms   press-to-INVITE "
                    "median %6.1f ms  95th percentile %6.1f ms\n",
                    setUp.name, percentile(toScreen, 0.5), percentile(toScreen, 0.95),
                    percentile(toInvite, 0.5), percentile(toInvite, 0.95));
        std::fflush(stdout);
    }
    peer.stop();
    setConsoleSink({});
    a.navigator.reset();
    Get::reset();
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    return callBenchMain(argc, argv, runBench, 30);
}
