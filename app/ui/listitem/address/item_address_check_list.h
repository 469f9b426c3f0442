#pragma once

#include "network/data/address_data.h"

// Texts of the check row of the contact delete screen and of the add-members row.
namespace ItemAddressCheckList {

// The first number's contactMobile; "" without numbers or without its text.
QString getNumber(const marvik::data::AddressData &card);
// The first number's contactTypeDisplayName ("" when absent) and one blank; "" without numbers.
QString getGroupName(const marvik::data::AddressData &card);

} // namespace ItemAddressCheckList
