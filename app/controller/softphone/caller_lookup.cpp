/*
 * Asks the server who a number belongs to and writes the answer into the four shared values. Each
 * request carries the generation it was made in and clear() raises it, so clear() between calls is
 * what tells their answers apart.
 */
#include "controller/softphone/caller_lookup.h"

#include "controller/softphone/dial_controller.h"
#include "controller/softphone/softphone_server.h"

CallerLookup::CallerLookup(SoftphoneServer *server, DialController *dial, Values values, QObject *parent)
    : QObject(parent), m_server(server), m_dial(dial), m_values(values) {}

void CallerLookup::getAddressList(const QString &number) {
    // The dial name is emptied even when there is no server to ask.
    m_dial->setIncomingCallInfoName();
    if (!m_server)
        return;
    const quint64 generation = m_generation;
    m_server->callCheckWebRTC(
        number, this, [this, generation](const std::optional<marvik::data::ContactMobile> &contact) {
            if (!contact || generation != m_generation)
                return;
            // Fields the contact lacks become empty strings, so nothing of an earlier lookup
            // remains.
            m_values.contactSeq.set(contact->contactSeq);
            m_values.groupSectionName.set(contact->groupSectionName.value_or(QString()));
            m_values.name.set(contact->contactName.value_or(QString()));
            m_values.nickname.set(contact->contactNickname.value_or(QString()));
        });
}

void CallerLookup::clear() {
    ++m_generation;
    m_values.contactSeq.set(0);
    m_values.groupSectionName.set(QString());
    m_values.name.set(QString());
    m_values.nickname.set(QString());
}
