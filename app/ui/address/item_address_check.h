#pragma once

#include "network/data/address_data.h"

#include <QWidget>

// The checkable contact row of the contact delete screen: the tick image, the name and the number
// line, grey when the card cannot be changed. A tap on an enabled row flips its tick in the
// registered AddressDeleteController; a row built without one does nothing.
QWidget *itemAddressCheck(const marvik::data::AddressData &card, qsizetype index);
