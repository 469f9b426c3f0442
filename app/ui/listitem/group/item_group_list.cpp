/*
 * Lays out a group's name and member count in one line, wraps them in a tap area and places that
 * on a card segment chosen by the group's view type.
 */
#include "ui/listitem/group/item_group_list.h"

#include "core/widgets/design_units.h"
#include "ui/address/group/group_detail.h"
#include "ui/address/group/group_parts.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/row_parts.h"

#include <QHBoxLayout>

using marvik::data::GroupData;

QWidget *itemGroupList(const GroupData &group) {
    auto *face = new QWidget;
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(DesignUnits::w(15), DesignUnits::h(15), DesignUnits::w(15), DesignUnits::h(15));
    row->addWidget(rowText(group.groupName.value_or(QString()), 13, GroupParts::textColor,
                           QStringLiteral("groupListName")),
                   1);
    row->addWidget(rowText(QString::number(group.groupContactCount), 13, GroupParts::greyColor,
                           QStringLiteral("groupListCount")));
    // The lambda keeps its own copy of the group, so the detail opens with the values the row was
    // built from, even if the list has changed since.
    auto *well = new CInkWell(
        face, [group] { GroupDetail::open(group); }, GroupParts::tapIntervalMs);
    well->setObjectName(QStringLiteral("groupListTap"));
    return GroupParts::cardRow(group.viewType, well, QStringLiteral("itemGroupList"));
}
