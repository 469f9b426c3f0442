#pragma once

#include "core/rx.h"
#include "network/data/absence_sound_data.h"
#include "network/data/result_absence_data.h"
#include "ui/setting/setting_edit_controller.h"
#include "ui/setting/sound_option_list.h"

#include <QList>
#include <QString>

class APIController;

// The absence screen's state: the absence mode, how long it lasts, the spoken message and its
// voice, and the notice of messages meanwhile. Registered by the screen for one opening.
class AbsenseController : public SettingEditController {
    Q_OBJECT
public:
    AbsenseController();

    void onInit() override;
    void onReady() override { loadData(); }
    void onClose() override;

    void loadData();
    // The load steps on a reply's data.
    void apply(const marvik::data::ResultAbsenceData &data);
    QString getData() override;
    void stopAudioPlayer();

    // The screen's taps; all but the master switch are ignored while it is off.
    void setAbsenceEnabled(bool on) { absenceEnabled.set(on); }
    void chooseTime(qint64 minutes);
    void chooseGender(const QString &gender);
    void setMessageReceiveEnabled(bool on);
    void chooseSound(int index);
    void previewSound(int index);

    static const QString textMissing; // "메세지를 입력해주세요."

    APIController *apiController;
    TextInput soundTextController; // with soundTextFocus as its focus
    Rx<bool> &soundTextFocus = soundTextController.focus;
    Rx<QList<marvik::data::AbsenceSoundData>> soundList;
    Rx<bool> absenceEnabled{false};
    Rx<qint64> soundSeq{0};
    Rx<QString> soundTitle;
    Rx<qint64> absenceTime{0};
    Rx<QString> expiredTime;
    Rx<int> soundTextLength{0};
    Rx<bool> messageReceiveEnabled{false};
    Rx<QString> soundGender;

protected:
    QString checkMessage() override;
    void sendData() override;
    void loadAgain() override { loadData(); }

private:
    ScreenPreviews m_previews;
};
