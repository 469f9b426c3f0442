/*
 * Turns a contact card into a tappable row widget. Small functions derive the number line and the
 * detail arguments, with the first number as their source, and addressItem stacks the texts in a
 * tap area on a CardBox. A card without numbers still gets a full row, but its tap has nothing to
 * open.
 */
#include "ui/listitem/address/item_address_list.h"

#include "core/widgets/design_units.h"
#include "network/data/list_position.h"
#include "ui/address/address_detail_renew.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/card_box.h"
#include "ui/custom/row_parts.h"
#include "ui/listitem/address/item_address_check_list.h"
#include "util/widgets/util.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using marvik::data::AddressData;
namespace ViewType = marvik::data::ViewType;

namespace {

constexpr int tapIntervalMs = 300;
const QColor textColor(0xFF141414);

} // namespace

namespace ItemAddressList {

QString getGroupName(const AddressData &card) {
    if (!card.contactMobileList || card.contactMobileList->isEmpty())
        return {};
    return card.contactMobileList->first().getDisplayName();
}

// An empty display name still leaves the blank in front of the number. With the display name
// "Office" the line is "Office", one blank, then what phonePretty makes of the number.
QString numberLine(const AddressData &card) {
    if (!card.contactMobileList || card.contactMobileList->isEmpty())
        return QStringLiteral(" ");
    return getGroupName(card) + u' ' + Util::phonePretty(ItemAddressCheckList::getNumber(card));
}

// contactSeq comes from the first number and not from the card, so without numbers there is
// nothing to identify the detail by. An absent section or type is passed as an empty string.
std::optional<QVariantMap> detailArguments(const AddressData &card) {
    if (!card.contactMobileList || card.contactMobileList->isEmpty())
        return std::nullopt;
    return QVariantMap{{QStringLiteral("contactSeq"), card.contactMobileList->first().contactSeq},
                       {QStringLiteral("contactSection"), card.contactSection.value_or(QString())},
                       {QStringLiteral("contactType"), card.contactType.value_or(QString())},
                       {QStringLiteral("isModify"), card.isModify}};
}

} // namespace ItemAddressList

QWidget *addressItem(const AddressData &card) {
    auto *box = new CardBox(card.viewType);
    box->setObjectName(QStringLiteral("addressItem"));
    auto *outer = new QVBoxLayout(box);
    outer->setContentsMargins(1, 1, 1, 0);
    outer->setSpacing(0);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(DesignUnits::w(15), DesignUnits::h(12), DesignUnits::w(15),
                               DesignUnits::h(12));
    column->setSpacing(DesignUnits::h(3));
    column->addWidget(rowText(card.contactName.value_or(QString()), 13, textColor,
                              QStringLiteral("addressItemName"), QStringLiteral("Medium")));
    column->addWidget(rowText(ItemAddressList::numberLine(card), 13, textColor,
                              QStringLiteral("addressItemNumber"), QStringLiteral("Light")));
    // The class line is added only when it has text, so a row is two or three lines tall.
    if (card.clazzName && !card.clazzName->isEmpty())
        column->addWidget(rowText(*card.clazzName, 12, textColor, QStringLiteral("addressItemClazz"),
                                  QStringLiteral("Light")));

    // Worked out once while the row is built and captured by value, so the tap does not need card
    // to be alive any more.
    const std::optional<QVariantMap> arguments = ItemAddressList::detailArguments(card);
    auto *well = new CInkWell(
        content,
        [arguments] {
            if (arguments)
                AddressDetailRenew::open(*arguments);
        },
        tapIntervalMs);
    well->setObjectName(QStringLiteral("addressItemTap"));
    outer->addWidget(well);

    // Only top and middle rows draw a line below themselves; for every other view type the row
    // ends without one.
    if (card.viewType == ViewType::top || card.viewType == ViewType::middle) {
        QWidget *line = dividerLine(QStringLiteral("addressItemDivider"));
        auto *inset = new QHBoxLayout;
        inset->setContentsMargins(DesignUnits::w(15), 0, DesignUnits::w(15), 0);
        inset->addWidget(line);
        outer->addLayout(inset);
    }
    return box;
}
