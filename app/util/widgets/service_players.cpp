#include "util/widgets/service_players.h"

#include "util/service_tls.h"

marvik::platform::AudioPlayerFactory servicePlayers(qint64 maxFetchBytes) {
    // The trust is looked up when a player is made: a player made after the settings changed
    // trusts what they name.
    return [maxFetchBytes](QObject *parent) -> marvik::platform::AudioPlayer * {
        return new marvik::platform::QtAudioPlayer(parent, serviceTls(), maxFetchBytes);
    };
}
