/*
 * Sends the trimmed group name to the server and, on success, refreshes the address book and
 * reports the new group in a one-button dialog.
 */
#include "ui/address/group/group_add_controller.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "ui/address/address_book_refresh.h"
#include "ui/dialog/close_actions.h"
#include "ui/dialog/common_popup.h"
#include "util/widgets/util.h"

#include <QPointer>

using marvik::data::ResultCommon;

void GroupAddController::groupAdd() {
    // "  A " is sent as "A", and a name of spaces alone counts as empty.
    const QString name = groupNameField().trimmed();
    if (name.isEmpty()) {
        Util::showToast(QStringLiteral("그룹명을 입력해주세요."));
        return;
    }
    const QPointer<GroupAddController> self(this);
    // name is captured as the fallback for the dialog text in case the controller is gone when the
    // reply arrives. The refresh and the dialog do not depend on the controller.
    Get::put<APIController>()->groupAdd(name, [self, name](const ResultCommon &) {
        refreshAddressBook();
        CommonPopupOptions options;
        options.buttonNum = 1;
        options.onConfirmClick = [] { closePage(); };
        // The field as it is now: the name may have been edited while the request ran.
        showPopup(commonPopup(addedText(self ? self->groupNameField().trimmed() : name), options));
    });
}
