/*
 * Plays the sound of a settings row through the screen registered for that row's type. Each
 * audioPlayer() overload supplies a type and a way to find the address; preview() looks up the
 * owner, stops its earlier previews and starts a new player. A screen must therefore have called
 * add() for the type first. The owner map and the player factory are shared by the whole process.
 */
#include "util/widgets/sound_preview.h"
#include "util/widgets/sound_preview_owner.h"

#include "network/data/absence_sound_data.h"
#include "network/data/coloring_sound_data.h"
#include "network/data/coloring_text_data.h"
#include "network/data/data_ringtone.h"
#include "network/data/possible_sound_data.h"
#include "util/app_settings.h"
#include "util/logger.h"
#include "util/widgets/service_players.h"

#include <QHash>
#include <QUrl>

using marvik::platform::AudioPlayer;
using namespace marvik::data;

namespace {

// Holds one screen per row type, without owning it; the SoundPreviewOwner destructor takes its
// entries out.
QHash<std::type_index, SoundPreviewOwner *> &owners() {
    static QHash<std::type_index, SoundPreviewOwner *> map;
    return map;
}

// Empty until setPlayerFactory() is called, and makePlayer() then uses servicePlayers().
marvik::platform::AudioPlayerFactory &playerFactory() {
    static marvik::platform::AudioPlayerFactory factory;
    return factory;
}

void releasePlayer(QObject *player) {
    if (auto *audio = qobject_cast<AudioPlayer *>(player))
        audio->stop();
    // Deleting clears every row's QPointer to it; the player may be inside its own signal.
    if (player)
        player->deleteLater();
}

// Steps shared by every kind of row: stop the screen's previews, then play address in a new
// player that the row keeps until the sound ends or fails.
void preview(SoundPreviewState &item, std::type_index type,
             const std::function<QString(const SoundPreviewOwner &)> &address) {
    SoundPreviewOwner *owner = SoundPreviewOwner::ownerOf(type);
    if (!owner) {
        consoleLine(QStringLiteral("audioPlayer :: no screen owns this sound"));
        return;
    }
    // Stopping comes before the address check, so tapping a row without an address still silences
    // the previous one.
    owner->stopAudioPlayer();
    const QString url = address(*owner);
    if (url.isEmpty()) {
        consoleLine(QStringLiteral("audioPlayer :: the sound has no address"));
        return;
    }
    AudioPlayer *player = SoundPreviewOwner::makePlayer(owner->previewContext());
    if (!player)
        return;
    // Stored before loading starts, so release() can reach the player from then on.
    item.player = player;
    player->setLooping(false);
    // The handlers capture this value and the player, not item, so they hold no reference to the
    // row.
    LiveValue<bool> isPlaying = item.isPlaying;
    QObject::connect(player, &AudioPlayer::stateChanged, player,
                     [isPlaying](AudioPlayer::State state) mutable {
                         isPlaying.set(state == AudioPlayer::State::Playing);
                     });
    // Connected before setSource(), as is the error handler, so that a signal sent during loading
    // is not missed.
    QObject::connect(player, &AudioPlayer::completed, player, [player, url, isPlaying]() mutable {
        player->setSource(QUrl(url));
        player->pause();
        isPlaying.set(false);
        // Deletion is deferred because this runs inside the player's own signal.
        player->deleteLater();
    });
    // A failed row lets the next tap start afresh.
    QObject::connect(player, &AudioPlayer::errorOccurred, player,
                     [player, isPlaying](const QString &error) mutable {
                         consoleLine(QStringLiteral("audioPlayer :: ") + error);
                         isPlaying.set(false);
                         releasePlayer(player);
                     });
    if (!player->setSource(QUrl(url)))
        return;
    player->play();
}

// With sound_seq 3 and gender "M" the male address is taken, or file_url if there is none. A voice
// address that is present but empty is returned as it is, and preview() then stops at its address
// check.
template <class Item> QString voiced(const Item &item, const SoundPreviewOwner &owner) {
    const QString plain = item.file_url.value_or(QString());
    if (item.sound_seq <= 0)
        return plain;
    const QString gender = owner.soundGender();
    const std::optional<QString> &voice = gender == QLatin1String("M")   ? item.file_url_male
                                          : gender == QLatin1String("F") ? item.file_url_female
                                                                         : item.file_url;
    return voice.value_or(plain);
}

} // namespace

SoundPreviewOwner::~SoundPreviewOwner() {
    auto &map = owners();
    // Searched by value, since one screen may have registered several types. A type since taken
    // over by another screen stays with that screen.
    for (auto it = map.begin(); it != map.end();)
        it = it.value() == this ? map.erase(it) : std::next(it);
}

void SoundPreviewOwner::add(std::type_index itemType) {
    // insert() replaces an earlier entry, so the screen that registered last owns the type.
    owners().insert(itemType, this);
}

SoundPreviewOwner *SoundPreviewOwner::ownerOf(std::type_index itemType) {
    SoundPreviewOwner *owner = owners().value(itemType);
    // An owner whose context is null counts as none, so preview() makes no player for it.
    return owner && owner->m_context ? owner : nullptr;
}

void SoundPreviewOwner::release(SoundPreviewState &item) {
    releasePlayer(item.player);
    item.player = nullptr;
    item.isPlaying.set(false);
}

void SoundPreviewOwner::setPlayerFactory(marvik::platform::AudioPlayerFactory factory) {
    // Affects players made from now on; an empty factory restores the default.
    playerFactory() = std::move(factory);
}

AudioPlayer *SoundPreviewOwner::makePlayer(QObject *parent) {
    if (const auto &factory = playerFactory())
        return factory(parent);
    // A preview is fetched as a reply of the service is: the same trust and the same size cap.
    return servicePlayers(AppSettings::current().replyMaxBytes)(parent);
}

void SoundPreview::audioPlayer(ColoringSoundData &item) {
    // The type must be the one the screen passed to add(). Capturing item by reference is enough,
    // because preview() asks for the address before it returns.
    preview(item, typeid(ColoringSoundData),
            [&item](const SoundPreviewOwner &) { return item.file_url.value_or(QString()); });
}

void SoundPreview::audioPlayer(ColoringTextData &item) {
    preview(item, typeid(ColoringTextData),
            [&item](const SoundPreviewOwner &owner) { return voiced(item, owner); });
}

void SoundPreview::audioPlayer(PossibleSoundData &item) {
    preview(item, typeid(PossibleSoundData),
            [&item](const SoundPreviewOwner &owner) { return voiced(item, owner); });
}

void SoundPreview::audioPlayer(AbsenceSoundData &item) {
    preview(item, typeid(AbsenceSoundData),
            [&item](const SoundPreviewOwner &) { return item.file_url.value_or(QString()); });
}

void SoundPreview::audioPlayer(DataRingtone &item) {
    preview(item, typeid(DataRingtone), [&item](const SoundPreviewOwner &) { return item.ringtone.uri; });
}
