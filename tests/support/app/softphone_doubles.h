/*
 * Stands in for the user agent, the server and the neighbouring screens of the calling engine.
 * What the engine asks for is written to logs, lists and counters, and a test plays the other
 * side: it makes a call with newCall(), sends its events with emitState(), and ends server
 * requests with answerUnread() and answerLookup(). A microphone request is answered without the
 * test, on a later turn of the event loop.
 */
#pragma once

// Scripted stand-ins of what the calling engine talks to.

#include "controller/softphone/softphone_controller.h"
#include "core/widgets/page.h"

#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

class FakeStream : public marvik::media::MediaStream {
public:
    explicit FakeStream(QList<marvik::media::AudioTrackInfo> tracks) : m_tracks(std::move(tracks)) {}
    QList<marvik::media::AudioTrackInfo> audioTracks() const override { return m_tracks; }

    // One enabled audio track; or one disabled; or none.
    static marvik::media::MediaStreamPtr withAudio() {
        return std::make_shared<FakeStream>(
            QList<marvik::media::AudioTrackInfo>{{QStringLiteral("a0"), true}});
    }
    static marvik::media::MediaStreamPtr disabled() {
        return std::make_shared<FakeStream>(
            QList<marvik::media::AudioTrackInfo>{{QStringLiteral("a0"), false}});
    }
    static marvik::media::MediaStreamPtr empty() {
        return std::make_shared<FakeStream>(QList<marvik::media::AudioTrackInfo>{});
    }

private:
    QList<marvik::media::AudioTrackInfo> m_tracks;
};

// outgoing is set at creation and confirmed by emitState(); hangup() reads both to work out what
// would be sent.
class ScriptedCall : public SoftphoneCall {
    Q_OBJECT
public:
    ScriptedCall(QString user, SoftphoneControl control, bool outgoing, QObject *parent)
        : SoftphoneCall(parent), user(std::move(user)), controlHeader(control), outgoing(outgoing) {}
    QString remoteUser() const override { return user; }
    SoftphoneControl control() const override { return controlHeader; }

    QString user;
    SoftphoneControl controlHeader;
    bool outgoing;
    bool confirmed = false;
};

// Records every operation in order; the test emits the events.
class ScriptedUserAgent : public SoftphoneUserAgent {
    Q_OBJECT
public:
    void start(const SoftphoneAgentSettings &s) override {
        // Nothing connects or registers here; the test sends the registration with
        // emitRegistration().
        log << QStringLiteral("start");
        settings = s;
    }
    void stop() override { log << QStringLiteral("stop"); }
    void unregister() override { log << QStringLiteral("unregister"); }
    bool isConnected() const override { return connected; }
    bool call(const QString &target, marvik::media::MediaStreamPtr stream) override {
        log << QStringLiteral("call ") + target;
        lastStream = stream;
        // Answers are used up in order: with {false} the first call fails and the second succeeds.
        return callAnswers.isEmpty() ? true : callAnswers.takeFirst();
    }
    void answer(SoftphoneCall *call, marvik::media::MediaStreamPtr stream) override {
        log << QStringLiteral("answer ") + call->remoteUser();
        lastStream = stream;
    }
    // Kept out of log, so preparing an answer does not change the order a test compares there.
    void prepareAnswer(SoftphoneCall *call) override { prepared << call->remoteUser(); }
    // The SIP outcome follows the library's rule: a confirmed call always ends with BYE.
    void hangup(SoftphoneCall *call, std::optional<int> status) override {
        // The cast is unchecked, so the call must be a ScriptedCall, as newCall() makes.
        auto *scripted = static_cast<ScriptedCall *>(call);
        // An unconfirmed incoming call ended with 486 gives "486", and without a status "480"; an
        // unconfirmed outgoing one with 486 gives "CANCEL cause=486". A confirmed call gives "BYE"
        // whatever the status.
        QString sent;
        if (scripted->confirmed)
            sent = QStringLiteral("BYE");
        else if (scripted->outgoing)
            sent = status ? QStringLiteral("CANCEL cause=%1").arg(*status) : QStringLiteral("CANCEL");
        else
            sent = QString::number(status.value_or(480));
        log << QStringLiteral("hangup %1 -> %2")
                   .arg(status ? QString::number(*status) : QStringLiteral("none"), sent);
    }
    void mute(SoftphoneCall *) override { log << QStringLiteral("mute"); }
    void unmute(SoftphoneCall *) override { log << QStringLiteral("unmute"); }
    void openMicrophone(QObject *context, MicrophoneResult done) override {
        log << QStringLiteral("openMicrophone");
        // Taken now, so changing microphone before the reply does not change it.
        const marvik::media::MediaStreamPtr stream = microphone;
        // The reply comes after this function has returned, and not at all if context is destroyed
        // first. A null stream comes with an error text.
        QTimer::singleShot(0, context, [done, stream] {
            done(stream, stream ? QString() : QStringLiteral("no microphone"));
        });
    }

    void prepareMedia() override { ++mediaPrepared; }

    ScriptedCall *newCall(const QString &user, SoftphoneControl control = SoftphoneControl::None,
                          bool outgoing = false) {
        // The agent is the parent, so a call not deleted earlier goes with it.
        return new ScriptedCall(user, control, outgoing, this);
    }
    void emitState(SoftphoneCall *call, SoftphoneCallEventKind kind,
                   SoftphoneOriginator originator = SoftphoneOriginator::Local,
                   marvik::media::MediaStreamPtr stream = {}) {
        // Marked before the engine is told, so a hang-up made while it handles the event is
        // already logged as BYE.
        if (kind == SoftphoneCallEventKind::Confirmed)
            static_cast<ScriptedCall *>(call)->confirmed = true;
        notifyCallState(call, {kind, originator, std::move(stream)});
    }
    void emitRegistration(SoftphoneRegistrationState state) { notifyRegistration(state); }
    void emitMessage(const SoftphoneNewMessage &message) { notifyNewMessage(message); }

    QStringList log;
    QStringList prepared; // the callers of the calls whose answers were prepared, in order
    int mediaPrepared = 0;
    std::optional<SoftphoneAgentSettings> settings;
    QList<bool> callAnswers; // successive answers of call(); true when none are left
    bool connected = true;
    marvik::media::MediaStreamPtr microphone = FakeStream::withAudio();
    marvik::media::MediaStreamPtr lastStream;
};

class RecordingServer : public SoftphoneServer {
public:
    struct Lookup {
        QString number;
        // Null once the asker is destroyed, which is how answerLookup() knows not to call done.
        QPointer<QObject> context;
        ContactResult done;
    };
    void callCheckWebRTC(const QString &number, QObject *context, ContactResult done) override {
        lookups.append({number, context, std::move(done)});
    }
    void sendLog(const QString &token, const QString &userId, const QString &message) override {
        logs.append({token, userId, message});
    }
    void getUnreadCount(QObject *context, UnreadEnded ended) override {
        ++unreadRequests;
        unreadAsks.append({context, std::move(ended)});
    }
    void reloadMessageList() override { ++listReloads; }
    // Ends the oldest open unread-count request: with the count, or failed (none).
    void answerUnread(std::optional<qint64> count) {
        // There must be an open request, as takeFirst() needs a non-empty list. One whose context
        // is gone is dropped without a call, so the next answer goes to the next request.
        const UnreadAsk ask = unreadAsks.takeFirst();
        if (ask.context)
            ask.ended(count);
    }
    // Answers the oldest open lookup.
    void answerLookup(const std::optional<marvik::data::ContactMobile> &contact) {
        // Taken off the list before done runs, so a new lookup made by the callback is added
        // behind the ones still open.
        const Lookup lookup = lookups.takeFirst();
        if (lookup.context)
            lookup.done(contact);
    }

    struct UnreadAsk {
        QPointer<QObject> context;
        UnreadEnded ended;
    };
    QList<Lookup> lookups;
    QList<QStringList> logs; // token, user id, text
    int unreadRequests = 0;
    QList<UnreadAsk> unreadAsks;
    int listReloads = 0;
};

class RecordingNeighbours : public SoftphoneNeighbours {
public:
    // The list belongs to the caller and must outlive this object.
    explicit RecordingNeighbours(QStringList *log) : m_log(log) {}
    void clearDialPad() override { *m_log << QStringLiteral("clearDialPad"); }
    void reloadCallHistory() override { *m_log << QStringLiteral("reloadCallHistory"); }
    void resetIntro() override { *m_log << QStringLiteral("resetIntro"); }
    // The PC options stay out of the engine's own suites: the minutes are the test's.
    int standbyMinutes() override { return standby; }
    int standby = 15;

private:
    QStringList *m_log;
};
