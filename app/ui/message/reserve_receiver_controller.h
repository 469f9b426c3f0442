#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/address_data.h"
#include "network/data/contact_mobile.h"

#include <optional>

// The rows of the recipients dialog. Registered by the dialog and kept when it closes; every
// opening empties the rows and fills them for itself, and a reply asked for by an earlier opening
// is dropped.
class ReserveReceiverController : public Controller {
    Q_OBJECT
public:
    // Register-or-find.
    static ReserveReceiverController *find();

    // A new opening: the given receivers, or, without them, what the server lists for the group
    // id and send date (asked on the next turn of the event loop).
    void open(const QString &groupId, const std::optional<QList<marvik::data::ContactMobile>> &receivers,
              const QString &sendDate);
    // The server's recipients of a stored message; none when the reply has none.
    void loadData(const QString &groupId, const QString &sendDate);

    Rx<QList<marvik::data::AddressData>> receiverRows;

private:
    quint64 m_opening = 0;
};
