/*
 * Gives replies a common shape and builds their schema tables, so each reply type just names its
 * payload and how an absent one is treated.
 */
#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// The reply envelope: "000" in resultCode is success; resultData is the operation's payload.
template <class Data> struct ResultEnvelope {
    std::optional<QString> resultCode;
    std::optional<QString> resultMessage;
    // An absent payload differs from an empty one, such as an empty group list.
    std::optional<Data> resultData;
};

enum class AbsentData { Omit, Null };

// R needs members with these exact names.
template <class R> void addEnvelopeHead(Schema<R> &schema) {
    schema.optional("resultCode", &R::resultCode).optional("resultMessage", &R::resultMessage);
}

template <class R> Schema<R> envelopeSchema(const char *name, AbsentData absent) {
    Schema<R> schema(name);
    addEnvelopeHead(schema);
    schema.optional("resultData", &R::resultData);
    if (absent == AbsentData::Null)
        schema.nullWhenAbsent();
    else
        schema.omitWhenAbsent();
    return schema;
}

} // namespace marvik::data
