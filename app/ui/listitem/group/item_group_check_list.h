#pragma once

#include "network/data/group_data.h"

#include <QWidget>

// The row of a group on the delete screen: tick, name (grey when it cannot be deleted) and count;
// a tap asks the registered GroupDeleteController to flip row index.
QWidget *itemGroupCheckList(const marvik::data::GroupData &group, int index);
