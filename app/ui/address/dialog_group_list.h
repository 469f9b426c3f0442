#pragma once

#include "network/data/group_data.h"

#include <QWidget>

#include <functional>

// "그룹선택": the groups of the current line; in filter mode (any mode but "message") the chosen
// group becomes the contacts tab's filter, in message mode the first numbers of its cards go to a
// group conversation of roomType. Sets up GroupListPopupController for this opening.
QWidget *groupListPopup(const QString &mode, const QString &roomType);
// One row: the check image and "name (count)"; a tap chooses the row in GroupListPopupController.
QWidget *itemGroupPopupList(const marvik::data::GroupData &group, qsizetype index);
// The same row for another chooser of groups; a tap runs onTap.
QWidget *itemGroupPopupList(const marvik::data::GroupData &group, std::function<void()> onTap);
