#pragma once

#include "core/rx.h"
#include "network/data/possible_guide_sound_data.h"
#include "network/data/possible_sound_data.h"
#include "network/data/result_possible_data.h"
#include "ui/setting/setting_edit_controller.h"
#include "ui/setting/sound_option_list.h"

#include <QList>
#include <QString>
#include <QStringList>

class APIController;

// The working-hours screen's state: when the line takes calls, the prompt callers hear outside
// those hours and its voice, the holidays, and what happens during rest time. Registered by the
// settings tab for one opening of the screen.
class PossibleController : public SettingEditController {
    Q_OBJECT
public:
    PossibleController();

    void onInit() override;
    void onReady() override { loadData(); }
    void onClose() override;

    void loadData();
    // The load steps on a reply's data.
    void apply(const marvik::data::ResultPossibleData &data);
    QString getData() override;
    void stopAudioPlayer();

    // The screen's taps; all but the master switch are ignored while it is off.
    void setPossibleEnabled(bool on) { possibleEnabled.set(on); }
    void toggleDay(int index);
    void chooseGender(const QString &gender);
    void setHolidayEnabled(bool on);
    void setRestMessageNotice(bool on);
    void setGuideAutoSend(bool on);
    void setStartTime(const QString &time);
    void setEndTime(const QString &time);
    void chooseSound(int index);
    void previewSound(int index);
    // Guide rows work only while auto-send is on as well.
    bool guideEnabled() const { return possibleEnabled() && guideAutoSend(); }
    void chooseGuide(int index);

    static const QString guideDirectCode;  // "B1409": the typed guide text
    static const QString soundTextMissing; // "ARS음성 내용을 입력해주세요."
    static const QString guideTextMissing; // "안내문자 내용을 입력해주세요."
    // "SMS" up to 90 bytes, else "LMS".
    static QString messageType(const QString &text);

    APIController *apiController;
    TextInput soundTextController; // with soundTextFocus as its focus
    TextInput guideTextController; // with guideTextFocus as its focus
    Rx<bool> &soundTextFocus = soundTextController.focus;
    Rx<bool> &guideTextFocus = guideTextController.focus;
    Rx<QList<marvik::data::PossibleSoundData>> soundList;
    Rx<QList<marvik::data::PossibleGuideSoundData>> guideList;
    Rx<bool> possibleEnabled{false};
    Rx<QString> startTime;
    Rx<QString> endTime;
    Rx<qint64> soundSeq{0};
    Rx<QString> guideCode;
    Rx<QString> soundTitle;
    Rx<QString> guideContent;
    Rx<int> soundTextLength{0};
    Rx<QString> guideMessageType{QStringLiteral("SMS")};
    Rx<bool> holidayEnabled{false};
    Rx<bool> restMessageNotice{false};
    Rx<bool> guideAutoSend{false};
    Rx<QString> soundGender;
    Rx<QList<bool>> days{QList<bool>(7, false)};
    const QStringList dayNames{QStringLiteral("월"), QStringLiteral("화"), QStringLiteral("수"),
                               QStringLiteral("목"), QStringLiteral("금"), QStringLiteral("토"),
                               QStringLiteral("일")};

protected:
    QString checkMessage() override;
    void sendData() override;
    void loadAgain() override { loadData(); }

private:
    ScreenPreviews m_previews;
    // The stored typed guide, sent back as it is while another guide is chosen.
    QString m_loadedGuideContent;
};
