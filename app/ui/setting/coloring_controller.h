#pragma once

#include "core/rx.h"
#include "network/data/coloring_sound_data.h"
#include "network/data/coloring_text_data.h"
#include "network/data/result_coloring_data.h"
#include "ui/setting/setting_edit_controller.h"
#include "ui/setting/sound_option_list.h"

#include <QList>
#include <QString>

class APIController;

// The ringback screen's state: the music, the announcement (none, one of the service's texts, or
// the teacher's own) and its voice. Registered by the settings tab for one opening of the screen.
class ColoringController : public SettingEditController {
    Q_OBJECT
public:
    ColoringController();

    void onInit() override;
    void onReady() override { loadData(); }
    void onClose() override;

    void loadData();
    // The load steps on a reply's data.
    void apply(const marvik::data::ResultColoringData &data);
    QString getData() override;
    // Both lists' previews.
    void stopAudioPlayer();

    // The screen's taps; all but the master switch are ignored while it is off.
    void setColoringEnabled(bool on) { coloringEnabled.set(on); }
    void chooseMusic(int index);
    void previewMusic(int index);
    void chooseText(int index);
    void previewText(int index);
    void chooseGender(const QString &gender);

    static const QString noneTitle;   // "없음", sequence -1
    static const QString textMissing; // "ARS음성 메세지를 입력해주세요."

    APIController *apiController;
    TextInput soundTextController; // with soundTextFocus as its focus
    Rx<bool> &soundTextFocus = soundTextController.focus;
    Rx<QList<marvik::data::ColoringSoundData>> soundList;
    Rx<QList<marvik::data::ColoringTextData>> textList;
    Rx<qint64> soundSeq{0};
    Rx<qint64> textSeq{0};
    Rx<QString> textTitle;
    Rx<bool> coloringEnabled{false};
    Rx<QString> soundGender;
    Rx<int> soundTextLength{0};

protected:
    QString checkMessage() override;
    void sendData() override;
    void loadAgain() override { loadData(); }

private:
    ScreenPreviews m_previews;
};
