#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// A free allowance as display text ("없음" for none); the school's and the personal one share
// their keys and their writer.
struct FreeAllowance {
    std::optional<QString> CALL_M;
    std::optional<QString> MESSAGE_L;
    std::optional<QString> CALL_L;
    std::optional<QString> MESSAGE_S;
};

template <class R> Schema<R> freeAllowanceSchema(const char *name) {
    return std::move(Schema<R>(name)
                         .optional("CALL_M", &R::CALL_M)
                         .optional("MESSAGE_L", &R::MESSAGE_L)
                         .optional("CALL_L", &R::CALL_L)
                         .optional("MESSAGE_S", &R::MESSAGE_S));
}

} // namespace marvik::data
