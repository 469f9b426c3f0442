#include "controller/intro_controller.h"

#include "controller/session_setup.h"
#include "controller/window_resume_watcher.h"
#include "core/clock.h"
#include "ui/intro/sign_in_popups.h"
#include "util/preference.h"

#include <memory>

using marvik::data::ResultUser;

IntroController::IntroController() = default;

IntroController::~IntroController() = default;

void IntroController::onInit() {
    if (const auto &versionCheck = SignInServices::instance().versionCheck)
        m_versionCheck = versionCheck(this, [this] { init(); });
    if (m_versionCheck.onInit)
        m_versionCheck.onInit();
    m_resume = new WindowResumeWatcher(this);
    connect(m_resume, &WindowResumeWatcher::resumed, this, &IntroController::onResumed);
}

void IntroController::onClose() {
    delete m_resume;
}

void IntroController::onResumed() {
    // The reply of the sign-in under way decides; a second one would race it.
    if (m_signingIn)
        return;
    if (m_versionCheck.onResumed)
        m_versionCheck.onResumed();
}

void IntroController::init() {
    showButtons.set(false);
    Clock::current().startTimer(buttonsDelayMs, false, this, [this] {
        if (isClosed())
            return;
        const Preference &prefs = Preference::instance();
        const QString userId = prefs.getUserId();
        const QString password = prefs.getUserPassword();
        showButtons.set(true);
        if (!userId.isEmpty() && !password.isEmpty())
            login(userId, password);
    });
}

void IntroController::login(const QString &userId, const QString &password) {
    const auto &signIn = SignInServices::instance().login;
    if (m_signingIn || !signIn)
        return;
    m_signingIn = true;
    const QPointer<IntroController> self(this);
    // The guard goes when the client lets go of both callbacks, however the request ended: also
    // for the codes it hands to nobody ("700", "302", "150") and for a body it cannot read.
    const auto guard = std::shared_ptr<void>(nullptr, [self](void *) {
        if (self)
            self->m_signingIn = false;
    });
    signIn(
        userId, password,
        [self, guard](const ResultUser &reply) {
            // Gone means another sign-in has set up the session meanwhile.
            if (!self || self->isClosed())
                return;
            self->m_signingIn = false;
            SessionSetup::Origin origin;
            origin.form = SessionSetup::Form::Intro;
            origin.errorPopup = &IntroController::showErrorPopup;
            SessionSetup::run(reply, origin);
        },
        [self, guard](const ResultUser &reply) {
            if (self && !self->isClosed())
                self->loginFailed(reply);
        });
}

void IntroController::loginFailed(const ResultUser &reply) {
    m_signingIn = false;
    // The REST client has closed its own busy indicator; any other dialog stays.
    showSignInToast(reply.resultMessage.value_or(QString()));
    showButtons.set(true);
}

void IntroController::showErrorPopup(const QString &text) {
    showSignInError(text);
}
