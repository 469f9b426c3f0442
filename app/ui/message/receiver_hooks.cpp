/*
 * Connects two hooks to the receiver selection and the recipients dialog, so callers of the hooks
 * need not include either. The dialog's hook unpacks its map into typed arguments.
 */
#include "ui/message/receiver_hooks.h"

#include "ui/message/dialog_reserve_receiver.h"
#include "ui/message/message_services.h"
#include "ui/message/select_receiver.h"

using marvik::data::ContactMobile;

void installReceiverHooks(MessageServices &hooks) {
    hooks.openSelectReceiver = SelectReceiver::open;
    hooks.showReserveReceiver = [](const QVariantMap &arguments) {
        // A missing key becomes nullopt, while an empty list that was passed stays a list.
        const QVariant receivers = arguments.value(QStringLiteral("receivers"));
        showReserveReceiver(arguments.value(QStringLiteral("groupId")).toString(),
                            receivers.isValid() ? std::optional(receivers.value<QList<ContactMobile>>())
                                                : std::nullopt,
                            arguments.value(QStringLiteral("sendDate")).toString(),
                            arguments.value(QStringLiteral("title")).toString());
    };
}
