#pragma once

#include <QTest>

// A column of the current data row as an expression (QFETCH only declares).
template <class T> const T &fetched(const char *column) {
    return *static_cast<T *>(QTest::qData(column, ::qMetaTypeId<T>()));
}
