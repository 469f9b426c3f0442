/*
 * Loads the transcript of one call page by page and drives the player of its recording, so that
 * the line being spoken can be marked. onInit takes the call from the route's arguments, asks for
 * the first page of text and, when the recording has an https address, acquires a player whose
 * signals feed duration, position and isPlaying. Each position change works out the marked line
 * anew from the rows loaded so far. The playback controls act on m_player and do nothing while it
 * is null, and onClose gives it back.
 */
#include "ui/softphone/common_record_detail_controller.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "platform/audio_player.h"
#include "ui/common/recording_players.h"
#include "ui/common/recording_rows.h"
#include "ui/mainpage/home_services.h"
#include "ui/softphone/common_recoding_controller.h"

using marvik::data::RecordTextData;
using marvik::platform::AudioPlayer;

namespace {

// Every page joins the end, the first one too.
PageMerge<RecordTextData> appendEveryPage() {
    return [](QList<RecordTextData> &rows, const std::optional<QList<RecordTextData>> &content, bool) {
        if (content)
            rows.append(*content);
    };
}

} // namespace

CommonRecordDetailController::CommonRecordDetailController()
    : textList(this, appendEveryPage(),
               [this](const PageRequest &request, PagedList<RecordTextData>::Apply apply,
                      PagedList<RecordTextData>::Failed failed) {
                   // m_api is declared after textList and is not yet set while the list is
                   // constructed. The lambda reads it through this, so no page may be requested
                   // before the constructor has finished.
                   m_api->getRecordTextList(
                       recodingData ? recodingData->callSeq : 0,
                       [apply](const marvik::data::ResultRecordText &reply) {
                           const auto &data = reply.resultData;
                           apply(data ? data->content : std::nullopt, data ? data->totalPages : 0);
                       },
                       request.page, failed);
               }),
      m_api(Get::put<APIController>()) {}

// Surrounding spaces are allowed: " 1500 " gives 1500. An empty text, "1.5" and "-20" all give
// nullopt.
std::optional<qint64> CommonRecordDetailController::lineTime(const RecordTextData &line) {
    bool ok = false;
    const qint64 ms = line.callContentsTime.trimmed().toLongLong(&ok);
    if (!ok || ms < 0)
        return std::nullopt;
    return ms;
}

void CommonRecordDetailController::onInit() {
    const QVariant data = m_arguments.value(QStringLiteral("recodingData"));
    if (!data.canConvert<marvik::data::CallData>())
        return;
    // Has to be set before getRecordText, whose request reads callSeq from it.
    recodingData = data.value<marvik::data::CallData>();
    // Asked for ahead of the address check, so a call without a playable recording still gets its
    // transcript.
    getRecordText();
    const QUrl address(recodingData->record.value_or(QString()));
    if (address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        address.host().isEmpty())
        return;
    // The callback handles losing the player: with the pointer cleared, the controls become
    // no-ops, and the screen shows neither playback nor a marked line.
    m_player = RecordingPlayers::instance().acquire(this, [this] {
        m_player.clear();
        isPlaying.set(false);
        clearHighlight();
    });
    const std::optional<QString> recordTime = recodingData->recordTime;
    // The file's length is not known yet, so 0 goes in beside the call's own recordTime; loaded
    // repeats this with the real length.
    duration.set(double(RecordingRows::durationOf(0, recordTime)));
    AudioPlayer *player = m_player;
    connect(player, &AudioPlayer::loaded, this, [this, recordTime](qint64 length) {
        duration.set(double(RecordingRows::durationOf(length, recordTime)));
    });
    connect(player, &AudioPlayer::durationChanged, this, [this](qint64 length) {
        // A length of 0 would wipe out the duration already shown, so it is ignored.
        if (length > 0)
            duration.set(double(length));
    });
    connect(player, &AudioPlayer::positionChanged, this, [this](qint64 ms) {
        // Stored before highlight runs, since highlight reads it back.
        position.set(double(ms));
        highlight();
    });
    connect(player, &AudioPlayer::stateChanged, this, [this](AudioPlayer::State state) {
        isPlaying.set(state == AudioPlayer::State::Playing);
        // Pausing unmarks the line too, not just reaching the end.
        if (!isPlaying.value())
            clearHighlight();
    });
    connect(player, &AudioPlayer::completed, this, [this, player, address] {
        position.set(0);
        player->setSource(address);
        player->pause();
        isPlaying.set(false);
        clearHighlight();
    });
    // Set last, so that no signal of the loading is emitted before its handler is connected.
    player->setSource(address);
}

void CommonRecordDetailController::onClose() {
    if (m_player) {
        m_player->pause();
        RecordingPlayers::instance().release(m_player);
    }
    m_player.clear();
}

void CommonRecordDetailController::getRecordText() {
    if (!recodingData)
        return;
    // No known pages and nothing loading means that a first load is still needed or came to
    // nothing, so it starts over; otherwise the next page is asked for.
    if (textList.totalPages.value() == 0 && !textList.isLoading())
        textList.reload();
    else
        textList.loadNext();
}

void CommonRecordDetailController::clearHighlight() {
    // The loop variable is a copy, so this relies on copies of a row sharing one isCurrent.
    for (RecordTextData line : textList.rows.value())
        line.isCurrent.set(false);
}

// With lines at 0, 4000, no time and 9000, position 5000 marks the second: the first ended at
// 4000, and the search for the second's end skips the untimed line and finds 9000. The last timed
// line has no end and stays marked while playing.
void CommonRecordDetailController::highlight() {
    const QList<RecordTextData> &lines = textList.rows.value();
    const bool playing = m_player && m_player->isPlaying();
    const double at = position.value();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<qint64> start = lineTime(lines[i]);
        bool current = false;
        if (playing && start && double(*start) <= at) {
            // The next line with a time ends this one; a line without a time never shows.
            std::optional<qint64> end;
            for (qsizetype j = i + 1; j < lines.size() && !end; ++j)
                end = lineTime(lines[j]);
            current = !end || at <= double(*end);
        }
        RecordTextData line = lines[i];
        line.isCurrent.set(current);
    }
}

void CommonRecordDetailController::togglePlay() {
    if (!m_player)
        return;
    if (m_player->isPlaying())
        m_player->pause();
    else
        m_player->play();
}

void CommonRecordDetailController::seek(qint64 ms) {
    if (m_player)
        m_player->seek(qMax<qint64>(0, ms));
}

void CommonRecordDetailController::back() {
    const qint64 p = qint64(position.value());
    // From 12000 this goes to 7000, from 3000 to 0.
    seek(p - 5000 < 0 ? 0 : p - 5000);
}

// At 60000 of 62000 this goes to 62000. While the length is still 0, no limit applies and the
// result is 65000.
void CommonRecordDetailController::forward() {
    const qint64 p = qint64(position.value());
    const qint64 length = qint64(duration.value());
    // Beyond a known end the player would stall; stop at the end instead.
    seek(length > 0 ? qMin(p + 5000, length) : p + 5000);
}

void CommonRecordDetailController::seekToLine(qsizetype index) {
    const QList<RecordTextData> &lines = textList.rows.value();
    if (index < 0 || index >= lines.size())
        return;
    if (const std::optional<qint64> ms = lineTime(lines[index]))
        seek(*ms);
}

void CommonRecordDetailController::makeCall(const QString &number) {
    m_api->makeCall(number);
}

void CommonRecordDetailController::openMessageDetail() {
    if (!recodingData || !HomeServices::instance().openMessageDetail)
        return;
    const marvik::data::CallData &row = *recodingData;
    HomeServices::instance().openMessageDetail(
        {{QStringLiteral("roomId"), row.roomId.value_or(QString())},
         {QStringLiteral("contactSeq"), row.contactSeq},
         {QStringLiteral("contactName"), row.contactName.value_or(QString())},
         {QStringLiteral("contactTypeDisplayName"), row.getDisplayName()},
         {QStringLiteral("opponentNumber"), row.opponentNumber.value_or(QString())}});
}
