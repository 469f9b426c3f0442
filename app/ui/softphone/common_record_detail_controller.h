#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/call_data.h"
#include "network/data/record_text_data.h"
#include "platform/audio_player.h"
#include "ui/common/paged_list.h"

#include <QPointer>
#include <QVariantMap>

class APIController;

// The transcript of one recorded call with its player, opened paused.
class CommonRecordDetailController : public Controller {
    Q_OBJECT
public:
    using RecordTextData = marvik::data::RecordTextData;

    CommonRecordDetailController();

    // The route's arguments ("recodingData": a CallData); read at onInit.
    void setArguments(const QVariantMap &arguments) { m_arguments = arguments; }

    void onInit() override;
    void onClose() override;

    void getRecordText();
    // The play control.
    void togglePlay();
    // The "5초" controls.
    void back();
    void forward();
    // A bubble: seeks to its line without starting or stopping playback.
    void seekToLine(qsizetype index);
    void seek(qint64 ms);
    void makeCall(const QString &number);
    // "문자" of the contact popup.
    void openMessageDetail();

    std::optional<marvik::data::CallData> recodingData;
    PagedList<RecordTextData> textList;
    Rx<double> duration{0};
    Rx<double> position{0};
    Rx<bool> isPlaying{false};

    marvik::platform::AudioPlayer *player() const { return m_player; }
    // callContentsTime as whole milliseconds; nullopt when it is not a number.
    static std::optional<qint64> lineTime(const RecordTextData &line);

private:
    void highlight();
    void clearHighlight();

    APIController *m_api;
    QVariantMap m_arguments;
    QPointer<marvik::platform::AudioPlayer> m_player;
};

Q_DECLARE_METATYPE(marvik::data::CallData)
