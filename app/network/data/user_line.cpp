/*
 * Describes how a phone line is read from and written to JSON, without requiring any key. viewType
 * and isSelected have no entry in the table, so toJson does not send them.
 */
#include "network/data/user_line.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(UserLine) {
    // The 0 is wrapped in the optional, so userLineSeq holds a value after a read even when the
    // key is null or missing; a UserLine built in code with it unset writes null.
    static const auto table = std::move(Schema<UserLine>("UserLine")
                                            .defaulted("userLineSeq", &UserLine::userLineSeq, 0)
                                            .optional("lineNumber", &UserLine::lineNumber)
                                            .optional("extensionNumber", &UserLine::extensionNumber)
                                            .optional("lineType", &UserLine::lineType)
                                            .optional("openStatus", &UserLine::openStatus)
                                            .optional("school", &UserLine::school)
                                            .optional("sendNumberList", &UserLine::sendNumberList)
                                            .optional("isArs", &UserLine::isArs)
                                            .optional("baseSendNumber", &UserLine::baseSendNumber)
                                            .optional("baseMessageNumber", &UserLine::baseMessageNumber)
                                            .optional("expiredDate", &UserLine::expiredDate));
    return table;
}

} // namespace marvik::data
