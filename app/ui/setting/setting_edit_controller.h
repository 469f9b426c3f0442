#pragma once

#include "core/controller.h"
#include "ui/common/edit_form_guard.h"

#include <QString>

#include <functional>

// The edit cycle of the settings screens: the snapshot taken after a successful load, the leave
// check, the save behind the bottom button with the screen's own checks, and the success popup.
// A screen's controller gives getData, its checks and its request; the rest is here.
class SettingEditController : public Controller {
    Q_OBJECT
public:
    SettingEditController();

    // snapshot := getData; after every successful load.
    void setInitData() { m_guard.takeSnapshot(); }
    // The comparable text of the current values.
    virtual QString getData() = 0;
    // True when the screen may close; false while the question is up.
    bool checkData() { return m_guard.checkLeave(); }
    // The bottom button: before a successful load, the load once more (loadAgain); a failing check
    // shows its message; otherwise the save request.
    void save();

    bool isLoaded() const { return m_guard.hasSnapshot(); }
    EditFormGuard &guard() { return m_guard; }

    // Popup texts of the cycle.
    static const QString savedTitle;
    static const QString savedMessage;

protected:
    // The screen's checks: the message of the first failing one, or empty.
    virtual QString checkMessage() { return {}; }
    // The check popup's icon (negative on most screens).
    virtual bool checkIsPositive() const { return false; }
    // The save request; its success (code "000") calls showSaved.
    virtual void sendData() = 0;
    // The load again, as the teacher asked for it: with the busy indicator, and the client's error
    // popup when it fails. Screens that load nothing from the server have nothing to ask.
    virtual void loadAgain() {}
    // The "저장완료" popup whose button runs settingSavedAction, or the screen's own action.
    void showSaved(std::function<void()> onConfirm = {});
    // "취소" of the leave question: one step back unless the screen says otherwise.
    virtual void leaveWithoutSaving();

private:
    EditFormGuard m_guard;
};

// The header arrow's follow-up: one step back when checkData allowed it.
void settingLeaveAction(bool mayLeave);
// The success popup's button: reloads the settings tab, then closes the edit screen.
void settingSavedAction();
