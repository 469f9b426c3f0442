#pragma once

#include "ui/setting/setting_edit_controller.h"

// The edit cycle of the screens that keep their values on the device (ringtone, vibration/LED):
// device reads in place of a load, device writes in place of a save.
class DeviceSettingController : public SettingEditController {
    Q_OBJECT
public:
    // The bottom button "확인".
    virtual void setValue() = 0;

protected:
    // The leave question's "확인" saves as the button does.
    void sendData() override { setValue(); }
    // "저장완료" only when the values had been read and the device answered every write; otherwise
    // "내부 오류가 발생하였습니다." and the screen stays.
    void finishSave(bool everyWriteAnswered);
};
