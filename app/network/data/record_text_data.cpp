/*
 * Builds the table for a transcript line, with its seven keys all declared required.
 */
#include "network/data/record_text_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(RecordTextData) {
    // callContentsTime is bound as text, so convert it before comparing times: as text "900" sorts
    // after "1000". isCurrent has no key, being state for the screen.
    static const auto table = std::move(Schema<RecordTextData>("RecordTextData")
                                            .required("seq", &RecordTextData::seq)
                                            .required("callSeq", &RecordTextData::callSeq)
                                            .required("callTimeLine", &RecordTextData::callTimeLine)
                                            .required("callContents", &RecordTextData::callContents)
                                            .required("callContentsTime", &RecordTextData::callContentsTime)
                                            .required("callUserType", &RecordTextData::callUserType)
                                            .required("regDate", &RecordTextData::regDate));
    return table;
}

} // namespace marvik::data
