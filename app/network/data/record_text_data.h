#pragma once

#include "network/data/live_value.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// One spoken line of a transcript; callContentsTime is its start in milliseconds.
struct RecordTextData {
    MARVIK_RECORD(RecordTextData)

    qint64 seq = 0;
    qint64 callSeq = 0;
    qint64 callTimeLine = 0;
    QString callContents{};
    QString callContentsTime{};
    QString callUserType{};
    QString regDate{};
    LiveValue<bool> isCurrent{false};
};

} // namespace marvik::data
