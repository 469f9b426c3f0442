#pragma once

#include "core/rx.h"
#include "network/data/data_ringtone.h"
#include "ui/setting/device_setting_controller.h"
#include "util/widgets/sound_preview_owner.h"

#include <QList>
#include <QString>

// The device ringtone: the device's list with "무음" first, the ringtone the device reports, and
// the previews of its rows. Lives with its screen.
class SettingRingtoneController : public DeviceSettingController, public SoundPreviewOwner {
    Q_OBJECT
public:
    SettingRingtoneController();

    // Reads the device's ringtone, then lists the rows marked against it.
    void onReady() override;
    void onClose() override { stopAudioPlayer(); }

    // currentRingtone and selectedUri from the device; the snapshot once it answered.
    void setInitData();
    // "무음" and the device's ringtones as rows; nothing when the device gives no list.
    void loadData();
    QString getData() override { return selectedUri(); }
    void setValue() override;

    // A tap on a row: it alone is selected.
    void selectRow(int index);
    // A tap on a row's preview button: starts its preview, or stops the one playing.
    void togglePreview(int index);
    void stopAudioPlayer() override;

    Rx<QList<marvik::data::DataRingtone>> ringtoneList;
    QList<marvik::data::RingtoneEntry> systemRingtones;
    QString currentRingtone;
    Rx<QString> selectedUri;

    static const QString silent;
};
