#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A desk phone on 127.0.0.1 for tests, played by SIPp over UDP: one call from one of the
// scenarios in tests/support/sipp/, with a 440 Hz tone as its voice (PCMU, or PCMA after it
// switched), every SIP message it sent and received kept for its log.
//
//   SippPhone phone;
//   QVERIFY2(phone.answer(), qPrintable(phone.error())); // waits on phone.sipPort()
//   kamailio.routeToPhone("3100", phone.sipPort());
//   ... a call to 3100, hung up ...
//   QVERIFY2(phone.waitForEnd(10000) && phone.succeeded(), qPrintable(phone.log()));
class SippPhone {
public:
    // What a calling phone does next, when the test tells it. Each step at most once a call,
    // in this order.
    enum class Step {
        Hold,     // re-INVITE with a=sendonly; it goes on talking
        Resume,   // re-INVITE with a=sendrecv
        OnlyPcma, // re-INVITE offering PCMA alone; once answered it talks in PCMA
        HangUp,   // BYE
    };

    SippPhone();
    ~SippPhone();

    // True when SIPp is installed.
    static bool available();

    // Answers one call on sipPort() with PCMU and talks until the caller hangs up; a re-INVITE
    // gets the same media again, an UPDATE 200.
    bool answer();
    // Calls user through the proxy on 127.0.0.1:proxyPort offering PCMU and PCMA, talks in PCMU
    // once answered, then waits for the test's steps (tell()).
    bool call(const QString &user, int proxyPort);
    // Calls user through the proxy offering G.729 alone; it succeeds when the call is refused
    // with 488 and nothing rang first.
    bool offerOnlyG729(const QString &user, int proxyPort);
    // While a call() is up: the phone's next step.
    bool tell(Step step);

    int sipPort() const { return m_sipPort; }
    // The Call-ID of the phone's own call (call(), offerOnlyG729()).
    QString callId() const { return m_callId; }
    // Whether the scenario ended (run to its end, failed, or stopped) within the time; the event
    // loop runs meanwhile.
    bool waitForEnd(int timeoutMs);
    // The scenario ran to its end with every message as it expected.
    bool succeeded() const;
    void stop();

    QString error() const { return m_error; }
    // SIPp's output, its errors and every SIP message it sent and received.
    QString log() const;

private:
    bool run(const QString &scenario, const QStringList &arguments);
    QStringList callArguments(const QString &user, int proxyPort);
    bool writeTones();

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_sipPort = 0;
    QString m_callId;
    int m_told = 0; // INFOs sent, for their CSeq
    QString m_error;
};
