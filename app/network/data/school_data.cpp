/*
 * Maps a school's JSON keys in two groups: the first three entries fall back to a fixed value, the
 * others stay empty optionals when missing. Key strings and member names agree letter for letter
 * but are separate, so renaming a member must leave its string alone.
 */
#include "network/data/school_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(SchoolData) {
    // seq falls back to 0 and the two atptOfcdcSc texts to QString(), a null string for which
    // isEmpty() is true.
    static const auto table =
        std::move(Schema<SchoolData>("SchoolData")
                      .defaulted("seq", &SchoolData::seq, 0)
                      .defaulted("atptOfcdcScCode", &SchoolData::atptOfcdcScCode, QString())
                      .defaulted("atptOfcdcScNm", &SchoolData::atptOfcdcScNm, QString())
                      .optional("sdSchulCode", &SchoolData::sdSchulCode)
                      .optional("schulNm", &SchoolData::schulNm)
                      .optional("engSchulNm", &SchoolData::engSchulNm)
                      .optional("schulKndScNm", &SchoolData::schulKndScNm)
                      .optional("lctnScNm", &SchoolData::lctnScNm)
                      .optional("juOrgNm", &SchoolData::juOrgNm)
                      .optional("fondScNm", &SchoolData::fondScNm)
                      .optional("orgRdnzc", &SchoolData::orgRdnzc)
                      .optional("orgRdnma", &SchoolData::orgRdnma)
                      .optional("orgRdnda", &SchoolData::orgRdnda)
                      .optional("orgTelno", &SchoolData::orgTelno)
                      .optional("hmpgAdres", &SchoolData::hmpgAdres)
                      .optional("orgFaxno", &SchoolData::orgFaxno));
    return table;
}

} // namespace marvik::data
