/*
 * Drives BridgeHost and its CursorPollIdleSource with real X input sent by the xdotool program.
 * The test adds idle minutes by hand, sends keys and then a pointer move, and reads the count both
 * from the host object and over the channel. initTestCase stops the run unless xdotool is
 * installed and Qt uses the xcb platform.
 */
#include "platform/bridge_channel.h"
#include "runner/bridge_host.h"
#include "runner/idle_source.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

using marvik::platform::MethodChannel;
using marvik::platform::MethodReply;

// Standby sees the mouse in other programs: on the suite's own X server (run-on-xvfb), pointer
// moves made with xdotool, outside any window of ours, reset the idle count; keys do not.
class TstHostIdle : public QObject {
    Q_OBJECT
private:
    static void xdotool(const QStringList &arguments) {
        QProcess p;
        p.start(QStringLiteral("xdotool"), arguments);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
    }

private Q_SLOTS:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QFAIL("xdotool is not installed (scripts/setup installs it)");
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }

    void pointerMovesResetKeysDoNot() {
        QWidget window;
        window.resize(100, 100);
        window.move(0, 0);
        window.show();
        auto [hostEnd, appEnd] = MethodChannel::createPair(marvik::platform::bridgeChannelName);
        BridgeHost host(&window, std::move(hostEnd), 3600 * 1000);
        auto owned = std::make_unique<CursorPollIdleSource>();
        // The host takes ownership in the next line, so this plain pointer is the only way left to
        // read polls(). It must not outlive the host.
        CursorPollIdleSource *source = owned.get();
        host.setIdleSource(std::move(owned));

        xdotool({QStringLiteral("mousemove"), QStringLiteral("600"), QStringLiteral("500")});
        // Two polls must pass first, so that the source has seen this move. A reset arriving later
        // would wipe the two minutes added below.
        QTRY_VERIFY_WITH_TIMEOUT(source->polls() >= 2, 20000);
        host.addIdleMinute();
        host.addIdleMinute();

        // Keys, then two polls: the count stays.
        xdotool(
            {QStringLiteral("key"), QStringLiteral("a"), QStringLiteral("space"), QStringLiteral("Return")});
        // Read after xdotool has exited, so the two polls awaited next both come after the keys.
        const int polls = source->polls();
        QTRY_VERIFY_WITH_TIMEOUT(source->polls() >= polls + 2, 20000);
        QCOMPARE(host.idleMinutes(), 2);

        // A move far from our window.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("900"), QStringLiteral("700")});
        QTRY_COMPARE_WITH_TIMEOUT(host.idleMinutes(), 0, 20000);

        QList<MethodReply> replies;
        QObject context;
        // The app end asks as the application would, and must get the same 0 as text.
        appEnd->invokeMethod(QStringLiteral("getStandbyCheck"), {}, &context,
                             [&](const MethodReply &r) { replies << r; });
        QTRY_COMPARE(replies.size(), 1);
        QCOMPARE(replies[0].value.toString(), QStringLiteral("0"));
    }
};

QTEST_MAIN(TstHostIdle)
#include "tst_host_idle.moc"
