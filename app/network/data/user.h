/*
 * Keeps the account record in memory, where std::optional tells a missing or null value apart from
 * an empty text, false or an empty list.
 */
#pragma once

#include "network/data/school_data.h"
#include "network/data/softphone.h"
#include "network/data/user_line.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// The signed-in teacher with her lines, school and SIP account.
struct User {
    MARVIK_RECORD(User)

    std::optional<QString> userId{};
    std::optional<QString> userIntegrateId{};
    // Not optional: a reply without the key and one that sends 0 both end up as 0.
    qint64 userSeq = 0;
    std::optional<QString> userName{};
    std::optional<QString> userEmail{};
    std::optional<QString> userType{};
    std::optional<QString> userStatus{};
    std::optional<QString> regDate{};
    std::optional<QString> openStatus{};
    // An optional holding false still converts to true in a condition, so read the contained
    // value.
    std::optional<bool> isSelfAuth{};
    std::optional<QString> selfAuthDate{};
    std::optional<bool> isMarketing{};
    std::optional<QString> marketingDate{};
    std::optional<QString> personalFeeOpenStatus{};
    std::optional<QString> schoolFeeOpenStatus{};
    std::optional<QString> feeGuideType{};
    std::optional<QString> callType{};
    std::optional<QList<UserLine>> userLineList{};
    std::optional<SchoolData> personalSchool{};
    std::optional<Softphone> softphone{};
    qint64 marvikPoint = 0;
    std::optional<QString> userJoinType{};
    std::optional<QString> clazzInfo{};
};

} // namespace marvik::data
