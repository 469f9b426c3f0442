#pragma once

#include "core/rx.h"

#include <QObject>
#include <QString>

class DialController;
class SoftphoneServer;

// The caller lookup of a call: the contact the service holds for the number fills the caller
// values the call screens show. The values are the engine's; the lookup alone writes them.
class CallerLookup : public QObject {
    Q_OBJECT
public:
    struct Values {
        Rx<qint64> &contactSeq;
        Rx<QString> &groupSectionName;
        Rx<QString> &name;
        Rx<QString> &nickname;
    };
    // server may be null: then nothing is asked and the values stay empty.
    CallerLookup(SoftphoneServer *server, DialController *dial, Values values, QObject *parent = nullptr);

    void getAddressList(const QString &number);
    // The call is over: its values are emptied and an answer still under way is dropped.
    void clear();

private:
    SoftphoneServer *m_server;
    DialController *m_dial;
    Values m_values;
    // Counts the calls cleared: a late answer for an earlier call is dropped.
    quint64 m_generation = 0;
};
