#pragma once

#include "doubles/recording_url_launcher.h"
#include "recording_api_reply_ui.h"
#include "scoped.h"
#include "test_ca.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "network/api/api_handover.h"
#include "network/data/result_user.h"
#include "platform/url_launcher.h"
#include "sandbox_server.h"
#include "seed_options.h"
#include "util/app_settings.h"
#include "util/preference.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

// One sandbox over HTTPS trusted through its test CA, a private preference store, the recording
// reply UI and hand-over hooks, and the client registered through Get as the application does.
struct ApiFixture {
    struct Handover {
        QStringList placedCalls;
        QList<bool> dots;
        int toFirstPage = 0;
        int reloads = 0;
        int toIntro = 0;
        int restarts = 0;
        QStringList steps; // the session's end and the intro's return, in the order they ran
    };

    static constexpr const char *token = "Bearer tok-1";
    static constexpr qint64 lineSeq = 101;
    static constexpr const char *lineNumber = "05071234567";

    // realUi: the program's dialogs and hand-over, as the wiring installs them, instead of the
    // doubles.
    explicit ApiFixture(const TestCa &ca, bool realUi = false);
    ~ApiFixture();

    void installDoubles();
    // The program's hand-over without the calling engine and the message list, which suites on the
    // real dialogs leave out: a checked number places no call, an unread count reloads no list.
    void leaveOutOtherAreas();

    // Runs the event loop until every request is answered, no busy indicator is open and the posted popups
    // have shown.
    bool settle(int timeoutMs = 5000);

    // Signs in as the seeded teacher and stores the token she got where the application puts it. The
    // reply, or none when no reply with data came within 5 s.
    std::optional<marvik::data::ResultUser> signIn(const marvik::sandbox::SeedOptions &seed = {});

    QTemporaryDir dir;
    std::unique_ptr<Preference> preference;
    std::unique_ptr<marvik::sandbox::SandboxServer> server;
    RecordingApiReplyUi ui;
    Handover handover;
    // The hand-over as the program's wiring installed it, which the doubles replace.
    ApiHandover programHandover = ApiHandover::instance();
    marvik::platform::RecordingUrlLauncher launcher;
    std::unique_ptr<Scoped<ApiReplyUi>> uiScope;
    std::unique_ptr<Scoped<ApiHandover>> handoverScope;
    std::unique_ptr<Scoped<marvik::platform::UrlLauncher>> launcherScope;
    APIController *api = nullptr;
};
