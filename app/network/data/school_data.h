/*
 * Holds one school row as plain members with fallbacks, followed by optional texts.
 */
#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// One school; the keys are the columns of the national school registry.
struct SchoolData {
    MARVIK_RECORD(SchoolData)

    qint64 seq = 0;
    // Plain string: a missing key and an empty text look the same here.
    QString atptOfcdcScCode = QString();
    QString atptOfcdcScNm = QString();
    // From here on a missing key leaves nullopt, while a key sent with an empty text gives an
    // optional that holds "".
    std::optional<QString> sdSchulCode{};
    std::optional<QString> schulNm{};
    std::optional<QString> engSchulNm{};
    std::optional<QString> schulKndScNm{};
    std::optional<QString> lctnScNm{};
    std::optional<QString> juOrgNm{};
    std::optional<QString> fondScNm{};
    std::optional<QString> orgRdnzc{};
    std::optional<QString> orgRdnma{};
    std::optional<QString> orgRdnda{};
    std::optional<QString> orgTelno{};
    std::optional<QString> hmpgAdres{};
    std::optional<QString> orgFaxno{};
};

} // namespace marvik::data
