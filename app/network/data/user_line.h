/*
 * Pairs the service's data for a phone line with two members, viewType and isSelected, that exist
 * only in memory.
 */
#pragma once

#include "network/data/school_data.h"
#include "network/data/send_number.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// One phone line of the teacher; userLineSeq goes into the request paths.
struct UserLine {
    MARVIK_RECORD(UserLine)

    std::optional<qint64> userLineSeq{};
    std::optional<QString> lineNumber{};
    std::optional<QString> extensionNumber{};
    std::optional<QString> lineType{};
    std::optional<QString> openStatus{};
    std::optional<SchoolData> school{};
    // A line read anew from JSON starts with this empty and isSelected false, so carry both over
    // by hand if they must survive a reload.
    QString viewType{};
    bool isSelected = false;
    std::optional<QList<SendNumber>> sendNumberList{};
    std::optional<bool> isArs{};
    std::optional<QString> baseSendNumber{};
    std::optional<QString> baseMessageNumber{};
    std::optional<QString> expiredDate{};
};

} // namespace marvik::data
