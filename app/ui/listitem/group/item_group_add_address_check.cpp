/*
 * Builds one selectable contact row from a card and its list position. Group membership picks the
 * text colour, isChecked picks the tick, and the first number is formatted with the check-list
 * helpers. The row holds no selection state: a tap only passes the index to the controller, and
 * nothing here redraws the tick.
 */
#include "ui/listitem/group/item_group_add_address_check.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "ui/address/group/group_member_add_controller.h"
#include "ui/address/group/group_parts.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/row_parts.h"
#include "ui/listitem/address/item_address_check_list.h"
#include "util/widgets/util.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using marvik::data::AddressData;

QWidget *groupAddAddressCheck(const AddressData &card, int index) {
    const QColor color =
        GroupMemberAddController::isGroupMember(card) ? GroupParts::greyColor : GroupParts::textColor;
    auto *face = new QWidget;
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(DesignUnits::w(15), DesignUnits::h(12), DesignUnits::w(15), DesignUnits::h(12));
    row->setSpacing(DesignUnits::w(10));
    row->addWidget(GroupParts::tick(card.isChecked, QStringLiteral("memberCheckTick")));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(DesignUnits::h(3));
    texts->addWidget(
        rowText(card.contactName.value_or(QString()), 13, color, QStringLiteral("memberCheckName")));
    // getGroupName already ends with a blank, so the formatted number is appended directly.
    // Without numbers the line is empty.
    const bool hasNumber = card.contactMobileList && !card.contactMobileList->isEmpty();
    texts->addWidget(rowText(hasNumber ? ItemAddressCheckList::getGroupName(card) +
                                             Util::phonePretty(ItemAddressCheckList::getNumber(card))
                                       : QString(),
                             13, color, QStringLiteral("memberCheckNumber"), QStringLiteral("Light")));
    row->addLayout(texts, 1);
    // The controller is looked up at the tap, which does nothing if there is none. Only the index
    // is captured, so it must still name the same card in the controller's list. Grey rows take
    // taps too.
    auto *well = new CInkWell(
        face,
        [index] {
            if (auto *c = Get::existing<GroupMemberAddController>())
                c->toggle(index);
        },
        GroupParts::tapIntervalMs);
    well->setObjectName(QStringLiteral("memberCheckTap"));
    return GroupParts::cardRow(card.viewType, well, QStringLiteral("groupAddAddressCheck"));
}
