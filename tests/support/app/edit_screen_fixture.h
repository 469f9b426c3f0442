#pragma once

#include "doubles/audio_player_double.h"
#include "edit_screen_probe.h"
#include "setting_fixture.h"

#include "network/parser/record_schema.h"

#include <QString>

#include <optional>

// Sound previews on fresh players of pool while it lives.
struct PreviewPlayers {
    explicit PreviewPlayers(marvik::platform::AudioPlayerDoublePool &pool);
    ~PreviewPlayers();
    PreviewPlayers(const PreviewPlayers &) = delete;
    PreviewPlayers &operator=(const PreviewPlayers &) = delete;
};

// A case of a settings edit screen: the settings fixture signed in with no request recorded yet, and
// the sound previews on players of pool. The previews go back to the program's players after the
// fixture.
struct EditScreenFixture : PreviewPlayers, SettingFixture {
    EditScreenFixture(const TestCa &ca, marvik::platform::AudioPlayerDoublePool &pool);

    // Opens Screen as the tab's row does and waits for its first load; data replaces the seeded reply
    // of path. Null when it did not show or load.
    template <class Screen> Screen *open(const QString &path, const std::optional<marvik::data::Json> &data) {
        if (data)
            probe::scriptData(*this, path, *data);
        const int before = int(api.server->requests().size());
        Screen::open();
        auto *page = qobject_cast<Screen *>(navigator->topPage());
        return page && probe::loaded(*this, before) ? page : nullptr;
    }

    const bool signedIn;
};
