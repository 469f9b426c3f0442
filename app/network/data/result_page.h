#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// One page of a paged list: its rows (absent when the server sends none) and the page count.
template <class Row> struct ResultPage {
    std::optional<QList<Row>> content;
    qint64 totalPages = 0;
};

template <class R> Schema<R> pageSchema(const char *name) {
    return std::move(Schema<R>(name).optional("content", &R::content).required("totalPages", &R::totalPages));
}

} // namespace marvik::data
