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
// The first call of a process is measured apart: FIRST_CALLS (default 10) fresh processes each sign
// in, wait a second as a teacher would before her first call, and place one call (no STUN host).
//   bench_outgoing_call [calls [first_calls]]

#include "call_bench.h"
#include "calling_peer.h"
#include "engine_world.h"
#include "kamailio_fixture.h"
#include "stun_stand_in.h"

#include "core/get.h"
#include "sip/session/call.h"
#include "sip/user_agent.h"
#include "util/app_settings.h"
#include "util/logger.h"
#include "wiring.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

#include <cstdio>

namespace {

const QString kCaller = QStringLiteral("07070001001");

struct SetUp {
    const char *name;
    StunStandIn *stun; // none: no STUN host
};

// One press of the call key: press-to-screen and press-to-INVITE, in ms.
struct Press {
    double toScreen = 0;
    double toInvite = 0;
};

struct Caller {
    QElapsedTimer clock;
    qint64 invite = -1;
    std::unique_ptr<PaintWatch> watch;

    Caller() {
        clock.start();
        setConsoleSink([this](const QString &line) {
            if (line.startsWith(QStringLiteral("SIP send\nINVITE ")) && invite < 0)
                invite = clock.nsecsElapsed();
        });
        watch = std::make_unique<PaintWatch>(clock, QStringLiteral("softphoneCallingPage"));
    }
    ~Caller() { setConsoleSink({}); }

    bool press(EngineWorld &a, Press &out) {
        invite = -1;
        watch->arm();
        const qint64 pressed = clock.nsecsElapsed();
        a.engine->call(callingPeerNumber);
        if (!waitFor([&] { return watch->painted() >= 0 && invite >= 0; }, 15000,
                     "the calling screen and the INVITE"))
            return false;
        out.toScreen = double(watch->painted() - pressed) / 1e6;
        out.toInvite = double(invite - pressed) / 1e6;
        return true;
    }
};

const char *kFirstCallWss = "MARVIK_FIRST_CALL_WSS";

// A fresh process: sign in, a second's pause, one call; prints "first <screen> <invite>".
int runFirstCall() {
    EngineWorld a;
    a.build(qEnvironmentVariable("MARVIK_FIRST_CALL_CA"), true);
    a.signIn(kCaller, QStringLiteral("pwA"), QUrl(qEnvironmentVariable(kFirstCallWss)),
             qEnvironmentVariable("MARVIK_FIRST_CALL_DOMAIN"));
    if (!waitFor([&] { return bool(a.engine->registered()); }, 15000, "registration"))
        return 1;
    QTest::qWait(1000);
    Caller caller;
    Press press;
    if (!caller.press(a, press))
        return 1;
    std::printf("first %.3f %.3f\n", press.toScreen, press.toInvite);
    std::fflush(stdout);
    a.click(QStringLiteral("hangupButton"));
    // The CANCEL is out and answered once the library let go of the call.
    waitFor([&] { return a.adapter->userAgent()->findChildren<marvik::sip::Call *>().isEmpty(); }, 15000,
            "the hang-up");
    a.navigator.reset();
    Get::reset();
    return 0;
}

bool firstCalls(const KamailioFixture &kamailio, CallingPeer &peer, int processes) {
    QList<double> toScreen, toInvite;
    for (int i = 0; i < processes; ++i) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kFirstCallWss), kamailio.wssUrl().toString());
        env.insert(QStringLiteral("MARVIK_FIRST_CALL_DOMAIN"), kamailio.domain());
        env.insert(QStringLiteral("MARVIK_FIRST_CALL_CA"), kamailio.caCertPath());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!waitFor([&] { return child.state() == QProcess::NotRunning; }, 60000, "a first-call process"))
            return false;
        // The console lines of its start-up come before the figures.
        QList<QByteArray> words;
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            if (line.startsWith("first "))
                words = line.trimmed().split(' ');
        }
        if (child.exitCode() != 0 || words.size() != 3) {
            std::fprintf(stderr, "a first-call process failed\n");
            return false;
        }
        toScreen << words[1].toDouble();
        toInvite << words[2].toDouble();
        if (!waitFor([&] { return peer.value(QStringLiteral("depth")) == u"1"; }, 15000,
                     "the peer to hang up"))
            return false;
    }
    std::printf("%-24s press-to-screen median %6.1f ms  95th percentile %6.1f ms   press-to-INVITE "
                "median %6.1f ms  95th percentile %6.1f ms   (%d processes)\n",
                "first call of a process", percentile(toScreen, 0.5), percentile(toScreen, 0.95),
                percentile(toInvite, 0.5), percentile(toInvite, 0.95), processes);
    std::fflush(stdout);
    return true;
}

int runBench(int calls, int firstCallProcesses) {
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

    if (!waitFor([&] { return peer.value(QStringLiteral("registered")) == u"1"; }, 15000,
                 "the peer's registration") ||
        !firstCalls(kamailio, peer, firstCallProcesses))
        return 1;

    Caller caller;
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
            Press press;
            if (!caller.press(a, press) ||
                !waitFor([&] { return peer.value(QStringLiteral("depth")) == u"2"; }, 15000,
                         "the peer's incoming screen"))
                return 1;
            toScreen << press.toScreen;
            toInvite << press.toInvite;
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
    a.navigator.reset();
    Get::reset();
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsSet(kFirstCallWss)) {
        QApplication app(argc, argv);
        Wiring::install();
        return runFirstCall();
    }
    const int firstCallProcesses = argc > 2 ? std::max(1, atoi(argv[2])) : 10;
    return callBenchMain(
        argc, argv, [firstCallProcesses](int calls) { return runBench(calls, firstCallProcesses); }, 30);
}
