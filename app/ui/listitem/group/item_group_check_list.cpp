/*
 * Builds one selectable group row from a group and its list position. Whether the group may be
 * modified decides the colour and weight of its name, while the tick shows isSelected as it was at
 * build time. A tap changes nothing in the row itself; it passes the index on to the controller.
 */
#include "ui/listitem/group/item_group_check_list.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "ui/address/group/group_delete_controller.h"
#include "ui/address/group/group_parts.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/row_parts.h"

#include <QHBoxLayout>

using marvik::data::GroupData;

QWidget *itemGroupCheckList(const GroupData &group, int index) {
    // Affects the look only: the tap area below is added for a disabled group as well, and its tap
    // reaches toggle like any other.
    const bool enabled = GroupDeleteController::isGroupModifyEnabled(group);
    auto *face = new QWidget;
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(DesignUnits::w(15), DesignUnits::h(15), DesignUnits::w(15), DesignUnits::h(15));
    row->setSpacing(DesignUnits::w(10));
    row->addWidget(GroupParts::tick(group.isSelected, QStringLiteral("groupCheckTick")));
    row->addWidget(rowText(group.groupName.value_or(QString()), 13,
                           enabled ? GroupParts::textColor : GroupParts::greyColor,
                           QStringLiteral("groupCheckName"),
                           enabled ? QStringLiteral("Medium") : QStringLiteral("Light")),
                   1);
    row->addWidget(rowText(QString::number(group.groupContactCount), 13, GroupParts::greyColor,
                           QStringLiteral("groupCheckCount")));
    // The index is captured, not the group, so the row must be rebuilt when positions in the
    // controller's list shift.
    auto *well = new CInkWell(
        face,
        [index] {
            if (auto *c = Get::existing<GroupDeleteController>())
                c->toggle(index);
        },
        GroupParts::tapIntervalMs);
    well->setObjectName(QStringLiteral("groupCheckTap"));
    return GroupParts::cardRow(group.viewType, well, QStringLiteral("itemGroupCheckList"));
}
