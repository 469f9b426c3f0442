#pragma once

#include "core/rx.h"
#include "network/api/load_shown.h"
#include "ui/setting/setting_edit_controller.h"

#include <QString>

namespace marvik::data {
struct ResultPCSetting;
}

// The PC options: how long the PC rings before a call passes to the phone, after how many idle
// minutes the PC stops taking calls (0: never), and whether it sounds. One instance for the
// process, shared by the settings tab, the PC options screen and the calling engine; it loads
// when it first becomes ready and publishes the standby minutes to the engine's idle check.
class PCSettingController : public SettingEditController {
    Q_OBJECT
public:
    static const QString dialTimeoutMessage;

    // Find-or-create, for every place that registers it; the session's end removes it.
    static PCSettingController *shared();

    void onReady() override { loadData(); }

    // receive_sound, then GET "/user/pc-setting" with the values taken onto the screen's choices.
    void loadData(LoadShown shown = LoadShown::Quiet);
    // Stored at once; not part of the snapshot.
    void setReceiveSound(bool on);
    void setstanbyTimeout(int minutes) { standbyTime.set(minutes); }
    int getstanbyTimeout() const { return standbyTime(); }
    // The bottom button "완료".
    void saveData() { save(); }
    QString getData() override;

    // A loaded value onto the choices: ring 3, 5 or 7 s; standby 0, 5, 15 or 30 min.
    static int dialChoice(qint64 seconds);
    static int standbyChoice(qint64 minutes);

    Rx<int> dialTimeout{5};
    Rx<int> standbyTime{15};
    Rx<bool> receiveSound{true};
    // What the server holds as far as this client knows: the last successful load or accepted save
    // (the defaults before either). The settings tab shows these, never choices not yet saved.
    Rx<int> savedDialTimeout{5};
    Rx<int> savedStandbyTime{15};

protected:
    QString checkMessage() override;
    void sendData() override;
    // "취소" fetches the server's values again into the shared controller, and the screen closes
    // without waiting for them.
    void leaveWithoutSaving() override;
    void loadAgain() override { loadData(LoadShown::Asked); }

private:
    void loaded(const marvik::data::ResultPCSetting &reply);
    void onLoadFailed();
};
