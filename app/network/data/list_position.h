#pragma once

#include <QString>

namespace marvik::data {

// Markers (viewType) of a row's place in a grouped card, and the day-header row.
namespace ViewType {
inline const QString one = QStringLiteral("one");
inline const QString top = QStringLiteral("top");
inline const QString middle = QStringLiteral("middle");
inline const QString bottom = QStringLiteral("bottom");
inline const QString date = QStringLiteral("date");
inline const QString read = QStringLiteral("read");
} // namespace ViewType

// The sides a row draws of its card; each 1 design unit wide in cardBorderColor.
struct CardBorder {
    bool top = false;
    bool right = false;
    bool bottom = false;
    bool left = false;
    bool operator==(const CardBorder &) const = default;
};

inline constexpr unsigned cardBorderColor = 0xFFEEEEEE;
inline constexpr double cardBorderWidth = 1.0;

CardBorder getBorder(const QString &viewType);

// Markers of a run of rows forming one card: "one" alone, else "top", "middle"..., "bottom".
QString markerInRun(qsizetype index, qsizetype runLength);

} // namespace marvik::data
