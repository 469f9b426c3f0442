#pragma once

#include "platform/audio_player.h"

#include <QPointer>
#include <QString>

#include <typeindex>

namespace marvik::data {
struct SoundPreviewState;
}

// A settings screen's controller that owns the previews of its sound rows. It registers itself for
// the record types of its rows; SoundPreview::audioPlayer finds the owner by the row's type, so that one
// preview stops the others of the same screen.
class SoundPreviewOwner {
public:
    SoundPreviewOwner() = default;
    SoundPreviewOwner(const SoundPreviewOwner &) = delete;
    SoundPreviewOwner &operator=(const SoundPreviewOwner &) = delete;
    virtual ~SoundPreviewOwner();

    // Stops and releases the preview player of every row of the screen.
    virtual void stopAudioPlayer() = 0;
    // "M" or "F": the voice of the rows that come in both; anything else plays file_url.
    virtual QString soundGender() const { return {}; }

    // context: the controller; preview players are its children and die with it.
    template <class... Items> void ownSoundItems(QObject *context) {
        m_context = context;
        (add(typeid(Items)), ...);
    }
    QObject *previewContext() const { return m_context; }

    static SoundPreviewOwner *ownerOf(std::type_index itemType);
    // Stops one row's preview and releases its player (for stopAudioPlayer).
    static void release(marvik::data::SoundPreviewState &item);

    // The players previews are made with; an empty factory restores the Qt Multimedia one, which
    // fetches https sounds with the service's trust.
    static void setPlayerFactory(marvik::platform::AudioPlayerFactory factory);
    static marvik::platform::AudioPlayer *makePlayer(QObject *parent);

private:
    void add(std::type_index itemType);

    QPointer<QObject> m_context;
};
