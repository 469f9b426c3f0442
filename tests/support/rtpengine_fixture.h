#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// An rtpengine on 127.0.0.1 for tests, as the media gateway behind Kamailio: userspace forwarding
// only (no kernel module), its ng control port on UDP, media on a private port range, in the
// foreground, logging to a file of its own.
//
//   RtpengineFixture rtpengine;
//   QVERIFY2(rtpengine.start(), qPrintable(rtpengine.error()));
//   kamailio.useGateway(rtpengine.ngPort());
class RtpengineFixture {
public:
    // One side of a call as rtpengine sees it: the packets it received from that side so far.
    struct Leg {
        QString tag;      // the side's SIP tag
        QString protocol; // "UDP/TLS/RTP/SAVPF" toward a WebRTC client, "RTP/AVP" toward a phone
        qint64 packets = 0;
    };

    RtpengineFixture();
    ~RtpengineFixture();

    // True when the rtpengine binary is installed.
    static bool available();

    bool start();
    void stop();
    bool isRunning() const;

    QString error() const { return m_error; }
    int ngPort() const { return m_ngPort; }
    // Everything rtpengine logged so far but the queries' receipts, which the counters' polling
    // would bury the rest under.
    QString log() const;

    // One command of the ng protocol (in its JSON form) and rtpengine's reply; empty when no
    // reply came within the time.
    QJsonObject command(const QJsonObject &request, int timeoutMs = 3000) const;
    // The sides of the call with that Call-ID; empty when rtpengine does not know it.
    QList<Leg> legs(const QString &callId) const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_ngPort = 0;
    QString m_error;
};
