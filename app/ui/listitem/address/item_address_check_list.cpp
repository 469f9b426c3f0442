/*
 * Reads two texts from the first entry of a card's number list; a missing list and an empty one
 * are both ruled out before first(), which needs at least one element.
 */
#include "ui/listitem/address/item_address_check_list.h"

using marvik::data::AddressData;

namespace ItemAddressCheckList {

QString getNumber(const AddressData &card) {
    if (!card.contactMobileList || card.contactMobileList->isEmpty())
        return {};
    return card.contactMobileList->first().contactMobile.value_or(QString());
}

QString getGroupName(const AddressData &card) {
    if (!card.contactMobileList || card.contactMobileList->isEmpty())
        return {};
    return card.contactMobileList->first().contactTypeDisplayName.value_or(QString()) + u' ';
}

} // namespace ItemAddressCheckList
