/*
 * Maps one page of messages to its JSON keys. pageSchema does not fit here: it requires
 * totalPages, which this record leaves optional.
 */
#include "network/data/result_message_detail_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultMessageDetailData) {
    // auto makes the table an object of its own, moved out of the builder temporary before that
    // dies; a reference would dangle.
    static const auto table =
        std::move(Schema<ResultMessageDetailData>("ResultMessageDetailData")
                      .optional("content", &ResultMessageDetailData::content)
                      .optional("totalPages", &ResultMessageDetailData::totalPages)
                      .optional("totalElemets", &ResultMessageDetailData::totalElemets)
                      .optional("last", &ResultMessageDetailData::last)
                      .optional("first", &ResultMessageDetailData::first)
                      .required("unReadMessageSeq", &ResultMessageDetailData::unReadMessageSeq));
    return table;
}

} // namespace marvik::data
