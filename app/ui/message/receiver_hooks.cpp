#include "ui/message/receiver_hooks.h"

#include "core/navigator.h"
#include "ui/dialog/dialog_reserve_receiver.h"
#include "ui/message/message_services.h"
#include "ui/message/select_receiver.h"
#include "util/navigation_service.h"

using marvik::data::ContactMobile;

void installReceiverHooks(MessageServices &hooks) {
    hooks.openSelectReceiver = [](const QVariantMap &arguments) {
        if (Navigator *navigator = NavigationService::instance().navigatorKey())
            navigator->push(new SelectReceiver(arguments));
    };
    hooks.showReserveReceiver = [](const QVariantMap &arguments) {
        const QVariant receivers = arguments.value(QStringLiteral("receivers"));
        showReserveReceiver(arguments.value(QStringLiteral("groupId")).toString(),
                            receivers.isValid() ? std::optional(receivers.value<QList<ContactMobile>>())
                                                : std::nullopt,
                            arguments.value(QStringLiteral("sendDate")).toString(),
                            arguments.value(QStringLiteral("title")).toString());
    };
}
