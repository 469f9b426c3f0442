/*
 * Turns agent events and user actions into the state of one current call, held in m_currentCall
 * and the Rx fields, and drives helpers for ring, clock, lookup, microphone and screens. An
 * outgoing call sets callDirection before the agent is asked to dial, so an empty callDirection
 * marks a call as incoming. Agent events enter at callStateChanged, which first diverts those of a
 * second call. handleClear returns everything to idle and is shared by the end events, hangup and
 * closeListen.
 */
#include "controller/softphone/softphone_controller.h"

#include "controller/screen_hooks.h"
#include "controller/session_end.h"
#include "controller/softphone/after_delay.h"
#include "controller/softphone/call_clock.h"
#include "controller/softphone/call_microphone.h"
#include "controller/softphone/call_screen_opener.h"
#include "controller/softphone/caller_lookup.h"
#include "controller/softphone/dial_controller.h"
#include "controller/softphone/host_requests.h"
#include "controller/softphone/incoming_ring.h"
#include "controller/softphone/new_message_notices.h"
#include "controller/softphone/set_aside_calls.h"
#include "controller/softphone/softphone_sign_in.h"
#include "controller/softphone/standby_watch.h"
#include "core/get.h"
#include "core/widgets/navigator.h"
#include "platform/method_channel.h"
#include "ui/dialog/common_popup.h"
#include "util/app_settings.h"
#include "util/logger.h"
#include "util/preference.h"
#include "util/widgets/navigation_service.h"

#include <QWidget>

#include <exception>

namespace {

Navigator *navigator() {
    return NavigationService::instance().navigatorKey();
}

} // namespace

SoftphoneController::SoftphoneController() : SoftphoneController(SoftphoneServices::standard()) {}

// Build order matters: the players and m_dial exist before the helpers that take them, and the
// helpers receive plain pointers to services that m_services goes on owning.
SoftphoneController::SoftphoneController(SoftphoneServices services) : m_services(std::move(services)) {
    callerPictureUrl.set(DialController::defaultImageUrl());
    m_ringPlayer = m_services.players(this);
    m_messagePlayer = m_services.players(this);
    m_newMessages =
        new NewMessageNotices(m_services.server.get(), m_services.notifier.get(), m_messagePlayer, this);
    m_callClock = new CallClock(elapsed, this);
    m_setAside = new SetAsideCalls(m_services.agent.get(), this);
    m_ring = new IncomingRing(m_ringPlayer, m_services.agent.get(), this);
    m_dial = Get::put<DialController>();
    m_lookup = new CallerLookup(m_services.server.get(), m_dial,
                                {callerContactSeq, callerGroupSectionName, callerName, callerNickname}, this);
    const QString host = AppSettings::current().softphoneServerHost;
    // Filled before the sign-in helper is given them. A configured host of "h" yields Origin "h"
    // and Host "h:15568".
    wsExtraHeaders.insert(QStringLiteral("Origin"), host);
    wsExtraHeaders.insert(QStringLiteral("Host"), host + QStringLiteral(":15568"));
    m_signIn = new SoftphoneSignIn(m_services.agent.get(), m_services.server.get(), this,
                                   {sipNumber, sipPassword, wssUrl, sipDomain, wsExtraHeaders}, this);
    // Services passed in may leave this empty; it must be filled before StandbyWatch takes the
    // pointer below, and refreshCalllist and placeCall use it without a check.
    if (!m_services.neighbours)
        m_services.neighbours = std::make_unique<SoftphoneNeighbours>();
    m_screens = new CallScreenOpener(this);
    m_host = new HostRequests(m_services.windowControl, m_services.hostChannel, this);
    m_microphone = new CallMicrophone(
        m_services.agent.get(), m_services.launcher.get(),
        [this](const QString &message) { showPopup(message); }, this);
    m_standby = new StandbyWatch(m_services.neighbours.get(), m_services.hostChannel,
                                 {listening, [this] { closeListen(); }, [this] { startListen(); }}, this);
}

SoftphoneController::~SoftphoneController() {
    // The agent goes first: its last events must not reach a half-destroyed engine.
    if (m_services.agent) {
        m_services.agent->removeListener(this);
        m_services.agent.reset();
    }
}

// registered drops to false even when takeOver refuses the account; in that case nothing further
// starts and listening keeps its value.
void SoftphoneController::initSoftphone(const SoftphoneAccount &account) {
    registered.set(false);
    if (!m_signIn->takeOver(account))
        return;
    m_dial->SetUserInfo();
    startListen();
    m_newMessages->takeClicks([this] {
        if (const auto &showHome = ScreenHooks::instance().showMessageHome)
            showHome();
        windowPopUPNoti();
    });
}

void SoftphoneController::initSoftphoneFromStore() {
    initSoftphone(SoftphoneSignIn::storedAccount());
}

// listening says that the engine was asked to listen, not that the server accepted it; registered
// follows separately from registrationStateChanged.
void SoftphoneController::startListen() {
    listening.set(true);
    m_signIn->startSoon();
}

void SoftphoneController::registrationStateChanged(SoftphoneRegistrationState state) {
    registered.set(state == SoftphoneRegistrationState::Registered);
}

void SoftphoneController::onNewMessage(const SoftphoneNewMessage &message) {
    Q_EMIT newMessageArrived(message);
    // The unread count first; the notice and the sound follow it, once for a flood.
    m_newMessages->messageArrived();
}

void SoftphoneController::onReady() {
    m_standby->getStandbyTime();
    m_standby->standbyCheckStart();
    m_host->takeCalls();
}

void SoftphoneController::methodHandler(const marvik::platform::MethodCall &call,
                                        std::unique_ptr<marvik::platform::MethodResult> result) {
    HostRequests::methodHandler(call, std::move(result));
}

// inCall is worked out before handleClear empties both of its sources. callDirection counts as
// well, because an outgoing call has its screen open before the agent reports any call object.
void SoftphoneController::closeListen() {
    // Only a call has screens to close: without one (standby, a line switch) the teacher's pages,
    // a typed message or an unsaved form among them, stay as they are.
    const bool inCall = m_currentCall || callDirection().has_value();
    stopAgent();
    handleClear(false, inCall);
}

// Must stand being run twice for one call: hangup clears at once, and an Ended event that follows
// clears again. isPopup raises the window afterwards; closePages pops back to the first page.
void SoftphoneController::handleClear(bool isPopup, bool closePages) {
    m_ring->stop();
    if (m_messagePlayer)
        m_messagePlayer->stop();
    if (Navigator *nav = closePages ? navigator() : nullptr)
        nav->popUntilFirst();
    micMuted.set(false);
    callConnected.set(false);
    callDirection.set(std::nullopt);
    m_callClock->reset();
    m_currentCall = nullptr;
    m_screens->callEnded();
    // A lookup or a microphone check still under way belongs to the call that just ended.
    m_microphone->drop();
    m_lookup->clear();
    if (isPopup)
        windowPopUPNoti();
}

void SoftphoneController::windowPopUPNoti() {
    m_host->raiseWindow();
}

void SoftphoneController::onClose() {
    m_signIn->cancelStart();
    if (m_services.agent) {
        // The listener goes before the hangup below, so that the end event of that call does not
        // come back into handleClear while the engine is closing.
        m_services.agent->removeListener(this);
        if (m_currentCall)
            m_services.agent->hangup(m_currentCall, cancelOptions.value(QStringLiteral("status_code")));
    }
    m_callClock->stop();
    delete m_ringPlayer;
    delete m_messagePlayer;
    m_ringPlayer = nullptr;
    m_messagePlayer = nullptr;
}

void SoftphoneController::callStateChanged(SoftphoneCall *call, const SoftphoneCallState &state) {
    // Has to come before the assignment below, since it compares with the previous m_currentCall.
    // With A current, an event of B goes to m_setAside and A stays; with no call current and no
    // microphone check running, B is adopted.
    if (call && isOtherCall(call)) {
        m_setAside->otherCallEvent(call, state);
        return;
    }
    m_currentCall = call;
    if (!call)
        return;
    switch (state.kind) {
    case SoftphoneCallEventKind::Initiated: {
        // Such a call gets no lookup, screen or ring. It is already the current call, so unless it
        // ends within the 2000 ms, closeListen in callUIlogout treats it as a call in progress and
        // pops the pages.
        if (call->control() == SoftphoneControl::Logout) {
            afterDelay(2000, this, [this] { callUIlogout(); });
            return;
        }
        const QString user = call->remoteUser();
        m_dial->setIncomingCallInfoNum(user);
        // An anonymous caller stays the current call without lookup, screen or ring;
        // endUnansweredIncoming clears it away if the user dials meanwhile.
        if (user == QStringLiteral("anonymous"))
            return;
        remoteNumber.set(user);
        if (!callDirection().has_value()) {
            m_lookup->getAddressList(user);
            if (call->control() != SoftphoneControl::SoftphoneNoRing) {
                // The QPointer turns null if the screen is destroyed before the ring gets to use
                // it.
                const QPointer<QWidget> shown(m_screens->openIncoming());
                windowPopUPNoti();
                m_ring->ringWhenShown(shown, call);
            }
        } else {
            // After a failed first try in placeCall, this brings back the calling screen that
            // closeListen popped.
            m_screens->openCalling();
        }
        return;
    }
    case SoftphoneCallEventKind::Progress:
        // The SoftphoneNoRing call was looked up at Initiated but never shown, and ends here
        // without a status code of our own.
        if (call->control() == SoftphoneControl::SoftphoneNoRing && m_services.agent)
            m_services.agent->hangup(call, std::nullopt);
        return;
    case SoftphoneCallEventKind::Accepted:
        m_ring->stop();
        // An incoming call changes to the calling screen only now; an outgoing one has had it
        // since call().
        if (!callDirection().has_value())
            m_screens->openCalling();
        return;
    case SoftphoneCallEventKind::Confirmed:
        startTimer();
        return;
    case SoftphoneCallEventKind::Ended:
    case SoftphoneCallEventKind::Failed:
    case SoftphoneCallEventKind::None:
        // None is the default kind of SoftphoneCallState, so a state left unfilled also ends the
        // call here. The default arguments raise the window and close the pages.
        handleClear();
        refreshCalllist();
        return;
    case SoftphoneCallEventKind::Stream:
        m_microphone->handleStreams(state);
        return;
    case SoftphoneCallEventKind::Connecting:
    case SoftphoneCallEventKind::Muted:
    case SoftphoneCallEventKind::Unmuted:
        return;
    }
}

// A call once set aside stays an "other" call even after m_currentCall is empty or replaced;
// otherwise its late Ended event would run handleClear on the call that followed it.
bool SoftphoneController::isOtherCall(SoftphoneCall *call) const {
    if (m_setAside->contains(call))
        return true;
    // While the microphone opens for an outgoing call, any new call is a second one.
    return (m_currentCall && call != m_currentCall) || m_microphone->isChecking();
}

void SoftphoneController::endUnansweredIncoming() {
    // A call that rings without a screen (anonymous) would otherwise end the outgoing call's screen
    // when its caller gives up.
    if (!m_currentCall || callDirection().has_value() || callConnected())
        return;
    // Kept in a local and set aside before handleClear, which empties m_currentCall. 480 is SIP's
    // "Temporarily Unavailable".
    SoftphoneCall *ringing = m_currentCall;
    m_setAside->setAside(ringing, 480);
    // Its ring and any screen go now: its own end event is set aside with it.
    handleClear(false);
}

// callConnected also keeps endUnansweredIncoming from treating this call as one still ringing.
void SoftphoneController::startTimer() {
    callConnected.set(true);
    m_callClock->start();
}

bool SoftphoneController::hasCallClock() const {
    return m_callClock->isRunning();
}

void SoftphoneController::refreshCalllist() {
    afterDelay(2000, this, [this] { m_services.neighbours->reloadCallHistory(); });
}

// The call inside needs its leading "::", because this member hides the global function of the
// same name.
void SoftphoneController::showPopup(const QString &message) {
    CommonPopupOptions options;
    options.buttonNum = 1;
    options.isPositive = true;
    ::showPopup(commonPopup(message, options));
}

// The unanswered call is ended first, since its handleClear would wipe the lookup and
// callDirection set below. If the microphone cannot be opened, the same clean-up closes the
// calling screen without raising the window.
void SoftphoneController::call(const QString &number) {
    endUnansweredIncoming();
    m_lookup->getAddressList(number);
    if (!m_services.agent)
        return;
    // The calling screen answers the press at once; the microphone is checked behind it, and the
    // call's first event finds the screen already there.
    callDirection.set(SoftphoneCallType::send);
    m_dial->setIncomingCallInfoNum(number);
    m_screens->openCalling();
    m_microphone->openForCall(
        [this, number](const marvik::media::MediaStreamPtr &stream) { placeCall(number, stream); },
        [this] { handleClear(false); });
}

void SoftphoneController::placeCall(const QString &number, const marvik::media::MediaStreamPtr &stream) {
    if (!m_services.agent->call(number, stream)) {
        // Not connected: sign in again and try once more a second later. closeListen clears at once,
        // so the outgoing mark below is already in place for the retried call's first event.
        closeListen();
        // Without a saved account no new sign-in happens, yet the retry below still runs once.
        if (const auto &account = SoftphoneSignIn::savedAccount())
            initSoftphone(*account);
        // The clean-up dropped the lookup under way; the retried call shows the contact too.
        m_lookup->getAddressList(number);
        afterDelay(1000, this, [this, number, stream] {
            // A retry that fails leaves no call behind: the next call must not count as outgoing.
            if (!m_services.agent->call(number, stream) && !m_currentCall)
                callDirection.set(std::nullopt);
        });
    }
    // Reached on both paths. After a failed first try it restores the mark that closeListen
    // emptied, well before the 1000 ms retry runs.
    callDirection.set(SoftphoneCallType::send);
    m_dial->setIncomingCallInfoNum(number);
    m_services.neighbours->clearDialPad();
}

void SoftphoneController::handleAccept() {
    if (!m_services.agent)
        return;
    // m_currentCall is tested inside the callback, not here, because the caller may give up while
    // the microphone is still opening.
    m_microphone->openForAnswer([this](const marvik::media::MediaStreamPtr &stream) {
        m_ring->stop();
        m_microphone->checkMedia(stream);
        if (m_currentCall)
            m_services.agent->answer(m_currentCall, stream);
    });
}

void SoftphoneController::hangup() {
    if (m_currentCall && m_services.agent) {
        std::optional<int> status;
        // Only a call whose clock still reads "00:00" gets a status: 200 for an outgoing one, 603
        // for an incoming one. At "00:05" none is passed and the agent ends the call its own way.
        if (elapsed() == QStringLiteral("00:00")) {
            status = callDirection() == SoftphoneCallType::send
                         ? cancelOptions.value(QStringLiteral("status_code"))
                         : declineOptions.value(QStringLiteral("status_code"));
        }
        m_services.agent->hangup(m_currentCall, status);
    }
    // Runs without a current call too, so hanging up while the microphone is still opening closes
    // the calling screen and drops the check.
    handleClear();
}

void SoftphoneController::toggleMic() {
    if (!m_currentCall || !m_services.agent)
        return;
    if (micMuted())
        m_services.agent->unmute(m_currentCall);
    else
        m_services.agent->mute(m_currentCall);
    // The flag flips here, not on the agent's Muted and Unmuted events, which callStateChanged
    // ignores.
    micMuted.set(!micMuted());
}

// The popup comes last, after closeListen may have popped pages and the intro has been shown.
void SoftphoneController::callUIlogout() {
    if (listening())
        closeListen();
    Preference::instance().clear();
    SessionEnd::run();
    m_services.neighbours->resetIntro();
    if (const auto &showIntro = ScreenHooks::instance().showIntro)
        showIntro();
    showPopup(QStringLiteral("다른 PC에서 로그인 되었습니다.\n로그아웃 처리 되었습니다."));
}

void SoftphoneController::reRegister() {
    // hangup ends the call and closes its screens; without a call nothing is popped.
    if (m_currentCall)
        hangup();
    // stopAgent instead of closeListen, so pages stay open when there was no call. listening turns
    // true again only if initSoftphone accepts the stored account.
    stopAgent();
    initSoftphone(Preference::instance().getSoftPhoneAccount());
}

// Leaves the call state and registered alone; closeListen adds the clearing of the call.
void SoftphoneController::stopAgent() {
    listening.set(false);
    m_signIn->stop();
}
