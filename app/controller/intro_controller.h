#pragma once

#include "controller/sign_in_services.h"
#include "core/controller.h"
#include "core/rx.h"

#include <QPointer>

class WindowResumeWatcher;

// The start-up sequence of the intro screen: the version check, then init, which shows the two
// buttons 1.5 s later and signs in by itself when a user id and a password are stored. Registered
// in the service locator by the intro screen; the session set-up removes it after a sign-in.
class IntroController : public Controller {
    Q_OBJECT
public:
    static constexpr qint64 buttonsDelayMs = 1500;
    static constexpr qint64 backPressIntervalMs = 2000;

    IntroController();
    ~IntroController() override;

    // The version check 1 s from now (and the periodic one); starts observing resumption.
    void onInit() override;
    // Stops observing resumption; the periodic version check keeps running.
    void onClose() override;
    // The application resumed while the controller exists: the version check and init again,
    // unless a sign-in is under way.
    void onResumed();

    // Hides the buttons; 1.5 s later reads the stored user id and password, shows the buttons and
    // signs in with them when both are non-empty.
    void init();
    // The automatic sign-in. Nothing is sent while an earlier sign-in is still under way.
    void login(const QString &userId, const QString &password);
    bool signInUnderWay() const { return m_signingIn; }

    // One-button popup with the negative icon.
    static void showErrorPopup(const QString &text);

    Rx<bool> showButtons{false};
    // Back was pressed once during the last 2 s (Intro.onBackPressed).
    bool backPressedOnce = false;

private:
    void loginFailed(const marvik::data::ResultUser &reply);

    SignInServices::VersionCheck m_versionCheck;
    QPointer<WindowResumeWatcher> m_resume;
    bool m_signingIn = false;
};
