#pragma once

#include "network/data/address_data.h"
#include "network/data/contact_mobile.h"

#include <QWidget>

#include <optional>

// The recipients of a group or reserved message: the title, the rows (300 units high, scrolling)
// and "확인". With receivers given it shows exactly those; without, the server's recipients of the
// group id and send date.
QWidget *reserveReceiver(const QString &groupId,
                         const std::optional<QList<marvik::data::ContactMobile>> &receivers,
                         const QString &sendDate, const QString &title);
// One recipient: the name, then the kind label at the left and the formatted number at the right;
// a divider under every row but the last.
QWidget *itemReserveReceiver(const marvik::data::AddressData &row, qsizetype index, qsizetype count);
// reserveReceiver as a modal dialog (100 ms, a tap outside closes it), 20 units from the window's
// sides.
void showReserveReceiver(const QString &groupId,
                         const std::optional<QList<marvik::data::ContactMobile>> &receivers,
                         const QString &sendDate, const QString &title);
