/*
 * Fills the recipients dialog's rows, at once from a given list or else by asking the server. Each
 * opening takes a new number, and both the queued request and the reply compare the number they
 * started with, so work left from an earlier opening does not touch the rows.
 */
#include "ui/message/reserve_receiver_controller.h"

#include "controller/session_end.h"
#include "core/get.h"
#include "network/api/api_controller.h"

using marvik::data::AddressData;
using marvik::data::ContactMobile;
using marvik::data::ResultReserveReceiver;

ReserveReceiverController *ReserveReceiverController::find() {
    SessionEnd::holdsTeacherData<ReserveReceiverController>();
    return Get::put<ReserveReceiverController>();
}

void ReserveReceiverController::open(const QString &groupId,
                                     const std::optional<QList<ContactMobile>> &receivers,
                                     const QString &sendDate) {
    ++m_opening;
    QList<AddressData> rows;
    if (receivers)
        for (const ContactMobile &receiver : *receivers)
            rows << AddressData{.contactName = receiver.contactName,
                                .contactMobile = receiver.contactMobile,
                                .contactTypeDisplayName = receiver.contactTypeDisplayName};
    // Done before the check on receivers, so the previous opening's rows vanish even while the
    // server is still to be asked.
    receiverRows.update([&rows](QList<AddressData> &shown) { shown = rows; });
    if (receivers)
        return;
    // On the next turn, once the dialog is up, so the busy indicator stands above it.
    const quint64 opening = m_opening;
    QMetaObject::invokeMethod(
        this,
        [this, opening, groupId, sendDate] {
            // If openings 1 and 2 happen in the same turn, the call queued by 1 finds 2 here and
            // sends no request.
            if (opening == m_opening)
                loadData(groupId, sendDate);
        },
        Qt::QueuedConnection);
}

void ReserveReceiverController::loadData(const QString &groupId, const QString &sendDate) {
    // Reads the number without raising it: a direct call belongs to the current opening and leaves
    // its other requests valid.
    const quint64 opening = m_opening;
    Get::put<APIController>()->getReserveReceiver(
        groupId,
        whileAlive(this,
                   [this, opening](const ResultReserveReceiver &reply) {
                       if (opening != m_opening)
                           return;
                       const QList<AddressData> rows = reply.resultData.value_or(QList<AddressData>());
                       receiverRows.update([&rows](QList<AddressData> &shown) { shown = rows; });
                   }),
        sendDate);
}
