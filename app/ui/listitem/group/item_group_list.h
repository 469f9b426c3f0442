#pragma once

#include "network/data/group_data.h"

#include <QWidget>

// One row of the group list: name and member count; a tap opens the group's detail.
QWidget *itemGroupList(const marvik::data::GroupData &group);
