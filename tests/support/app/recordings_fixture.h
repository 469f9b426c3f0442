#pragma once

#include "api_fixture.h"
#include "doubles/process_launcher_double.h"
#include "doubles/standard_folders_double.h"
#include "navigator_fixture.h"

#include "core/widgets/navigator.h"
#include "network/data/result_user.h"
#include "platform/audio_player_qt.h"
#include "ui/common/recording_players.h"
#include "util/widgets/navigation_service.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QSslCertificate>

#include <functional>
#include <optional>

// The seeded stand-in signed in as its teacher, the recording players trusting only the test CA,
// a window navigator with a home page under the screens, and the download folders in a temporary
// folder.
struct RecordingsFixture {
    explicit RecordingsFixture(const TestCa &ca, marvik::sandbox::SeedOptions seed = {});
    ~RecordingsFixture();

    static QSslConfiguration testCaOnly(const TestCa &ca);

    // A press and a release at fraction of a seek bar's length; with dragFrom, the press is there
    // and the pointer moves to fraction before it lets go.
    static void pressAndRelease(QSlider *bar, double fraction, std::optional<double> dragFrom = std::nullopt,
                                const std::function<void()> &whileHeld = {});

    QUrl fileUrl(const QString &name) const;

    ApiFixture api;
    // Signed in before the navigator is there, so that no busy indicator shows for it.
    const std::optional<marvik::data::ResultUser> user;
    NavigatorFixture screens;
    Navigator &navigator = *screens.navigator;
    QTemporaryDir downloads;
    std::shared_ptr<marvik::platform::StandardFoldersDouble> folders =
        std::make_shared<marvik::platform::StandardFoldersDouble>();
    std::shared_ptr<marvik::platform::ProcessLauncherDouble> launcher =
        std::make_shared<marvik::platform::ProcessLauncherDouble>();
};
