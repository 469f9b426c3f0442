/*
 * Plays both ends of a call's media without a network: the engine makes sessions, and a session
 * reports its SDP and its remote stream through signals. An outgoing call goes through
 * createOffer() and then setRemoteAnswer(). An incoming one uses createAnswer(), or
 * prepareAnswer() followed by sendPreparedAnswer(). Tests steer failures through flags, or by
 * putting the word "unusable" in the SDP.
 */
#pragma once

#include "sip/session/media_session.h"

#include <QPointer>
#include <QTimer>

// The media double of the SIP tests: fixed SDP, streams with one enabled track,
// every callback queued like the real engine's.
class FakeStream : public marvik::media::MediaStream {
public:
    QList<marvik::media::AudioTrackInfo> audioTracks() const override {
        return {{QStringLiteral("a0"), true}};
    }
};

class FakeMediaSession : public marvik::media::MediaSession {
    Q_OBJECT
public:
    // The offer and the answer differ only in their o= line, which is enough for a test to tell
    // them apart.
    static inline const QString kOffer = QStringLiteral("v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\n"
                                                        "m=audio 9 UDP/TLS/RTP/SAVPF 111\r\na=sendrecv\r\n");
    // answerOffer() rewrites the a=sendrecv line of this text, so that line has to stay.
    static inline const QString kAnswer = QStringLiteral("v=0\r\no=- 2 1 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\n"
                                                         "m=audio 9 UDP/TLS/RTP/SAVPF 111\r\na=sendrecv\r\n");

    void createOffer() override {
        if (!holdOffer)
            ready(kOffer);
    }
    // A held offer: ICE still gathering until this.
    void releaseOffer() { ready(kOffer); }
    void createAnswer(const QString &remoteOffer) override {
        remote = remoteOffer;
        ready(kAnswer);
        // Queued after the description, so localDescriptionReady comes before remoteStreamAdded.
        QTimer::singleShot(0, this, [this] { addRemote(); });
    }
    // Adds no remote stream yet; that waits for sendPreparedAnswer().
    void prepareAnswer(const QString &remoteOffer) override {
        remote = remoteOffer;
        prepared = true;
        if (failPreparing)
            QTimer::singleShot(0, this, [this] { Q_EMIT failed(QStringLiteral("no ICE agent")); });
        else
            ready(kAnswer);
    }
    void sendPreparedAnswer(marvik::media::MediaStreamPtr stream) override {
        microphone = stream;
        sent = true;
        QTimer::singleShot(0, this, [this] { addRemote(); });
    }
    void setRemoteAnswer(const QString &remoteAnswer) override {
        remote = remoteAnswer;
        // The text is examined when the timer fires, so the caller gets the failure or the stream
        // as a signal after this call has returned.
        QTimer::singleShot(0, this, [this] {
            if (remote.contains(QStringLiteral("unusable")))
                Q_EMIT failed(QStringLiteral("bad answer"));
            else
                addRemote();
        });
    }
    QString localDescription() const override { return local; }
    // Answers a new offer with kAnswer, its direction mirrored; "unusable" in it is refused.
    marvik::media::Reanswer answerOffer(const QString &offer) override {
        // Refused offers are recorded too, but they leave the local description as it was.
        reoffers << offer;
        if (offer.contains(QStringLiteral("unusable")))
            return {{}, QStringLiteral("no codec")};
        QString direction = QStringLiteral("sendrecv");
        // An offer with a=sendonly is answered with a=recvonly, and the result is returned at once
        // without a signal.
        if (offer.contains(QStringLiteral("a=sendonly")))
            direction = QStringLiteral("recvonly");
        else if (offer.contains(QStringLiteral("a=inactive")))
            direction = QStringLiteral("inactive");
        local = QString(kAnswer).replace(QStringLiteral("a=sendrecv"), QStringLiteral("a=") + direction);
        return {local, {}};
    }
    void setMuted(bool m) override { muted = m; }
    bool isMuted() const override { return muted; }
    marvik::media::MediaStreamPtr localStream() const override { return microphone; }
    marvik::media::MediaStreamPtr remoteStream() const override { return remoteStreamPtr; }
    void close() override { closed = true; }
    // The connection to the peer is lost (every ICE pair failed).
    void loseConnection() { Q_EMIT failed(QStringLiteral("no media connection with the peer")); }

    QString local;
    QString remote;
    QStringList reoffers;
    bool muted = false;
    bool closed = false;
    bool prepared = false; // the answer was prepared while ringing
    bool sent = false;     // and then sent with the microphone
    bool failPreparing = false;
    bool holdOffer = false;
    marvik::media::MediaStreamPtr microphone;
    marvik::media::MediaStreamPtr remoteStreamPtr;

private:
    void ready(const QString &sdp) {
        QTimer::singleShot(0, this, [this, sdp] {
            // Set just before the signal, so localDescription() keeps its earlier value until the
            // queued call runs.
            local = sdp;
            Q_EMIT localDescriptionReady(sdp);
        });
    }
    void addRemote() {
        // Checked when the queued call runs, because close() may have come in between. A session
        // adds its remote stream at most once.
        if (closed || remoteStreamPtr)
            return;
        remoteStreamPtr = std::make_shared<FakeStream>();
        Q_EMIT remoteStreamAdded();
    }
};

class FakeMediaEngine : public marvik::media::MediaEngine {
public:
    bool canAnswer(const QString &offer) const override {
        return !offer.contains(QStringLiteral("unusable"));
    }
    void openMicrophone(QObject *context, MicrophoneResult done) override {
        QTimer::singleShot(0, context, [done] { done(std::make_shared<FakeStream>(), {}); });
    }
    std::unique_ptr<marvik::media::MediaSession>
    createSession(marvik::media::MediaStreamPtr microphone,
                  const marvik::media::MediaConfig &config) override {
        auto s = std::make_unique<FakeMediaSession>();
        s->microphone = microphone;
        // The flags are copied when the session is made; changing them on the engine later does
        // not affect existing sessions.
        s->failPreparing = failPreparing;
        s->holdOffer = holdOffers;
        lastConfig = config;
        // The caller owns the session. The list only watches it, and its entry turns null once the
        // session is destroyed.
        sessions << s.get();
        return s;
    }
    QList<QPointer<FakeMediaSession>> sessions;
    marvik::media::MediaConfig lastConfig;
    bool failPreparing = false; // the sessions made fail to prepare an answer
    bool holdOffers = false;    // the sessions made keep their offer until releaseOffer()
};
