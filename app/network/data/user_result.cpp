/*
 * Defines the JSON table of an account result, in which no key is required.
 */
#include "network/data/user_result.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(UserResult) {
    // nullWhenAbsent acts on the field added last, so it must stay right behind user: an absent
    // record is otherwise left out.
    static const auto table =
        std::move(Schema<UserResult>("UserResult")
                      .optional("user", &UserResult::user)
                      .nullWhenAbsent()
                      .defaulted("token", &UserResult::token, QString())
                      .defaulted("integrateId", &UserResult::integrateId, QString())
                      .defaulted("integrateName", &UserResult::integrateName, QString()));
    return table;
}

} // namespace marvik::data
