#pragma once

#include "network/data/address_data.h"

#include <QVariantMap>
#include <QWidget>

#include <optional>

// The contact row of the contacts tab and of a group's member list.
namespace ItemAddressList {

// The first number's display name (nickname, else type label); "" without numbers.
QString getGroupName(const marvik::data::AddressData &card);
// The second line: getGroupName, a blank and the hyphenated first number; one blank without numbers.
QString numberLine(const marvik::data::AddressData &card);
// What a tap opens the contact detail with; nothing for a card without numbers.
std::optional<QVariantMap> detailArguments(const marvik::data::AddressData &card);

} // namespace ItemAddressList

// The row of a card: name, number line and class line on a card segment; a tap opens the detail.
QWidget *addressItem(const marvik::data::AddressData &card);
