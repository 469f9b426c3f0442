/*
 * Turns a row's place in its run into a marker, and a marker into the card sides to draw.
 */
#include "network/data/list_position.h"

namespace marvik::data {

CardBorder getBorder(const QString &viewType) {
    if (viewType == ViewType::one)
        return {true, true, true, true};
    if (viewType == ViewType::top)
        return {true, true, false, true};
    if (viewType == ViewType::bottom)
        return {false, true, true, true};
    // Middle rows and unmatched markers, such as "date", draw just right and left.
    return {false, true, false, true};
}

QString markerInRun(qsizetype index, qsizetype runLength) {
    // Tested before index 0, which would otherwise make a lone row "top".
    if (runLength == 1)
        return ViewType::one;
    if (index == 0)
        return ViewType::top;
    return index == runLength - 1 ? ViewType::bottom : ViewType::middle;
}

} // namespace marvik::data
