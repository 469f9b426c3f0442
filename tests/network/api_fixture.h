#pragma once

#include "scoped.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "network/api/api_handover.h"
#include "network/api/recording_api_reply_ui.h"
#include "platform/url_launcher.h"
#include "sandbox_server.h"
#include "test_ca.h"
#include "util/app_settings.h"
#include "util/preference.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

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
    };

    static constexpr const char *token = "Bearer tok-1";
    static constexpr qint64 lineSeq = 101;
    static constexpr const char *lineNumber = "05071234567";

    // realUi: the program's dialogs and hand-over, as start-up installs them, instead of the doubles.
    explicit ApiFixture(const TestCa &ca, bool realUi = false) {
        QVERIFY(dir.isValid());
        const QString ini = dir.filePath(QStringLiteral("Marvik.ini"));
        {
            // Written by the push handler only; set as it would be.
            QSettings raw(ini, QSettings::IniFormat);
            raw.setValue(QStringLiteral("fcm_token"), QStringLiteral("fcm-1"));
        }
        preference = std::make_unique<Preference>(ini);
        Preference::setInstance(preference.get());
        preference->setAuthToken(QString::fromLatin1(token));
        preference->setCurrentUserSeq(lineSeq);
        preference->setCurrentUserLine(QString::fromLatin1(lineNumber));

        server = std::make_unique<marvik::sandbox::SandboxServer>();
        QVERIFY2(server->start(ca.serverCertPath(), ca.serverKeyPath()), qPrintable(server->errorString()));
        AppSettings settings;
        settings.apiBaseUrl = server->baseUrl().toString();
        settings.extraCaFile = ca.caCertPath();
        AppSettings::setCurrent(settings);

        launcherScope = std::make_unique<Scoped<marvik::platform::UrlLauncher>>(&launcher);
        if (!realUi)
            installDoubles();
        api = Get::put<APIController>();
    }

    void installDoubles() {
        uiScope = std::make_unique<Scoped<ApiReplyUi>>(&ui);
        // The program's session end and points page stay; the rest is recorded.
        ApiHandover hooks = ApiHandover::instance();
        hooks.placeCall = [this](const QString &n) { handover.placedCalls << n; };
        hooks.setUnreadDot = [this](bool on) { handover.dots << on; };
        hooks.messageListToFirstPage = [this] {
            ++handover.toFirstPage;
            return std::function<void()>([this] { ++handover.reloads; });
        };
        hooks.returnToIntro = [this] { ++handover.toIntro; };
        hooks.restartApp = [this] { ++handover.restarts; };
        handoverScope = std::make_unique<Scoped<ApiHandover>>(std::move(hooks));
    }

    ~ApiFixture() {
        Get::reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        launcherScope.reset();
        handoverScope.reset();
        uiScope.reset();
        Preference::setInstance(nullptr);
    }

    // Runs the event loop until every request is answered, no busy indicator is open and the posted popups
    // have shown.
    bool settle(int timeoutMs = 5000) {
        const bool idle = QTest::qWaitFor(
            [this] { return ui.openBusy.isEmpty() && (!api || api->pendingRequests() == 0); }, timeoutMs);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return idle;
    }

    QTemporaryDir dir;
    std::unique_ptr<Preference> preference;
    std::unique_ptr<marvik::sandbox::SandboxServer> server;
    RecordingApiReplyUi ui;
    Handover handover;
    marvik::platform::RecordingUrlLauncher launcher;
    std::unique_ptr<Scoped<ApiReplyUi>> uiScope;
    std::unique_ptr<Scoped<ApiHandover>> handoverScope;
    std::unique_ptr<Scoped<marvik::platform::UrlLauncher>> launcherScope;
    APIController *api = nullptr;
};
