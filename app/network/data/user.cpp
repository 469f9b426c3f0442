/*
 * Binds the JSON keys of the account record to User's members in one table that fromJson, toJson
 * and enclosing records share. No key is required, so an empty object reads into a User, while a
 * present value of the wrong type still throws ReadError. The first call to schema() builds the
 * table and, in doing so, calls schema() of UserLine, SchoolData and Softphone to link their
 * tables.
 */
#include "network/data/user.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(User) {
    // The chain returns an lvalue reference to a temporary, so std::move lets the static take over
    // its vectors instead of copying them. A null userSeq or marvikPoint reads as 0 and is written
    // back as 0; an absent userName is written as null, but an absent userLineList, personalSchool
    // or softphone is left out.
    static const auto table = std::move(Schema<User>("User")
                                            .optional("userId", &User::userId)
                                            .optional("userIntegrateId", &User::userIntegrateId)
                                            .defaulted("userSeq", &User::userSeq, 0)
                                            .optional("userName", &User::userName)
                                            .optional("userEmail", &User::userEmail)
                                            .optional("userType", &User::userType)
                                            .optional("userStatus", &User::userStatus)
                                            .optional("regDate", &User::regDate)
                                            .optional("openStatus", &User::openStatus)
                                            .optional("isSelfAuth", &User::isSelfAuth)
                                            .optional("selfAuthDate", &User::selfAuthDate)
                                            .optional("isMarketing", &User::isMarketing)
                                            .optional("marketingDate", &User::marketingDate)
                                            .optional("personalFeeOpenStatus", &User::personalFeeOpenStatus)
                                            .optional("schoolFeeOpenStatus", &User::schoolFeeOpenStatus)
                                            .optional("feeGuideType", &User::feeGuideType)
                                            .optional("callType", &User::callType)
                                            .optional("userLineList", &User::userLineList)
                                            .optional("personalSchool", &User::personalSchool)
                                            .optional("softphone", &User::softphone)
                                            .defaulted("marvikPoint", &User::marvikPoint, 0)
                                            .optional("userJoinType", &User::userJoinType)
                                            .optional("clazzInfo", &User::clazzInfo));
    return table;
}

} // namespace marvik::data
