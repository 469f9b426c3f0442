#pragma once

#include "platform/audio_player.h"
#include "platform/audio_player_qt.h"

// The players of the service's sounds and recordings (ring and message sounds, previews,
// recordings): Qt Multimedia fetching with the service's trust, each fetch capped at maxFetchBytes.
marvik::platform::AudioPlayerFactory
servicePlayers(qint64 maxFetchBytes = marvik::platform::QtAudioPlayer::recordingMaxBytes);
