#pragma once

#include "network/data/address_data.h"

#include <QWidget>

// The row of a card on the add-members screen: tick, name and first number, grey when the card is
// in a group already; a tap asks the registered GroupMemberAddController to flip row index.
QWidget *groupAddAddressCheck(const marvik::data::AddressData &card, int index);
