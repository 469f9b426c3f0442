#pragma once

#include "network/data/user.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// The data of an account reply: the teacher and her access token.
struct UserResult {
    MARVIK_RECORD(UserResult)

    std::optional<User> user{};
    QString token = QString();
    QString integrateId = QString();
    QString integrateName = QString();
};

} // namespace marvik::data
