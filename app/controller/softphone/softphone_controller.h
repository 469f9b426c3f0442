#pragma once

#include "controller/softphone/softphone_call_type.h"
#include "controller/softphone/softphone_services.h"
#include "controller/softphone/softphone_sign_in.h"
#include "core/controller.h"
#include "core/rx.h"

#include <QMap>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class CallClock;
class CallMicrophone;
class CallScreenOpener;
class CallerLookup;
class DialController;
class HostRequests;
class IncomingRing;
class NewMessageNotices;
class SetAsideCalls;
class StandbyWatch;
namespace marvik::platform {
struct MethodCall;
class MethodResult;
} // namespace marvik::platform

// The calling engine: the teacher's SIP account, the one user agent of the process (whose only
// listener it is), the call state machine, and the call screens it opens (through ScreenHooks).
class SoftphoneController : public Controller, public SoftphoneAgentListener {
    Q_OBJECT
public:
    SoftphoneController();
    explicit SoftphoneController(SoftphoneServices services);
    ~SoftphoneController() override;

    // Account and listening.
    void initSoftphone(const SoftphoneAccount &account);
    void initSoftphoneFromStore();
    void startListen();
    void closeListen();
    // closePages false keeps every page (nothing of a call is open).
    void handleClear(bool isPopup = true, bool closePages = true);
    void windowPopUPNoti();
    void onClose() override;

    // Starts the idle standby check (StandbyWatch) and takes the host channel's calls.
    void onReady() override;
    // The application's side of "diviradivAzaraza": "SetCalling" is accepted and ignored.
    static void methodHandler(const marvik::platform::MethodCall &call,
                              std::unique_ptr<marvik::platform::MethodResult> result);

    // Calls.
    void call(const QString &number);
    void handleAccept();
    void hangup();
    void toggleMic();

    // Agent events.
    void callStateChanged(SoftphoneCall *call, const SoftphoneCallState &state) override;
    void registrationStateChanged(SoftphoneRegistrationState state) override;
    void onNewMessage(const SoftphoneNewMessage &message) override;

    // Registers the stored SIP account anew: stops listening and starts again with it. Pages stay
    // while no call is up; a call is ended and its screens close.
    void reRegister();

    SoftphoneUserAgent *agent() const { return m_services.agent.get(); }
    SoftphoneCall *currentCall() const { return m_currentCall; }
    bool hasCallClock() const;
    marvik::platform::AudioPlayer *ringPlayer() const { return m_ringPlayer; }
    marvik::platform::AudioPlayer *messagePlayer() const { return m_messagePlayer; }
    marvik::platform::DesktopNotifier *toastNotifier() const { return m_services.notifier.get(); }
    NewMessageNotices *newMessages() const { return m_newMessages; }

    Rx<bool> registered{false};
    Rx<bool> listening{false};
    Rx<QString> sipNumber;
    Rx<QString> sipPassword;
    Rx<QString> wssUrl;
    Rx<QString> sipDomain;
    Rx<std::optional<SoftphoneCallType>> callDirection;
    Rx<bool> micMuted{false};
    Rx<bool> callConnected{false};
    // The home screen's current tab; a new session starts on the dial pad.
    static constexpr int keypadTab = 2;
    int currentTab = keypadTab;
    Rx<QString> elapsed{QStringLiteral("00:00")};
    QMap<QString, QString> wsExtraHeaders;
    QMap<QString, int> cancelOptions{{QStringLiteral("status_code"), 200}};
    QMap<QString, int> declineOptions{{QStringLiteral("status_code"), 603}};
    Rx<QString> remoteNumber;
    Rx<QString> callerPictureUrl;
    Rx<qint64> callerContactSeq{0};
    Rx<QString> callerGroupSectionName;
    Rx<QString> callerName;
    Rx<QString> callerNickname;

Q_SIGNALS:
    // For the new-message notices: each MESSAGE the agent reports while the engine listens.
    void newMessageArrived(const SoftphoneNewMessage &message);

private:
    void startTimer();
    void refreshCalllist();
    void callUIlogout();
    void showPopup(const QString &message);
    void placeCall(const QString &number, const marvik::media::MediaStreamPtr &stream);
    void stopAgent();
    // One call at a time: events of a call beside the current one never touch the current call.
    bool isOtherCall(SoftphoneCall *call) const;
    void endUnansweredIncoming();

    SoftphoneServices m_services;
    DialController *m_dial = nullptr;
    QPointer<SoftphoneCall> m_currentCall;
    CallClock *m_callClock = nullptr;
    SoftphoneSignIn *m_signIn = nullptr;
    SetAsideCalls *m_setAside = nullptr;
    CallMicrophone *m_microphone = nullptr;
    HostRequests *m_host = nullptr;
    marvik::platform::AudioPlayer *m_ringPlayer = nullptr;
    marvik::platform::AudioPlayer *m_messagePlayer = nullptr;
    NewMessageNotices *m_newMessages = nullptr;
    CallerLookup *m_lookup = nullptr;
    IncomingRing *m_ring = nullptr;
    StandbyWatch *m_standby = nullptr;
    CallScreenOpener *m_screens = nullptr;
};
