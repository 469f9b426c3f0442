/*
 * Connects a REST client to a local HTTPS sandbox server and takes the connection down again. The
 * constructor fills a private preference store, starts the server, points the application settings
 * at it, swaps the global launcher and hand-over hooks, and creates the client last. settle() and
 * signIn() then spin the event loop until replies are in.
 */
#include "api_fixture.h"

#include <QCoreApplication>
#include <QSettings>

ApiFixture::ApiFixture(const TestCa &ca, bool realUi) {
    QVERIFY(dir.isValid());
    // QSettings writes its pending values when destroyed, so the inner block closes before
    // Preference gets the same file.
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
    // A failed check returns from the constructor only: the fixture still exists, with api null,
    // which settle() allows for.
    QVERIFY2(server->start(ca.serverCertPath(), ca.serverKeyPath()), qPrintable(server->errorString()));
    AppSettings settings;
    settings.apiBaseUrl = server->baseUrl().toString();
    settings.extraCaFile = ca.caCertPath();
    AppSettings::setCurrent(settings);

    launcherScope = std::make_unique<Scoped<marvik::platform::UrlLauncher>>(&launcher);
    if (realUi)
        leaveOutOtherAreas();
    else
        installDoubles();
    api = Get::put<APIController>();
}

void ApiFixture::installDoubles() {
    uiScope = std::make_unique<Scoped<ApiReplyUi>>(&ui);
    // The program's session end (recorded too) and points page stay; the rest is recorded.
    ApiHandover hooks = programHandover;
    hooks.placeCall = [this](const QString &n) { handover.placedCalls << n; };
    hooks.setUnreadDot = [this](bool on) { handover.dots << on; };
    // Two separate counts: toFirstPage rises when the hook is called, reloads only when the
    // function it returned is run.
    hooks.messageListToFirstPage = [this] {
        ++handover.toFirstPage;
        return std::function<void()>([this] { ++handover.reloads; });
    };
    // The step is noted before the program's own end runs, so a returnToIntro which that end
    // triggers comes after it in steps.
    hooks.endSession = [this, end = programHandover.endSession] {
        handover.steps << QStringLiteral("endSession");
        if (end)
            end();
    };
    hooks.returnToIntro = [this] {
        ++handover.toIntro;
        handover.steps << QStringLiteral("returnToIntro");
    };
    hooks.restartApp = [this] { ++handover.restarts; };
    handoverScope = std::make_unique<Scoped<ApiHandover>>(std::move(hooks));
}

void ApiFixture::leaveOutOtherAreas() {
    ApiHandover hooks = programHandover;
    hooks.placeCall = {};
    hooks.messageListToFirstPage = {};
    handoverScope = std::make_unique<Scoped<ApiHandover>>(std::move(hooks));
}

ApiFixture::~ApiFixture() {
    // Deferred deletions run while the doubles and the preference store are still in place, so
    // objects on their way out can still reach them.
    Get::reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    launcherScope.reset();
    handoverScope.reset();
    uiScope.reset();
    Preference::setInstance(nullptr);
}

bool ApiFixture::settle(int timeoutMs) {
    // With the real UI, ui is not installed and openBusy stays empty, so only pending requests are
    // waited for.
    const bool idle = QTest::qWaitFor(
        [this] { return ui.openBusy.isEmpty() && (!api || api->pendingRequests() == 0); }, timeoutMs);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return idle;
}

std::optional<marvik::data::ResultUser> ApiFixture::signIn(const marvik::sandbox::SeedOptions &seed) {
    // Shared with the callback, which may come after a timeout here.
    auto user = std::make_shared<std::optional<marvik::data::ResultUser>>();
    api->login(
        seed.userId, [user](const marvik::data::ResultUser &reply) { *user = reply; }, seed.password);
    // A reply without resultData does not end the wait; it runs into the 5 s limit and gives
    // nullopt.
    if (!QTest::qWaitFor([&user] { return *user && (*user)->resultData; }, 5000))
        return std::nullopt;
    preference->setAuthToken(QStringLiteral("Bearer ") + (*user)->resultData->token);
    return *user;
}
