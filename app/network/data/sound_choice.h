#pragma once

#include "network/data/live_value.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// What the sound preview needs of any choice row: its place, whether chosen, its player.
struct SoundPreviewState {
    QString viewType;
    bool isSelect = false;
    QPointer<QObject> player;
    LiveValue<bool> isPlaying{false};
};

// A sound or text to choose from in the call-handling settings.
struct SoundChoice : SoundPreviewState {
    SoundChoice() = default;
    explicit SoundChoice(const QString &title, qint64 sound_seq = 0, const QString &viewType = {},
                         bool isSelect = false)
        : sound_seq(sound_seq), title(title) {
        this->viewType = viewType;
        this->isSelect = isSelect;
    }

    qint64 sound_seq = 0;
    std::optional<QString> title;
    std::optional<QString> file_url;
};

// A choice that also comes in a male and a female voice.
struct VoicedSoundChoice : SoundChoice {
    using SoundChoice::SoundChoice;
    std::optional<QString> file_url_male;
    std::optional<QString> file_url_female;
};

template <class R> Schema<R> soundChoiceSchema(const char *name) {
    Schema<R> schema(name);
    schema.required("sound_seq", &R::sound_seq)
        .optional("title", &R::title)
        .optional("file_url", &R::file_url);
    if constexpr (std::is_base_of_v<VoicedSoundChoice, R>)
        schema.optional("file_url_male", &R::file_url_male).optional("file_url_female", &R::file_url_female);
    return schema;
}

} // namespace marvik::data
