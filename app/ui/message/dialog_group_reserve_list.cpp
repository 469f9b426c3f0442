/*
 * Ties a chooser sheet to a fresh GroupReserveListPopupController. Rows are filled from the
 * controller's groups and filled again when these change; a tap selects by index, and the sheet's
 * confirmation asks the controller to confirm, handing it a callback that closes the sheet. The
 * callbacks hold QPointers, because either the sheet or the controller may be gone by the time
 * they run.
 */
#include "ui/message/dialog_group_reserve_list.h"

#include "core/get.h"
#include "ui/address/dialog_group_list.h"
#include "ui/dialog/common_popup.h"
#include "ui/dialog/popup_sheet.h"
#include "ui/message/group_reserve_list_popup_controller.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVBoxLayout>

using marvik::data::GroupData;

QWidget *groupReserveListPopup() {
    // An earlier popup's controller is dropped first, so that put registers a new one.
    Get::remove<GroupReserveListPopupController>();
    GroupReserveListPopupController *controller =
        Get::put<GroupReserveListPopupController>(std::make_unique<GroupReserveListPopupController>());
    const QPointer<GroupReserveListPopupController> held(controller);
    QVBoxLayout *rows = nullptr;
    PopupSheet *sheet = PopupSheets::chooser(
        QStringLiteral("그룹선택"), 300, rows,
        [held](QWidget *self) {
            const QPointer<QWidget> shown(self);
            if (held)
                held->confirm([shown] {
                    if (shown)
                        PopupSheets::closeOwn(shown);
                });
        },
        PopupSheet::Shape::Side);
    sheet->setObjectName(QStringLiteral("groupReserveListPopup"));
    // Guarded by this sheet's own controller: once that is gone nothing is removed, so the one of
    // a later popup stays registered.
    QObject::connect(sheet, &QObject::destroyed, [held] {
        if (held)
            Get::removeInstance(typeid(GroupReserveListPopupController), held);
    });
    const auto fill = [rows, held](const QList<GroupData> &groups) {
        PopupSheets::refillRows(rows, groups.size(), [&groups, held](qsizetype i) {
            return itemGroupPopupList(groups[i], [held, i] {
                // Deferred: the tap rebuilds the rows, this one with them.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [held, i] {
                        if (held)
                            held->select(i);
                    },
                    Qt::QueuedConnection);
            });
        });
    };
    // The listener handles later changes; the groups already there are shown now.
    fill(controller->groups());
    controller->groups.listen(sheet, fill);
    return sheet;
}

void showGroupReserveListPopup() {
    showSidePopup(groupReserveListPopup());
}
