#pragma once

#include "controller/softphone/softphone_call_type.h"
#include "controller/softphone/softphone_services.h"
#include "core/clock.h"
#include "core/controller.h"
#include "core/rx.h"
#include "network/data/softphone.h"
#include "platform/method_channel.h"

#include <QMap>
#include <QPointer>
#include <QString>

#include <optional>

class CallerLookup;
class DialController;
class IncomingRing;
class NewMessageNotices;
class StandbyWatch;
class QWidget;

// The SIP account record as the engine reads it: "softphone_number", "softphone_password",
// "wss_url", "sip_uri" (and "uuid", not read). A missing key is a missing value.
using SoftphoneAccount = QMap<QString, QString>;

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
    void handleSignIn();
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
    // The new-message notice (with the unread count when one was read) and where its click leads.
    void showWithSmallImage(std::optional<qint64> unread = std::nullopt);
    static marvik::platform::DesktopNotice newMessageNotice(std::optional<qint64> unread = std::nullopt);
    static constexpr qint64 noticeClickDelayMs = 1000;

    // Calls.
    void call(const QString &number);
    void handleAccept();
    void hangup();
    void toggleMic();

    // Agent events.
    void callStateChanged(SoftphoneCall *call, const SoftphoneCallState &state) override;
    void registrationStateChanged(SoftphoneRegistrationState state) override;
    void onNewMessage(const SoftphoneNewMessage &message) override;

    // The sign-in reply's SIP account in map form: only the values it holds.
    static SoftphoneAccount accountFromRecord(const marvik::data::Softphone &record);
    // The account of the last set-up with a number (process-wide).
    static const std::optional<SoftphoneAccount> &savedAccount();
    static QString messageSoundUrl();
    // The agent settings handleSignIn starts with, and its log line (never the password).
    SoftphoneAgentSettings agentSettings() const;
    static QString signInLogText(const SoftphoneAgentSettings &settings);

    // Registers the stored SIP account anew: stops listening and starts again with it. Pages stay
    // while no call is up; a call is ended and its screens close.
    void reRegister();

    SoftphoneUserAgent *agent() const { return m_services.agent.get(); }
    SoftphoneCall *currentCall() const { return m_currentCall; }
    bool hasCallClock() const { return m_callClock != nullptr; }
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
    int currentTab = 2;
    Rx<QString> elapsed{QStringLiteral("00:00")};
    QMap<QString, QString> wsExtraHeaders;
    QMap<QString, int> cancelOptions;
    QMap<QString, int> declineOptions;
    Rx<QString> remoteNumber;
    Rx<QString> callerPictureUrl;
    Rx<qint64> callerContactSeq{0};
    Rx<QString> callerGroupSectionName;
    Rx<QString> callerName;
    Rx<QString> callerNickname;

Q_SIGNALS:
    // For the new-message notices: each MESSAGE the agent reports while the engine listens.
    void newMessageArrived(const SoftphoneNewMessage &message);
    // A click on a new-message notice, with its payload.
    void noticeClicked(const QVariantMap &payload);

private:
    void startTimer();
    void refreshCalllist();
    void handleStreams(const SoftphoneCallState &state);
    void checkMedia(const marvik::media::MediaStreamPtr &stream);
    void callUIlogout();
    void showPopup(const QString &message);
    void placeCall(const QString &number, const marvik::media::MediaStreamPtr &stream);
    void openCallingPage();
    void afterMs(qint64 ms, std::function<void()> fire);
    void stopAgent();
    // One call at a time: events of a call beside the current one never touch the current call.
    bool isOtherCall(SoftphoneCall *call) const;
    void otherCallEvent(SoftphoneCall *call, const SoftphoneCallState &state);
    void setAside(SoftphoneCall *call, int statusCode);
    void endUnansweredIncoming();
    void noticeClick(const QVariantMap &payload);
    // The notice and the message sound for the messages that came (NewMessageNotices decides when).
    void announceMessages(std::optional<qint64> unread);

    SoftphoneServices m_services;
    DialController *m_dial = nullptr;
    QPointer<SoftphoneCall> m_currentCall;
    QPointer<ClockTimer> m_callClock;
    QPointer<ClockTimer> m_listenStart;
    qint64 m_clockTicks = 0;
    // Counts the calls the engine cleared: a microphone opened for an earlier call places nothing.
    quint64 m_callGeneration = 0;
    // Calls the engine refused or ended by itself; their later events are theirs alone.
    QList<QPointer<SoftphoneCall>> m_setAside;
    // The microphone is being opened for an outgoing call.
    bool m_micCheck = false;
    marvik::platform::AudioPlayer *m_ringPlayer = nullptr;
    marvik::platform::AudioPlayer *m_messagePlayer = nullptr;
    NewMessageNotices *m_newMessages = nullptr;
    CallerLookup *m_lookup = nullptr;
    IncomingRing *m_ring = nullptr;
    StandbyWatch *m_standby = nullptr;
    QPointer<QWidget> m_callingPage;
};
