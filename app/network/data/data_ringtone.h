#pragma once

#include "network/data/sound_choice.h"

namespace marvik::data {

// A ringtone as the platform's list gives it.
struct RingtoneEntry {
    QString id;
    QString title;
    QString uri;
};

// One ringtone choice of the ringtone settings; it has no JSON form.
struct DataRingtone : SoundPreviewState {
    RingtoneEntry ringtone;
};

} // namespace marvik::data
