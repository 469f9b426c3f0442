#include "controller/softphone/softphone_controller.h"

#include "controller/screen_hooks.h"
#include "controller/session_end.h"
#include "controller/softphone/caller_lookup.h"
#include "controller/softphone/dial_controller.h"
#include "controller/softphone/incoming_ring.h"
#include "controller/softphone/new_message_notices.h"
#include "controller/softphone/standby_watch.h"
#include "core/get.h"
#include "core/widgets/navigator.h"
#include "platform/method_channel.h"
#include "platform/window_control.h"
#include "ui/dialog/common_popup.h"
#include "util/app_settings.h"
#include "util/logger.h"
#include "util/preference.h"
#include "util/widgets/navigation_service.h"

#include <QFileInfo>
#include <QUrl>
#include <QWidget>

#include <exception>

namespace {

std::optional<SoftphoneAccount> &lastAccount() {
    static std::optional<SoftphoneAccount> account;
    return account;
}

const QString kNumber = QStringLiteral("softphone_number");
const QString kPassword = QStringLiteral("softphone_password");
const QString kWssUrl = QStringLiteral("wss_url");
const QString kSipUri = QStringLiteral("sip_uri");

Navigator *navigator() {
    return NavigationService::instance().navigatorKey();
}

QString twoDigits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

SoftphoneController::SoftphoneController() : SoftphoneController(SoftphoneServices::standard()) {}

SoftphoneController::SoftphoneController(SoftphoneServices services) : m_services(std::move(services)) {
    currentTab = 2;
    callerPictureUrl.set(DialController::defaultImageUrl());
    m_ringPlayer = m_services.players(this);
    m_messagePlayer = m_services.players(this);
    m_newMessages = new NewMessageNotices(
        m_services.server.get(), [this](std::optional<qint64> unread) { announceMessages(unread); }, this);
    m_ring = new IncomingRing(m_ringPlayer, m_services.agent.get(), this);
    m_dial = Get::put<DialController>();
    m_lookup = new CallerLookup(m_services.server.get(), m_dial,
                                {callerContactSeq, callerGroupSectionName, callerName, callerNickname}, this);
    const QString host = AppSettings::current().softphoneServerHost;
    wsExtraHeaders.insert(QStringLiteral("Origin"), host);
    wsExtraHeaders.insert(QStringLiteral("Host"), host + QStringLiteral(":15568"));
    cancelOptions.insert(QStringLiteral("status_code"), 200);
    declineOptions.insert(QStringLiteral("status_code"), 603);
    if (!m_services.neighbours)
        m_services.neighbours = std::make_unique<SoftphoneNeighbours>();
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

SoftphoneAccount SoftphoneController::accountFromRecord(const marvik::data::Softphone &record) {
    SoftphoneAccount account;
    const std::pair<QString, const std::optional<QString> &> values[] = {
        {QStringLiteral("uuid"), record.uuid},
        {kNumber, record.softphone_number},
        {kPassword, record.softphone_password},
        {kWssUrl, record.wss_url},
        {kSipUri, record.sip_uri}};
    for (const auto &[key, value] : values) {
        if (value)
            account.insert(key, *value);
    }
    return account;
}

const std::optional<SoftphoneAccount> &SoftphoneController::savedAccount() {
    return lastAccount();
}

QString SoftphoneController::messageSoundUrl() {
    return AppSettings::current().serviceWebUrl + QStringLiteral("/web/pc/wav/message.wav");
}

void SoftphoneController::initSoftphone(const SoftphoneAccount &account) {
    registered.set(false);
    if (account.value(kNumber).isEmpty()) {
        consoleLine(QStringLiteral("softphone initSoftphone :: the account has no number; not listening"));
        return;
    }
    lastAccount() = account;
    const std::pair<const QString &, Rx<QString> &> fields[] = {
        {kNumber, sipNumber}, {kPassword, sipPassword}, {kWssUrl, wssUrl}, {kSipUri, sipDomain}};
    for (const auto &[key, field] : fields) {
        if (!account.contains(key)) {
            consoleLine(QStringLiteral("softphone initSoftphone :: the account has no ") + key);
            return;
        }
        field.set(account.value(key));
    }
    m_dial->SetUserInfo();
    startListen();
    if (m_services.notifier)
        m_services.notifier->setClickHandler(this,
                                             [this](const QVariantMap &payload) { noticeClick(payload); });
}

void SoftphoneController::initSoftphoneFromStore() {
    SoftphoneAccount account = Preference::instance().getSoftPhoneAccount();
    SoftphoneAccount shown = account;
    shown.remove(kPassword);
    QStringList entries;
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        entries << it.key() + QStringLiteral(": ") + it.value();
    logger().d(QStringLiteral("softPhoneJson = {") + entries.join(QStringLiteral(", ")) + QLatin1Char('}'));
    initSoftphone(account);
}

void SoftphoneController::startListen() {
    listening.set(true);
    if (m_listenStart)
        delete m_listenStart;
    m_listenStart = Clock::current().startTimer(200, false, this, [this] {
        m_listenStart->deleteLater();
        if (m_services.agent)
            m_services.agent->addListener(this);
        handleSignIn();
    });
}

SoftphoneAgentSettings SoftphoneController::agentSettings() const {
    const Preference &preference = Preference::instance();
    const QString line = preference.getCurrentUserLine();
    const QString sendNumber = preference.getSendNumber();
    SoftphoneAgentSettings settings;
    settings.webSocketUrl = wssUrl();
    settings.extraHeaders = wsExtraHeaders;
    settings.webSocketUserAgent = QStringLiteral("marvik");
    settings.uri = sipNumber() + QLatin1Char('@') + sipDomain();
    settings.authorizationUser = sipNumber();
    settings.password = sipPassword();
    settings.displayName = (sendNumber.isEmpty() ? line : sendNumber) + QLatin1Char('!') + line;
    settings.userAgent = QStringLiteral("marvik SIP Client v1.0.1");
    settings.dtmfMode = QStringLiteral("RFC2833");
    for (const QString &host : AppSettings::current().stunHosts)
        settings.iceServers << QStringLiteral("stun:") + host + QStringLiteral(":19302");
    return settings;
}

QString SoftphoneController::signInLogText(const SoftphoneAgentSettings &settings) {
    // The header map in the order the handshake sends it; the password is never part of it.
    QStringList headers;
    for (const QString &name : {QStringLiteral("Origin"), QStringLiteral("Host")}) {
        if (settings.extraHeaders.contains(name))
            headers << name + QStringLiteral(": ") + settings.extraHeaders.value(name);
    }
    return QStringLiteral("softphone handleSignIn :: platform = WINDOWS") +
           QStringLiteral(", webSocketUrl = ") + settings.webSocketUrl +
           QStringLiteral(", extraHeaders = {") + headers.join(QStringLiteral(", ")) +
           QStringLiteral("}, uri = ") + settings.uri + QStringLiteral(", authorizationUser = ") +
           settings.authorizationUser + QStringLiteral(", displayName = ") + settings.displayName +
           QStringLiteral(", userAgent = ") + settings.userAgent +
           QStringLiteral(", dtmfMode = DtmfMode.RFC2833");
}

void SoftphoneController::handleSignIn() {
    const SoftphoneAgentSettings settings = agentSettings();
    if (sipNumber().isEmpty() || wssUrl().isEmpty()) {
        consoleLine(QStringLiteral("softphone handleSignIn :: no SIP account (number or address missing); "
                                   "the agent is not started"));
        return;
    }
    const Preference &preference = Preference::instance();
    if (m_services.server)
        m_services.server->sendLog(preference.getAuthToken(), preference.getUserId(),
                                   signInLogText(settings));
    if (m_services.agent) {
        // A signed-in teacher takes calls: their audio is readied now, not at the first one.
        m_services.agent->prepareMedia();
        m_services.agent->start(settings);
    }
}

void SoftphoneController::registrationStateChanged(SoftphoneRegistrationState state) {
    registered.set(state == SoftphoneRegistrationState::Registered);
}

void SoftphoneController::onNewMessage(const SoftphoneNewMessage &message) {
    Q_EMIT newMessageArrived(message);
    // The unread count first; the notice and the sound follow it, once for a flood.
    m_newMessages->messageArrived();
}

void SoftphoneController::announceMessages(std::optional<qint64> unread) {
    // Each step on its own: a failing one never stops the others.
    showWithSmallImage(unread);
    if (m_messagePlayer && Preference::instance().getReceiveSound()) {
        m_messagePlayer->setSource(QUrl(messageSoundUrl()));
        m_messagePlayer->setLooping(false);
        m_messagePlayer->play();
    }
}

marvik::platform::DesktopNotice SoftphoneController::newMessageNotice(std::optional<qint64> unread) {
    marvik::platform::DesktopNotice notice;
    notice.id = QStringLiteral("New Message");
    notice.title = QStringLiteral("MARVIK");
    notice.text = QStringLiteral("새로운 메시지가 도착했습니다.");
    // One notice speaks for a flood: it says how many wait.
    if (unread && *unread > 0)
        notice.text += QStringLiteral("\n읽지 않은 메시지 %1건").arg(*unread);
    notice.imagePath = QFileInfo(QStringLiteral("assets/icons/ic_launcher.png")).absoluteFilePath();
    // Nothing tells which conversation the MESSAGE belongs to: the payload names none, and the
    // click opens the message tab only.
    return notice;
}

void SoftphoneController::showWithSmallImage(std::optional<qint64> unread) {
    if (m_services.notifier)
        m_services.notifier->show(newMessageNotice(unread));
}

void SoftphoneController::noticeClick(const QVariantMap &payload) {
    Q_EMIT noticeClicked(payload);
    afterMs(noticeClickDelayMs, [this] {
        if (const auto &showHome = ScreenHooks::instance().showMessageHome)
            showHome();
        windowPopUPNoti();
    });
}

void SoftphoneController::onReady() {
    m_standby->getStandbyTime();
    m_standby->standbyCheckStart();
    if (m_services.hostChannel) {
        if (marvik::platform::MethodChannel *channel = m_services.hostChannel())
            channel->setMethodCallHandler(&SoftphoneController::methodHandler);
    }
}

void SoftphoneController::methodHandler(const marvik::platform::MethodCall &call,
                                        std::unique_ptr<marvik::platform::MethodResult> result) {
    if (call.method == QLatin1String("SetCalling"))
        result->success();
    else
        result->error(QStringLiteral("UNAVAILABLE"), QStringLiteral("method not defined"));
}

void SoftphoneController::closeListen() {
    // Only a call has screens to close: without one (standby, a line switch) the teacher's pages,
    // a typed message or an unsaved form among them, stay as they are.
    const bool inCall = m_currentCall || callDirection().has_value();
    stopAgent();
    handleClear(false, inCall);
}

void SoftphoneController::handleClear(bool isPopup, bool closePages) {
    try {
        m_ring->stop();
        if (m_messagePlayer)
            m_messagePlayer->stop();
        if (Navigator *nav = closePages ? navigator() : nullptr)
            nav->popUntilFirst();
        if (m_callClock)
            delete m_callClock;
        micMuted.set(false);
        callConnected.set(false);
        callDirection.set(std::nullopt);
        elapsed.set(QStringLiteral("00:00"));
        m_currentCall = nullptr;
        m_callingPage = nullptr;
        m_micCheck = false;
        // A lookup or a microphone check still under way belongs to the call that just ended.
        ++m_callGeneration;
        m_lookup->clear();
    } catch (const std::exception &error) {
        consoleLine(QStringLiteral("err ========= ") + QString::fromUtf8(error.what()));
    }
    if (isPopup)
        windowPopUPNoti();
}

void SoftphoneController::windowPopUPNoti() {
    if (m_services.windowControl) {
        if (marvik::platform::WindowControl *window = m_services.windowControl())
            window->focus();
    }
    // The host never answers "SetNewMsg": sent and forgotten.
    if (m_services.hostChannel) {
        if (const marvik::platform::MethodChannel *channel = m_services.hostChannel())
            channel->invokeMethod(QStringLiteral("SetNewMsg"));
    }
}

void SoftphoneController::onClose() {
    if (m_listenStart)
        delete m_listenStart;
    if (m_services.agent) {
        m_services.agent->removeListener(this);
        if (m_currentCall)
            m_services.agent->hangup(m_currentCall, cancelOptions.value(QStringLiteral("status_code")));
    }
    if (m_callClock)
        delete m_callClock;
    delete m_ringPlayer;
    delete m_messagePlayer;
    m_ringPlayer = nullptr;
    m_messagePlayer = nullptr;
}

void SoftphoneController::callStateChanged(SoftphoneCall *call, const SoftphoneCallState &state) {
    if (call && isOtherCall(call)) {
        otherCallEvent(call, state);
        return;
    }
    m_currentCall = call;
    if (!call)
        return;
    switch (state.kind) {
    case SoftphoneCallEventKind::Initiated: {
        if (call->control() == SoftphoneControl::Logout) {
            afterMs(2000, [this] { callUIlogout(); });
            return;
        }
        const QString user = call->remoteUser();
        m_dial->setIncomingCallInfoNum(user);
        if (user == QStringLiteral("anonymous"))
            return;
        remoteNumber.set(user);
        if (!callDirection().has_value()) {
            m_lookup->getAddressList(user);
            if (call->control() != SoftphoneControl::SoftphoneNoRing) {
                const auto &openIncoming = ScreenHooks::instance().openIncomingCall;
                const QPointer<QWidget> shown(openIncoming ? openIncoming() : nullptr);
                windowPopUPNoti();
                m_ring->ringWhenShown(shown, call);
            }
        } else {
            openCallingPage();
        }
        return;
    }
    case SoftphoneCallEventKind::Progress:
        if (call->control() == SoftphoneControl::SoftphoneNoRing && m_services.agent)
            m_services.agent->hangup(call, std::nullopt);
        return;
    case SoftphoneCallEventKind::Accepted:
        m_ring->stop();
        if (!callDirection().has_value())
            openCallingPage();
        return;
    case SoftphoneCallEventKind::Confirmed:
        startTimer();
        return;
    case SoftphoneCallEventKind::Ended:
    case SoftphoneCallEventKind::Failed:
    case SoftphoneCallEventKind::None:
        handleClear();
        refreshCalllist();
        return;
    case SoftphoneCallEventKind::Stream:
        handleStreams(state);
        return;
    case SoftphoneCallEventKind::Connecting:
    case SoftphoneCallEventKind::Muted:
    case SoftphoneCallEventKind::Unmuted:
        return;
    }
}

bool SoftphoneController::isOtherCall(SoftphoneCall *call) const {
    if (m_setAside.contains(call))
        return true;
    // While the microphone opens for an outgoing call, any new call is a second one.
    return (m_currentCall && call != m_currentCall) || m_micCheck;
}

void SoftphoneController::otherCallEvent(SoftphoneCall *call, const SoftphoneCallState &state) {
    // A second call is refused as the SIP layer refuses a second INVITE during a call.
    if (state.kind == SoftphoneCallEventKind::Initiated && !m_setAside.contains(call))
        setAside(call, 486);
}

void SoftphoneController::setAside(SoftphoneCall *call, int statusCode) {
    m_setAside.removeAll(nullptr);
    m_setAside.append(call);
    if (m_services.agent)
        m_services.agent->hangup(call, statusCode);
}

void SoftphoneController::endUnansweredIncoming() {
    // A call that rings without a screen (anonymous) would otherwise end the outgoing call's screen
    // when its caller gives up.
    if (!m_currentCall || callDirection().has_value() || callConnected())
        return;
    SoftphoneCall *ringing = m_currentCall;
    setAside(ringing, 480);
    // Its ring and any screen go now: its own end event is set aside with it.
    handleClear(false);
}

void SoftphoneController::openCallingPage() {
    if (m_callingPage)
        return; // opened at the press of an outgoing call
    if (const auto &open = ScreenHooks::instance().openCallingPage)
        m_callingPage = open();
}

void SoftphoneController::afterMs(qint64 ms, std::function<void()> fire) {
    // Single-shot: the timer removes itself once it has fired.
    auto self = std::make_shared<QPointer<ClockTimer>>();
    *self = Clock::current().startTimer(ms, false, this, [self, fire = std::move(fire)] {
        if (*self)
            (*self)->deleteLater();
        fire();
    });
}

void SoftphoneController::startTimer() {
    callConnected.set(true);
    elapsed.set(QStringLiteral("00:00"));
    if (m_callClock)
        delete m_callClock;
    m_clockTicks = 0;
    m_callClock = Clock::current().startTimer(1000, true, this, [this] {
        ++m_clockTicks;
        elapsed.set(twoDigits((m_clockTicks / 60) % 60) + QLatin1Char(':') + twoDigits(m_clockTicks % 60));
    });
}

void SoftphoneController::refreshCalllist() {
    afterMs(2000, [this] { m_services.neighbours->reloadCallHistory(); });
}

void SoftphoneController::handleStreams(const SoftphoneCallState &state) {
    if (state.originator == SoftphoneOriginator::Local || state.originator == SoftphoneOriginator::Remote)
        checkMedia(state.stream);
}

void SoftphoneController::checkMedia(const marvik::media::MediaStreamPtr &stream) {
    bool enabled = false;
    if (stream) {
        for (const marvik::media::AudioTrackInfo &track : stream->audioTracks())
            enabled = enabled || track.enabled;
    }
    if (!enabled)
        showPopup(QStringLiteral(
            "사용할수 있는 사운드(마이크) 장치가 없습니다.\n장치 관리자에서 장치를 확인하세요."));
}

void SoftphoneController::showPopup(const QString &message) {
    CommonPopupOptions options;
    options.buttonNum = 1;
    options.isPositive = true;
    ::showPopup(commonPopup(message, options));
}

void SoftphoneController::call(const QString &number) {
    endUnansweredIncoming();
    m_lookup->getAddressList(number);
    if (!m_services.agent)
        return;
    m_micCheck = true;
    // The calling screen answers the press at once; the microphone is checked behind it, and the
    // call's first event finds the screen already there.
    callDirection.set(SoftphoneCallType::send);
    m_dial->setIncomingCallInfoNum(number);
    openCallingPage();
    const quint64 attempt = m_callGeneration;
    m_services.agent->openMicrophone(
        this, [this, number, attempt](marvik::media::MediaStreamPtr stream, const QString &) {
            // Hung up (or cleared) while the microphone was checked: nothing is placed.
            if (attempt != m_callGeneration)
                return;
            m_micCheck = false;
            if (!stream) {
                handleClear(false);
                showPopup(QStringLiteral("사운드(재생/녹음) 장치가 없습니다.\n사운드 장치를 확인하세요."));
                if (m_services.launcher)
                    m_services.launcher->openSoundSettings();
                return;
            }
            checkMedia(stream);
            placeCall(number, stream);
        });
}

void SoftphoneController::placeCall(const QString &number, const marvik::media::MediaStreamPtr &stream) {
    if (!m_services.agent->call(number, stream)) {
        // Not connected: sign in again and try once more a second later. closeListen clears at once,
        // so the outgoing mark below is already in place for the retried call's first event.
        closeListen();
        if (const auto &account = savedAccount())
            initSoftphone(*account);
        // The clean-up dropped the lookup under way; the retried call shows the contact too.
        m_lookup->getAddressList(number);
        afterMs(1000, [this, number, stream] {
            // A retry that fails leaves no call behind: the next call must not count as outgoing.
            if (!m_services.agent->call(number, stream) && !m_currentCall)
                callDirection.set(std::nullopt);
        });
    }
    callDirection.set(SoftphoneCallType::send);
    m_dial->setIncomingCallInfoNum(number);
    m_services.neighbours->clearDialPad();
}

void SoftphoneController::handleAccept() {
    if (!m_services.agent)
        return;
    m_services.agent->openMicrophone(this, [this](marvik::media::MediaStreamPtr stream, const QString &) {
        if (!stream) {
            showPopup(QStringLiteral("마이크 장치가 감지되지 않았습니다."));
            return;
        }
        m_ring->stop();
        checkMedia(stream);
        if (m_currentCall)
            m_services.agent->answer(m_currentCall, stream);
    });
}

void SoftphoneController::hangup() {
    if (m_currentCall && m_services.agent) {
        std::optional<int> status;
        if (elapsed() == QStringLiteral("00:00")) {
            status = callDirection() == SoftphoneCallType::send
                         ? cancelOptions.value(QStringLiteral("status_code"))
                         : declineOptions.value(QStringLiteral("status_code"));
        }
        m_services.agent->hangup(m_currentCall, status);
    }
    handleClear();
}

void SoftphoneController::toggleMic() {
    if (!m_currentCall || !m_services.agent)
        return;
    if (micMuted())
        m_services.agent->unmute(m_currentCall);
    else
        m_services.agent->mute(m_currentCall);
    micMuted.set(!micMuted());
}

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
    stopAgent();
    initSoftphone(Preference::instance().getSoftPhoneAccount());
}

void SoftphoneController::stopAgent() {
    listening.set(false);
    // A start still waiting would register again after this stop.
    if (m_listenStart)
        delete m_listenStart;
    if (m_services.agent) {
        m_services.agent->unregister();
        m_services.agent->removeListener(this);
        m_services.agent->stop();
    }
}
