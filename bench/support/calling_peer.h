#pragma once

#include <QMap>
#include <QProcess>
#include <QString>

class KamailioFixture;

// A second calling engine in a process of its own, registered at Kamailio as callingPeerNumber:
// a bench starts itself again with MARVIK_CALLING_PEER set, and its main hands over to
// runCallingPeer. Commands on its stdin: "call <number>", "hangup" and "quit".
inline const QString callingPeerNumber = QStringLiteral("07070001002");
inline const QString callingPeerPassword = QStringLiteral("pwB");

bool isCallingPeer();
int runCallingPeer(int argc, char **argv);

class CallingPeer {
public:
    bool start(const KamailioFixture &kamailio);
    void tell(const QString &command);
    // The last reported "depth", "registered" or "connected" (navigator depth, 0/1, 0/1).
    QString value(const QString &key);
    void stop();

private:
    QProcess m_process;
    QMap<QString, QString> m_state;
};
