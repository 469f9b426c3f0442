/*
 * Maps one list; a missing content key gives an empty list, so loops need no presence check.
 */
#include "network/data/search_detail_content.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(SearchDetailContent) {
    static const auto table =
        std::move(Schema<SearchDetailContent>("SearchDetailContent")
                      .defaulted("content", &SearchDetailContent::content, QList<qint64>()));
    return table;
}

} // namespace marvik::data
