#pragma once

namespace marvik::data {
struct AbsenceSoundData;
struct ColoringSoundData;
struct ColoringTextData;
struct DataRingtone;
struct PossibleSoundData;
} // namespace marvik::data

// The preview of one sound row of a settings screen.
class SoundPreview {
public:
    // The screen that owns rows of its type (SoundPreviewOwner) stops its previews first, then the
    // row plays once in a new player of its own, isPlaying following it, until it ends or fails.
    // Nothing plays without an address.
    static void audioPlayer(marvik::data::ColoringSoundData &item);
    static void audioPlayer(marvik::data::ColoringTextData &item);
    static void audioPlayer(marvik::data::PossibleSoundData &item);
    static void audioPlayer(marvik::data::AbsenceSoundData &item);
    static void audioPlayer(marvik::data::DataRingtone &item);
};
