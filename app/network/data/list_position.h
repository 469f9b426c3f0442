#pragma once

#include <QList>
#include <QString>

#include <optional>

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

// Puts a received page of cards into an address-book list drawn as one card. Page 1 replaces the
// list and is one run (markerInRun). A later page continues the card: the former last row turns
// "middle", the new rows are "middle" and the last of them "bottom". An empty or absent page empties
// the list on page 1 and changes nothing otherwise. A later page reaching an empty list starts the
// card itself, so it is never drawn without its top.
template <class Row>
void mergeCardPage(QList<Row> &list, const std::optional<QList<Row>> &content, bool firstPage) {
    if (!content || content->isEmpty()) {
        if (firstPage)
            list.clear();
        return;
    }
    if (firstPage || list.isEmpty()) {
        list = *content;
        for (qsizetype i = 0; i < list.size(); ++i)
            list[i].viewType = markerInRun(i, list.size());
        return;
    }
    list.last().viewType = ViewType::middle;
    const qsizetype seam = list.size();
    list.append(*content);
    for (qsizetype i = seam; i < list.size(); ++i)
        list[i].viewType = i == list.size() - 1 ? ViewType::bottom : ViewType::middle;
}

} // namespace marvik::data
