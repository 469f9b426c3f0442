#pragma once

#include "network/data/call_data.h"
#include "ui/common/paged_list.h"

#include <optional>

class QObject;

// Inline playback of the recorded rows of a list (recordings, a contact's recent activity): at most
// one row holds a player, taken from the one owner of recording players.
namespace RecordingRows {

// Whole milliseconds of a time of day in UTC, "mm:ss" or "HH:mm:ss"; nullopt when it is not one.
std::optional<qint64> recordTimeMs(const QString &text);
// The player's length, else recordTime as "mm:ss" or "HH:mm:ss", else 0 (ms).
qint64 durationOf(qint64 playerLength, const std::optional<QString> &recordTime);

// Stops and releases every row's player; those rows show the play image and no seek bar.
void playerInit(PagedList<marvik::data::CallData> &list);
// The play button of row index: pause a playing row, resume a paused one, or release every other
// player and play this row's recording from the start. holder receives the player's signals.
void play(PagedList<marvik::data::CallData> &list, qsizetype index, QObject *holder);
// Seeks the row's player (the seek bar).
void seek(PagedList<marvik::data::CallData> &list, qsizetype index, qint64 positionMs);

} // namespace RecordingRows
