#pragma once

#include "core/controller.h"
#include "core/rx.h"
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
    void setInitData();
    // The snapshot from the values as loaded, for a screen whose form text is built from them.
    void setInitData(const QString &loaded);
    // The comparable text of the current values.
    virtual QString getData() = 0;
    // True when the screen may close; false while the question is up.
    bool checkData() { return m_guard.checkLeave(); }
    // The bottom button: after a failed load, the load once more (loadAgain), as its label then
    // says; while the load is on its way, nothing; a failing check shows its message; otherwise
    // the save request.
    void save();

    bool isLoaded() const { return m_guard.hasSnapshot(); }
    // True from a failed load until a load succeeds or starts from nothing: the screen says its
    // values could not be loaded, and its bottom button reads loadAgainLabel.
    Rx<bool> loadFailed{false};
    // The load failed: nothing is saved or asked, and the screen says so.
    void loadFailedNow();
    EditFormGuard &guard() { return m_guard; }

    // Popup texts of the cycle.
    static const QString savedTitle;
    static const QString savedMessage;
    static const QString loadFailedText;
    static const QString loadAgainLabel;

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
    // A load starts from nothing: the values are not the teacher's until it succeeds.
    void loadStarted();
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
