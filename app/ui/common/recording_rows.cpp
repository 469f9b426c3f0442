/*
 * Plays a row's recording inline and mirrors the player's signals into that row. play toggles the
 * player a row already holds; otherwise it clears all rows with playerInit, acquires a player,
 * stores it on the row and connects the signals before it sets the source. The handlers work on
 * copies of the row, which relies on copies sharing their live values.
 */
#include "ui/common/recording_rows.h"

#include "platform/audio_player.h"
#include "ui/common/recording_players.h"

#include <QTime>
#include <QUrl>

#include <algorithm>

using marvik::data::CallData;
using marvik::platform::AudioPlayer;

namespace {

bool isHttps(const QUrl &url) {
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

AudioPlayer *playerOf(const CallData &row) {
    return qobject_cast<AudioPlayer *>(row.audioPlayer.data());
}

} // namespace

namespace RecordingRows {

std::optional<qint64> recordTimeMs(const QString &text) {
    // The number of parts picks the format: "04:05" has two and gives 245000 ms, "01:02:03" has
    // three and gives 3723000 ms. "75:00" fits neither, as minutes stop at 59, and gives nullopt.
    const bool hours = text.split(u':').size() >= 3;
    const QTime time = QTime::fromString(text, hours ? QStringLiteral("HH:mm:ss") : QStringLiteral("mm:ss"));
    if (!time.isValid())
        return std::nullopt;
    return time.msecsSinceStartOfDay();
}

qint64 durationOf(qint64 playerLength, const std::optional<QString> &recordTime) {
    if (playerLength > 0)
        return playerLength;
    return recordTimeMs(recordTime.value_or(QString())).value_or(0);
}

void playerInit(PagedList<CallData> &list) {
    QList<qsizetype> released;
    const QList<CallData> &rows = list.rows.value();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        CallData row = rows[i];
        if (!row.audioPlayer)
            continue;
        // When this runs as the releaseAll callback, the owner's list is already empty, so the
        // call finds nothing and the player is not disposed of twice.
        RecordingPlayers::instance().release(playerOf(row));
        row.position.set(0);
        row.duration.set(0);
        row.isPlaying.set(false);
        released.append(i);
    }
    if (released.isEmpty())
        return;
    // The players are cleared in one update after the loop, because the loop still reads the list
    // that this call changes.
    list.updateRows(released, [&released](QList<CallData> &all) {
        for (const qsizetype i : released)
            all[i].audioPlayer.clear();
    });
}

void play(PagedList<CallData> &list, qsizetype index, QObject *holder) {
    const QList<CallData> &rows = list.rows.value();
    if (index < 0 || index >= rows.size())
        return;
    if (AudioPlayer *player = playerOf(rows[index])) {
        if (player->isPlaying())
            player->pause();
        else
            player->play();
        return;
    }
    playerInit(list);
    // Read afresh, since playerInit may just have changed the list. Rows keep their places there,
    // so index still holds.
    CallData row = list.rows.value().at(index);
    const QUrl address(row.record.value_or(QString()));
    // Recordings come over https only; any other address never plays.
    if (!isHttps(address))
        return;
    // The release callback and the error handler keep this plain pointer, so the list must live as
    // long as holder.
    PagedList<CallData> *target = &list;
    AudioPlayer *player = RecordingPlayers::instance().acquire(holder, [target] { playerInit(*target); });
    list.updateRows({index}, [index, player](QList<CallData> &all) { all[index].audioPlayer = player; });
    row.duration.set(double(durationOf(0, row.recordTime)));
    QObject::connect(player, &AudioPlayer::loaded, holder, [row](qint64 length) mutable {
        row.duration.set(double(durationOf(length, row.recordTime)));
    });
    QObject::connect(player, &AudioPlayer::durationChanged, holder, [row](qint64 length) mutable {
        // A length of 0 is skipped, so it cannot wipe out the length taken from the record time.
        if (length > 0)
            row.duration.set(double(length));
    });
    QObject::connect(player, &AudioPlayer::positionChanged, holder,
                     [row](qint64 ms) mutable { row.position.set(double(ms)); });
    QObject::connect(player, &AudioPlayer::stateChanged, holder, [row](AudioPlayer::State state) mutable {
        row.isPlaying.set(state == AudioPlayer::State::Playing);
    });
    // The row keeps its player after the end, so the next play call resumes this one instead of
    // acquiring another.
    QObject::connect(player, &AudioPlayer::completed, holder, [row, player, address]() mutable {
        // Ready to play again from the start.
        row.position.set(0);
        player->setSource(address);
        player->pause();
        row.isPlaying.set(false);
    });
    // A late error from a player that no row holds any more must not stop the one that replaced
    // it.
    QObject::connect(player, &AudioPlayer::errorOccurred, holder, [target, player] {
        const QList<CallData> &now = target->rows.value();
        if (std::any_of(now.begin(), now.end(),
                        [player](const CallData &r) { return r.audioPlayer == player; }))
            playerInit(*target);
    });
    player->setSource(address);
    player->play();
}

void seek(PagedList<CallData> &list, qsizetype index, qint64 positionMs) {
    const QList<CallData> &rows = list.rows.value();
    if (index < 0 || index >= rows.size())
        return;
    if (AudioPlayer *player = playerOf(rows[index]))
        player->seek(positionMs);
}

} // namespace RecordingRows
