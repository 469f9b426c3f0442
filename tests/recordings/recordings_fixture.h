/*
 * Builds the signed-in environment that the server-backed recordings tests run in. The constructor
 * logs in to the local server, stores the token and user line in the preferences, then points the
 * process-wide player registry and navigation service at this fixture. The destructor undoes those
 * two registrations, so only one fixture should be alive at a time. Helpers send mouse events to a
 * seek bar and build addresses for files on the server.
 */
#pragma once

#include "../network/api_fixture.h"

#include "core/navigator.h"
#include "platform/audio_player_qt.h"
#include "platform/process_launcher_double.h"
#include "platform/standard_folders_double.h"
#include "ui/common/recording_players.h"
#include "util/navigation_service.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QSslCertificate>

#include <optional>

// The seeded stand-in signed in as its teacher, the recording players trusting only the test CA,
// a window navigator, and the download folders in a temporary folder.
struct RecordingsFixture {
    explicit RecordingsFixture(const TestCa &ca, marvik::sandbox::SeedOptions seed = {}) : api(ca, true) {
        api.server->enableSeededData(seed);
        std::optional<marvik::data::ResultUser> user;
        api.api->login(
            seed.userId, [&](const marvik::data::ResultUser &r) { user = r; }, seed.password);
        // The login answers through its callback, so user is empty until the pending work has
        // settled.
        QVERIFY(api.settle());
        QVERIFY(user && user->resultData && user->resultData->user);
        api.preference->setAuthToken(QStringLiteral("Bearer ") + user->resultData->token);
        api.preference->setCurrentUserSeq(
            user->resultData->user->userLineList->first().userLineSeq.value_or(-1));
        RecordingPlayers::instance().setFactory(marvik::platform::QtAudioPlayer::factory(testCaOnly(ca)));
        navigator.setAsRoot();
        NavigationService::instance().setNavigator(&navigator);
        // The home page under the screens, so they can be closed.
        navigator.push(new QWidget);
        navigator.resize(324, 720);
        navigator.show();
        folders->downloadsPath = downloads.path();
    }
    ~RecordingsFixture() {
        // Players go first, then the screens, and the navigation service last, so closing screens
        // can still reach the navigator.
        RecordingPlayers::instance().releaseAll();
        RecordingPlayers::instance().setFactory({});
        navigator.popUntilFirst();
        NavigationService::instance().setNavigator(nullptr);
    }

    // Replaces the default authority list instead of adding to it, so a connection made with this
    // configuration accepts no system root.
    static QSslConfiguration testCaOnly(const TestCa &ca) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(QSslCertificate::fromPath(ca.caCertPath()));
        return tls;
    }

    // A press and a release at fraction of a seek bar's length; with dragFrom, the press is there
    // and the pointer moves to fraction before it lets go.
    static void pressAndRelease(QSlider *bar, double fraction, std::optional<double> dragFrom = std::nullopt,
                                const std::function<void()> &whileHeld = {}) {
        // For a bar 200 wide and 20 high, a fraction of 0.75 gives the point (150, 10).
        const auto at = [bar](double f) { return QPointF(bar->width() * f, bar->height() / 2.0); };
        const auto send = [bar](QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
            QMouseEvent event(type, pos, bar->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(bar, &event);
        };
        const QPointF end = at(fraction);
        send(QEvent::MouseButtonPress, dragFrom ? at(*dragFrom) : end, Qt::LeftButton);
        if (dragFrom) {
            // A drag from 0.2 to 0.8 passes through 0.5 first, so the bar sees movement and not
            // one jump.
            send(QEvent::MouseMove, (at(*dragFrom) + end) / 2, Qt::LeftButton);
            send(QEvent::MouseMove, end, Qt::LeftButton);
        }
        if (whileHeld)
            whileHeld();
        // A release event reports the buttons still held afterwards, hence none here.
        send(QEvent::MouseButtonRelease, end, Qt::NoButton);
    }

    QUrl fileUrl(const QString &name) const {
        return api.server->baseUrl().resolved(QUrl(QStringLiteral("/files/") + name));
    }

    // Declared before the navigator, so it is destroyed after it and the server outlives the
    // widgets.
    ApiFixture api;
    Navigator navigator;
    QTemporaryDir downloads;
    std::shared_ptr<marvik::platform::StandardFoldersDouble> folders =
        std::make_shared<marvik::platform::StandardFoldersDouble>();
    std::shared_ptr<marvik::platform::ProcessLauncherDouble> launcher =
        std::make_shared<marvik::platform::ProcessLauncherDouble>();
};
