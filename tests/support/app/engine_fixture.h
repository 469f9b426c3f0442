#pragma once

#include "doubles/audio_player_double.h"
#include "doubles/desktop_notifier_double.h"
#include "doubles/fake_window_control.h"
#include "doubles/process_launcher_double.h"
#include "manual_clock.h"
#include "navigator_fixture.h"
#include "softphone_doubles.h"

#include "controller/softphone/softphone_controller.h"
#include "core/widgets/navigator.h"
#include "core/widgets/page.h"
#include "platform/method_channel.h"
#include "util/preference.h"

#include <QTemporaryDir>

#include <memory>

// A fresh world per test: call setUp() in init() and tearDown() in cleanup().
class EngineFixture {
public:
    // server: the service calls go there instead of to the recording double; players: the ring and
    // message players are made there instead of in `players` below.
    void setUp(std::unique_ptr<SoftphoneServer> server = {},
               marvik::platform::AudioPlayerFactory players = {});
    void tearDown();

    // The engine registered in Get with the doubles below.
    SoftphoneController *engine() const { return m_engine; }
    ScriptedUserAgent *agent() const { return m_agent; }
    // Signs in with a full account and lets the 200 ms start pass.
    void listen();
    // The message of the dialog on top, or "".
    QString topPopupMessage() const;
    // The host-side requests "SetNewMsg" seen so far.
    int raiseRequests() const;
    int focusCount() const { return int(window.log.count(QStringLiteral("focus"))); }
    marvik::platform::AudioPlayerDouble *ring() const;
    marvik::platform::AudioPlayerDouble *message() const;
    void processEvents();

    static SoftphoneAccount account();

    std::unique_ptr<ManualClockScope> clock;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Preference> preference;
    std::unique_ptr<NavigatorFixture> screens;
    Navigator *navigator = nullptr;
    Page *firstPage = nullptr;
    marvik::platform::FakeWindowControl window;
    std::unique_ptr<marvik::platform::MethodChannel> hostEnd;
    std::unique_ptr<marvik::platform::MethodChannel> appEnd;
    QStringList hostRequests;
    marvik::platform::AudioPlayerDoublePool players;
    RecordingServer *server = nullptr; // null when setUp was given a server
    marvik::platform::ProcessLauncherDouble *launcher = nullptr;
    marvik::platform::DesktopNotifierDouble *notifier = nullptr;
    QStringList neighbourLog;

private:
    SoftphoneController *m_engine = nullptr;
    ScriptedUserAgent *m_agent = nullptr;
};
