#pragma once

#include "network/data/address_data.h"
#include "network/data/group_data.h"
#include "util/widgets/vc_color.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

// Pieces the group screens share: colours, the tick image, card rows and the add row.
namespace GroupParts {

inline const QColor pageBackground = VCColor::pageGrey();
inline const QColor textColor{0xFF141414};
inline const QColor greyColor{0xFF888888};
inline constexpr int tapIntervalMs = 300;

// The tick image or the empty box, 20 units.
QWidget *tick(bool checked, const QString &name);
// The white card segment of a row: the border of its marker, and an inset divider under "top" and
// "middle" rows.
QWidget *cardRow(const QString &viewType, QWidget *content, const QString &name);
// A full-width tap area: the text (20 units) and the "assets/images/search_add.png" image.
QWidget *addRow(const QString &label, const QString &name, std::function<void()> onTap);

// Only the teacher's own ordinary groups can be changed or deleted; absent values fail.
bool isGroupModifyEnabled(const marvik::data::GroupData &group);
// Markers of a whole list drawn as one card.
void markAll(QList<marvik::data::GroupData> &groups);
void markAll(QList<marvik::data::AddressData> &cards);

} // namespace GroupParts
