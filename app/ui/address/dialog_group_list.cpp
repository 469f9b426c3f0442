/*
 * Builds the group chooser sheet and its rows on top of GroupListPopupController. Opening it calls
 * init(), which clears the list and requests the groups, so the sheet starts empty and fills
 * through the listener when the reply arrives. Taps go back to the controller by row index, and
 * "완료" leaves it to confirm() whether the sheet closes.
 */
#include "ui/address/dialog_group_list.h"

#include "core/get.h"
#include "ui/address/dialog_group_list_controller.h"
#include "ui/dialog/popup_sheet.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVBoxLayout>

using marvik::data::GroupData;

QWidget *groupListPopup(const QString &mode, const QString &roomType) {
    GroupListPopupController *controller = GroupListPopupController::find();
    controller->init(mode);
    const QPointer<GroupListPopupController> held(controller);
    QVBoxLayout *rows = nullptr;
    PopupSheet *sheet =
        PopupSheets::chooser(QStringLiteral("그룹선택"), 300, rows, [held, roomType](QWidget *self) {
            // confirm() gets the closing as a callback and skips it when no row is chosen, so the
            // sheet stays open under the toast.
            const QPointer<QWidget> shown(self);
            if (held)
                held->confirm(roomType, [shown] {
                    if (shown)
                        PopupSheets::closeOwn(shown);
                });
        });
    sheet->setObjectName(QStringLiteral("groupListPopup"));
    const auto fill = [rows](const QList<GroupData> &groups) {
        PopupSheets::refillRows(rows, groups.size(),
                                [&groups](qsizetype i) { return itemGroupPopupList(groups[i], i); });
    };
    fill(controller->groupList());
    controller->groupList.listen(sheet, fill);
    return sheet;
}

QWidget *itemGroupPopupList(const GroupData &group, std::function<void()> onTap) {
    // A group named "A" with 3 contacts reads "A (3)".
    const QString text = group.groupName.value_or(QString()) + QStringLiteral(" (") +
                         QString::number(group.groupContactCount) + u')';
    return PopupSheets::checkRow(group.isSelected, text, QStringLiteral("groupPopupItem"), std::move(onTap));
}

QWidget *itemGroupPopupList(const GroupData &group, qsizetype index) {
    return itemGroupPopupList(group, [index] {
        // Deferred: the tap rebuilds the rows, this one with them.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [index] {
                // Uses existing() and not find(), so a tap delivered after the controller was
                // removed is dropped instead of creating an empty one.
                if (auto *controller = Get::existing<GroupListPopupController>())
                    controller->select(index);
            },
            Qt::QueuedConnection);
    });
}
