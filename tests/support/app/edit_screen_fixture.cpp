/*
 * Swaps the sound preview players and signs the settings fixture in.
 */
#include "edit_screen_fixture.h"

#include "util/widgets/sound_preview_owner.h"

PreviewPlayers::PreviewPlayers(marvik::platform::AudioPlayerDoublePool &pool) {
    pool.created.clear();
    SoundPreviewOwner::setPlayerFactory(pool.factory());
}

PreviewPlayers::~PreviewPlayers() {
    SoundPreviewOwner::setPlayerFactory({});
}

// signedIn is initialised after both bases, so signIn() can use them; the requests it made are
// then dropped.
EditScreenFixture::EditScreenFixture(const TestCa &ca, marvik::platform::AudioPlayerDoublePool &pool)
    : PreviewPlayers(pool), SettingFixture(ca), signedIn(signIn()) {
    api.server->clearRequests();
}
